#pragma once
// The pistol bonus on the player's tank. So far only its switch, which the
// bullets read (a player's bullet then destroys woods).
#include "engine/core/Behaviour.h"

namespace game {

class PistoletBonus : public engine::Behaviour {
public:
    bool pistoleteOn = false;
};

} // namespace game
