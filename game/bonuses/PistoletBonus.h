#pragma once
// The pistol on the player's tank: level 4 at once, armour, and bullets that
// cut through woods (the bullets read `pistoleteOn`).
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

class PistoletBonus : public engine::Behaviour {
public:
    bool pistoleteOn = false;

    void awake() override;
    void Pistolet(BonusesTrigger::Types type);
};

} // namespace game
