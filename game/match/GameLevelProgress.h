#pragma once
// The match's owner: the match value (game/match/Match.h), kept across scene
// loads for the whole run, and the level's ending as the pieces, the ads and
// the computer player ask for it. The game scene's LevelEnd
// (game/screens/LevelEnd.h) does the ending: it stands on the floors the
// ending reaches (the ads, the player, the enemies), which the match is under.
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

    // Locks the menu and pause buttons, so nothing interrupts the ending.
    void disableMenuPause();
    void setMenuPauseUsable(bool on);

    // The level's ending (LevelEnd). The last life is gone, or the base
    // was hit: the offer of an extra life (when a rewarded video is ready) or
    // the game over.
    virtual void startGameOver() = 0;
    virtual void adsYes() = 0;
    virtual void adsNo() = 0;
    // The reward of the video: time and sound back, the match paused, one
    // life, one offer used, the tank back 0.5 s of play later.
    virtual void RewardedShown() = 0;
    // The video of an accepted offer ended without its reward: closed before
    // its end, or it could not open. The player is not left in a stopped,
    // silent match: it ends as a declined offer does.
    virtual void rewardedNotEarned(const char* why) = 0;
    // Destroys every level-wide list's objects, empties the lists and shows the tally.
    virtual void clearField() = 0;
    // The offer is up, or was accepted and its video runs.
    bool offerOpen() const { return offerAccepted_ || offerShown(); }
    virtual bool offerShown() const = 0;
    // A rewarded video that could be shown now.
    virtual bool rewardedReady() const = 0;

    // Handlers of a video network's events; nothing calls them but the log.
    void onNonSkippableVideoLoaded();
    void onNonSkippableVideoFailedToLoad();
    void onNonSkippableVideoShown();
    void onNonSkippableVideoFinished();
    void onNonSkippableVideoClosed();

    // Stops the player tank's engine sound ("Sound - PlayerMove").
    static void stopPlayerMoveSound(engine::World& w);
    // Every field back to its value at process start (tests, a fresh run).
    static void resetToProcessStart();
    // The preference key of a passed level: level then world, "11" .. "355".
    static std::string levelKey(int32_t level, WorldNo world);

protected:
    bool offerAccepted_ = false; // yes was pressed; the video's end decides
};

} // namespace game
