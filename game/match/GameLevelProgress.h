#pragma once
// The match's owner: the match value (game/match/Match.h), kept across scene
// loads for the whole run, and the game scene's level-ending behaviour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/match/Match.h"

namespace engine {
class Button;
}

namespace game {

class PlayerTrigger;
class RewAd;

class GameLevelProgress : public engine::Behaviour {
public:
    // The match, whole; the one place it lives for the run.
    static Match& match();
    // The level's tank, set as it starts; belongs to the level, not the match.
    static inline engine::Ref<PlayerTrigger> playerObject;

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
    // The preference key of a passed level: level then world, "11" .. "355".
    static std::string levelKey(int32_t level, WorldNo world);

private:
    bool offerAccepted_ = false; // yes was pressed; the video's end decides
};

} // namespace game
