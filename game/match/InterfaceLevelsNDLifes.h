#pragma once
// The head-up display beside the field: lives left and the level number.
#include "engine/core/Behaviour.h"

namespace engine {
class TextMesh;
}

namespace game {

class InterfaceLevelsNDLifes : public engine::Behaviour {
public:
    engine::TextMesh* PlayerLifes = nullptr;
    engine::TextMesh* CurrentLevel = nullptr;
    void fixedUpdate() override;
};

} // namespace game
