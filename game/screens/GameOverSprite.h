#pragma once
// The "game over" label that rises over the field while the last life is
// lost; it waits while time stands still (the rewarded offer).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class GameOverSprite : public engine::Behaviour {
public:
    engine::Vec3 EndPos;
    static constexpr float kRight = 30, kRise = 748;
    static constexpr float kSpeed = 64 * 4; // units per second

    void start() override;
    void update() override;
};

} // namespace game
