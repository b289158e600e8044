#pragma once
// Scene data of the player's tank: its templates, its part of the game
// scene (controls, start screen).
#include "game/scenes/PlayerTemplates.h"

namespace engine {
class World;
}

namespace game {
struct GameSceneRoots;
// Adds its touch controls to `roots.playControls`.
void buildPlayerScene(engine::World& world, GameSceneRoots& roots);
} // namespace game
