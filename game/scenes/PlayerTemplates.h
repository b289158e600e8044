#pragma once
// The player's tank template, "PlayerFirstTank" (its parts: game/names/TankParts.h).
#include "game/names/TankParts.h"

namespace engine {
class World;
}

namespace game {

void registerPlayerTemplates(engine::World& world);

} // namespace game
