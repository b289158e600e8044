#include "game/match/GameLevelProgress.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/match/Usable.h"

namespace game {

void GameLevelProgress::resetToProcessStart() {
    gameOverState = false;
    currWorld.clear();
    lastWorld.clear();
    playerLifes = 3;
    playerTankLevel = 1;
    score = 0;
    HiScore = 20000;
    gameHiScore = 0;
    currLevel = 1;
    AIalreadySpawned = 0;
    aiCount = 20;
    AIAlive = 0;
    FirstAIDead = SecondAIDead = ThirdAIDead = FourthAIDead = 0;
    sounds = true;
    LevelSelected = false;
    passedLevels = 0;
    passedLevelsPrefs = 0;
    RandomPermission = true;
    timeStop = false;
    adsCount = 3;
    adsPermission = true;
    playerObject = nullptr;
}

void GameLevelProgress::disableMenuPause() {
    engine::World& w = world();
    for (const char* name : {"MenuButton", "PauseButton"})
        if (engine::GameObject* o = w.findByName(name)) setUsable(o->getComponent<engine::Button>(), false);
}

void GameLevelProgress::startGameOver() {
    // The offer of an extra life and the game-over screens take over from here.
    engine::Log::info("GameOver!");
}

std::string GameLevelProgress::levelKey(int32_t level, const std::string& world) {
    return std::to_string(level) + world;
}

} // namespace game
