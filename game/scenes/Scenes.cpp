/*
 * Connects the game to the engine: registers templates, scene builders and dump sections, turns
 * run options into game state, and tells whether a level is being played. Registration only hands
 * over functions; no scene is built here. The options act through shared state, such as the
 * current language and the match, which inPlay also reads.
 */
#include "game/scenes/Scenes.h"

#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/dumps/Dumps.h"
#include "game/editor/CustomPlay.h"
#include "game/editor/LevelFile.h"
#include "game/match/LevelScope.h"
#include "game/names/SceneId.h"
#include "game/scenes/BonusTemplates.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/InGameMenuScene.h"
#include "game/scenes/PlayerScene.h"
#include "game/autoplay/Autopilot.h"
#include "game/match/GameLevelProgress.h"
#include "game/localisation/Localisation.h"
#include "game/enemies/PlanDump.h"
#include "game/map/Map.h"

namespace game {

void registerContent(engine::World& world) {
    registerFieldTemplates(world);
    registerPlayerTemplates(world);
    registerEnemyTemplates(world);
    registerBonusTemplates(world);
    world.registerScene(sceneNumber(SceneId::Demo), buildDemoScene);
    world.registerScene(sceneNumber(SceneId::Splash), buildSplashScene);
    world.registerScene(sceneNumber(SceneId::Menu), buildMenuScene);
    world.registerScene(sceneNumber(SceneId::Game), buildGameScene);
    world.registerScene(sceneNumber(SceneId::Editor), buildEditorScene);
    registerGameDumpSections();
    registerPlayerDumpSection();
    registerEnemyDumpSections();
    registerFrontendDumpSection();
    registerInGameMenuDumpSection();
    registerAdDumpSection();
    registerEditorDumpSection();
}

// The checks run left to right, so the match and the level's field are consulted only in scene 2
// at normal pace. The time scale must be exactly 1: both 0 and 0.5 count as not in play.
bool inPlay(const engine::World& world) {
    return world.sceneIndex() == 2 && world.time().timeScale == 1.0 && !GameLevelProgress::match().gameOverState() &&
           !LevelScope::level().field.allObject.empty();
}

void applyOptions(engine::World&, const engine::RunOptions& o) {
    // --lang stands for the device's language. A run that skips the splash
    // still reads the table the splash would have chosen.
    if (!o.lang.empty()) Localisation::CurrentLanguage = Localisation::languageForDevice(o.lang);
    if (o.autoplay > 0) Autopilot::engage(static_cast<AutoplaySkill>(o.autoplay), o.seed);
    if (!o.planDumpFile.empty()) plandump::open(o.planDumpFile);
    // Both numbers are needed; a world or a level alone changes nothing. An unknown world is
    // logged, and the level is still opened, with a default WorldNo.
    if (o.world > 0 && o.level > 0) {
        const std::optional<WorldNo> world = WorldNo::shipped(o.world);
        if (!world) engine::Log::error("--world " + std::to_string(o.world) + " names no world; none is chosen");
        GameLevelProgress::match().levelOpenedDirectly(world.value_or(WorldNo{}), o.level);
    }
    // --level-file: the runner's command has read and checked it already.
    if (!o.levelFile.empty()) {
        const editor::LevelRead read = editor::readLevelFile(o.levelFile);
        // The level is dereferenced only after ok() has held. A failed read and a refused level
        // end in the same logged error, and the run goes on.
        if (!read.ok() || !editor::playCustomLevel(*read.level, o.levelFile))
            engine::Log::error("--level-file " + o.levelFile + " cannot be played");
    }
}

} // namespace game
