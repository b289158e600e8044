#pragma once
// An explosion plays its clip once and then goes away.
#include "engine/core/Behaviour.h"

namespace game {

class BlowLife : public engine::Behaviour {
public:
    double lifeTime = 0.2; // seconds of game time

    void start() override { startSequence(Live()); }
    engine::Sequence Live();
};

} // namespace game
