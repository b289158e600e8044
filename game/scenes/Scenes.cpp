#include "game/scenes/Scenes.h"

#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "game/scenes/BonusTemplates.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/GameDump.h"
#include "game/scenes/PlayerScene.h"
#include "game/match/GameLevelProgress.h"

namespace game {

void registerContent(engine::World& world) {
    registerFieldTemplates(world);
    registerPlayerTemplates(world);
    registerEnemyTemplates(world);
    registerBonusTemplates(world);
    world.registerScene(engine::World::kDemoScene, buildDemoScene);
    world.registerScene(2, buildGameScene);
    // Until the splash and the main menu exist, both lead straight into the
    // first level of the classic world.
    for (int i = 0; i <= 1; ++i)
        if (!world.hasScene(i))
            world.registerScene(i, [](engine::World& w) {
                using G = GameLevelProgress;
                // After a game over the world is "0": play on in the world it was.
                if (G::currWorld == "0") G::currWorld = G::lastWorld;
                if (G::currWorld.empty() || G::currWorld.size() != 1 || G::currWorld[0] < '1' || G::currWorld[0] > '5')
                    G::currWorld.assign(1, '1');
                // A world's last level done: on to the first level of the next world.
                if (G::currLevel > 35) {
                    G::currLevel = 1;
                    G::currWorld.assign(1, G::currWorld[0] == '5' ? '1' : static_cast<char>(G::currWorld[0] + 1));
                }
                if (G::currLevel < 1) G::currLevel = 1;
                G::LevelSelected = true;
                w.loadScene(2);
            });
    registerGameDumpSections();
    registerPlayerDumpSection();
    registerEnemyDumpSections();
}

void applyOptions(engine::World&, const engine::RunOptions& o) {
    if (o.world > 0 && o.level > 0) {
        GameLevelProgress::currWorld = std::to_string(o.world);
        GameLevelProgress::currLevel = o.level;
        GameLevelProgress::LevelSelected = true;
    }
}

} // namespace game
