#pragma once
// One object of the game scene: the level's bonus items, and the two effects
// that belong to no tank part, the extra life and the tank upgrade.
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

class BonusesManager : public engine::Behaviour {
public:
    void awake() override;

    void LifeUP(BonusesTrigger::Types type);
    void UpTank(BonusesTrigger::Types type);
};

} // namespace game
