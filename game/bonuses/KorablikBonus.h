#pragma once
// The ship a tank can wear over water (player's tank: part 6; enemy: part 1).
#include "engine/core/Behaviour.h"

namespace engine {
class Sprite;
}

namespace game {

class KorablikBonus : public engine::Behaviour {
public:
    bool korablikOn = false;       // the player's tank wears the ship
    bool korablikEnemyOn = false;  // an enemy tank wears the ship
    engine::Sprite* KBS = nullptr; // the ship's picture
};

} // namespace game
