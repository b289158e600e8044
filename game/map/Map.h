#pragma once
// Builds the field from the current level into the level's value
// (LevelScope::level().field).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class Loader;

class Map : public engine::Behaviour {
public:
    static constexpr int kFieldSize = 26;
    // The pause button opens this long (scaled time) after the build.
    static constexpr double kPauseAfter = 1.0;
    static constexpr float kCell = 32.f;

    // Set in the scene.
    Loader* loader = nullptr;
    engine::Button* Pause = nullptr;
    engine::Button* Menu = nullptr;

    void awake() override;

    engine::Sequence CreateMap();
    engine::Sequence CorPauseInter();
};

} // namespace game
