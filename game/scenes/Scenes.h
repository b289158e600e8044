#pragma once
// Every scene and template of the game, registered with the World.
namespace engine {
class World;
struct RunOptions;
}

namespace game {
void registerContent(engine::World& world);
void applyOptions(engine::World& world, const engine::RunOptions& options);
void buildDemoScene(engine::World& world);
void buildGameScene(engine::World& world);
} // namespace game
