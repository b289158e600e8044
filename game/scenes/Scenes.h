#pragma once
// Every scene and template of the game, registered with the World.
namespace engine {
class World;
class Camera;
struct RunOptions;
}

namespace game {
void registerContent(engine::World& world);
void applyOptions(engine::World& world, const engine::RunOptions& options);
// Play, as --play-clock counts it: the game scene with a level's field built
// and the game running at its own pace (not paused, slowed or over; no menu,
// offer or ad page, which stop the time).
bool inPlay(const engine::World& world);
void buildDemoScene(engine::World& world);
void buildGameScene(engine::World& world);
void buildSplashScene(engine::World& world);
void buildMenuScene(engine::World& world);
void buildEditorScene(engine::World& world);
struct GameSceneRoots;
// The cartridge intro of a game scene opened with no level chosen; last, as it
// ends on the level grid the other parts built.
void buildCartridgeIntro(engine::World& world, const GameSceneRoots& roots, engine::Camera* mainCam);
// The play field's camera sized to the screen's shape, the stored layout applied.
void buildScreenFit(engine::World& world, const GameSceneRoots& roots, engine::Camera* mainCam);
// The frontend dump section (menu state, rating, language, camera size).
// The ads dump section (the network, the placements, the page, the offer).
} // namespace game
