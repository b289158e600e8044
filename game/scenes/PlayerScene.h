#pragma once
// Scene data of the player's tank: its templates, its part of the game
// scene (controls, start screen) and its dump section.
namespace engine {
class World;
}

namespace game {
void registerPlayerTemplates(engine::World& world);
void buildPlayerScene(engine::World& world);
void registerPlayerDumpSection();
} // namespace game
