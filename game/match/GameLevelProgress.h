#pragma once
// The match state: process-wide values that every gameplay rule reads and
// writes, kept across scene loads for the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
}

namespace game {

class PlayerTrigger;
class RewAd;

class GameLevelProgress : public engine::Behaviour {
public:
    static inline bool gameOverState = false;
    // The level being played: written by the runner's --world/--level, the
    // main menu's cartridge, the level grid and the tally; read by the map
    // builder when scene 2 is built (the whole path: docs/levels.md).
    static inline std::string currWorld;   // "1".."5"; "0" after a game over; "" before a choice
    static inline std::string lastWorld;
    static inline int32_t playerLifes = 3;
    static inline int32_t playerTankLevel = 1;
    static inline int32_t score = 0;
    static inline int32_t HiScore = 20000;
    static inline int32_t gameHiScore = 0;
    static inline int32_t currLevel = 1;
    static inline int32_t AIalreadySpawned = 0;
    static inline int32_t aiCount = 20;
    static inline int32_t AIAlive = 0;
    static inline int32_t FirstAIDead = 0;
    static inline int32_t SecondAIDead = 0;
    static inline int32_t ThirdAIDead = 0;
    static inline int32_t FourthAIDead = 0;
    static inline bool sounds = true;
    static inline bool LevelSelected = false;
    static inline int32_t passedLevels = 0;
    static inline int32_t passedLevelsPrefs = 0;
    static inline bool RandomPermission = true;
    static inline bool timeStop = false;
    static inline int32_t adsCount = 3;
    static inline bool adsPermission = true;
    static inline engine::Ref<PlayerTrigger> playerObject;
    // A level opened straight from the command line begins a new game without
    // the main menu; the game scene then drops the carried bonuses itself.
    static inline bool newGameWithoutMenu = false;

    static constexpr int32_t kMaxPassedLevels = 175;

    // The level-ending behaviour of the game scene (set in the scene).
    engine::GameObject* ScreenScore = nullptr;   // the tally screen
    engine::GameObject* GameOverSprite = nullptr;
    engine::Button* menuBtn = nullptr;
    engine::Button* pauseBtn = nullptr;
    // The touch controls, hidden while the tally shows.
    std::vector<engine::GameObject*> PlayController;
    engine::Ref<RewAd> rewAd;               // the rewarded-video placement
    engine::Ref<engine::GameObject> adsMenu; // the offer: a video for one more life, yes or no
    bool clearStarted = false;

    void start() override;
    void fixedUpdate() override;

    // Locks the menu and pause buttons, so nothing interrupts the ending.
    void disableMenuPause();
    void setMenuPauseUsable(bool on);
    // The last life is gone, or the base was hit: the offer of an extra life
    // (when a rewarded video is ready) or the game over.
    void startGameOver();
    void adsYes();
    void adsNo();
    // The reward of the video: time and sound back, the match paused, one
    // life, one offer used, the tank back 0.5 s of play later.
    void RewardedShown();
    // The video of an accepted offer ended without its reward: closed before
    // its end, or it could not open. The player is not left in a stopped,
    // silent match: it ends as a declined offer does.
    void rewardedNotEarned(const char* why);
    // Handlers of a video network's events; nothing calls them but the log.
    void onNonSkippableVideoLoaded();
    void onNonSkippableVideoFailedToLoad();
    void onNonSkippableVideoShown();
    void onNonSkippableVideoFinished();
    void onNonSkippableVideoClosed();

    engine::Sequence WaitTillClear();
    engine::Sequence noAdsCor();
    engine::Sequence WaitTillClearGameOver();
    engine::Sequence playerSpawn();
    // Destroys every level-wide list's objects, empties the lists and shows the tally.
    void clearField();
    // A rewarded video that could be shown now.
    bool rewardedReady() const;
    // The offer is up, or was accepted and its video runs.
    bool offerOpen() const { return offerAccepted_ || offerShown(); }
    bool offerShown() const;

    // Stops the player tank's engine sound ("Sound - PlayerMove").
    static void stopPlayerMoveSound(engine::World& w);
    // Every field back to its value at process start (tests, a fresh run).
    static void resetToProcessStart();
    // A new game's counters: three lives, the first tank grade, no score,
    // twenty enemies to come and none of them met yet, the game not over.
    static void resetMatchCounters();
    // The preference key of a passed level: level then world, "11" .. "355".
    static std::string levelKey(int32_t level, const std::string& world);

private:
    bool offerAccepted_ = false; // yes was pressed; the video's end decides
};

} // namespace game
