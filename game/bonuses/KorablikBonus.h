#pragma once
// The ship a tank can wear over water (player's tank: part 6; enemy: part 1).
// Its box reaches past the tank's footprint, so the water cells ahead are
// free before the tank's move test reads them.
#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace engine {
class Sprite;
}

namespace game {

class KorablikBonus : public engine::Behaviour {
public:
    bool korablikOn = false;       // the player's tank wears the ship
    bool korablikEnemyOn = false;  // an enemy tank wears the ship
    engine::Sprite* KBS = nullptr; // the ship's picture

    void awake() override;
    void Korablik(BonusesTrigger::Types type);
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void writeWater(engine::GameObject* water, int code);
};

} // namespace game
