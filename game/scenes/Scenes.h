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
void buildSplashScene(engine::World& world);
void buildMenuScene(engine::World& world);
// The frontend dump section (menu state, rating, language, camera size).
void registerFrontendDumpSection();
} // namespace game
