#pragma once
// The head-up display beside the field: lives left and the level number; and
// the level buttons, which carry their number as their label.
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
    // Plays the level whose number the label shows. A label that is not a
    // decimal number is a logged error and changes nothing.
    void ButtonClick(engine::UIText* label);

private:
    void refresh();
};

} // namespace game
