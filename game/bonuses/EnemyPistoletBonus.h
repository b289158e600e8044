#pragma once
// On every enemy tank: the pistol taken by an enemy.
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

class EnemyPistoletBonus : public engine::Behaviour {
public:
    bool pistoleteOn = false; // set when an enemy has taken the pistol

    void awake() override;
    void Pistolet(BonusesTrigger::Types type);

    // Green, five hits to bring down.
    static void giveLook(engine::GameObject* enemy);
};

} // namespace game
