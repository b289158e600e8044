#pragma once
// The head-up display beside the field: lives left and the level number; and
// the level buttons' press, which plays the level they were built for.
#include "engine/core/Behaviour.h"

namespace engine {
class TextMesh;
class UIText;
}

namespace game {

class MenuNavigate;

class InterfaceLevelsNDLifes : public engine::Behaviour {
public:
    engine::TextMesh* PlayerLifes = nullptr;
    engine::TextMesh* CurrentLevel = nullptr;
    engine::Ref<MenuNavigate> ButtonClicked; // the scene's menu

    void fixedUpdate() override;
    void update() override;
    static constexpr int32_t kLevels = 35;
    // Plays level `level` of the current world, the number its grid slot
    // was built with. A number that is no level is a logged error and
    // changes nothing.
    void playLevel(int32_t level);

private:
    void refresh();
};

} // namespace game
