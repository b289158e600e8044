#pragma once
// The enemy tank templates, one per grade (their parts: game/names/TankParts.h).
#include "game/names/TankParts.h"

namespace engine {
class World;
}
namespace game {

void registerEnemyTemplates(engine::World& w);
struct GameSceneRoots;
void buildEnemyScene(engine::World& w, const GameSceneRoots& roots);
} // namespace game
