#pragma once
// The player's shield (part 1 of the tank) under the helmet bonus: ten
// seconds of invulnerability behind the visible shield.
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

class ShieldActivate : public engine::Behaviour {
public:
    static constexpr double kShieldTime = 10; // seconds of game time

    void Shield(BonusesTrigger::Types type);
    engine::Sequence ShieldWait();

private:
    engine::SequenceId wait_;
};

} // namespace game
