#include "game/match/GameLevelProgress.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/ui/Button.h"
#include "game/ads/RewAd.h"
#include "game/enemies/AIMovement.h"
#include "game/match/LevelScope.h"
#include "game/match/Usable.h"
#include "game/names/Tags.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTrigger.h"

namespace game {

Match& GameLevelProgress::match() {
    static Match m;
    return m;
}

void GameLevelProgress::resetToProcessStart() {
    match() = Match{};
    playerObject = nullptr;
}

void GameLevelProgress::setMenuPauseUsable(bool on) {
    if (!menuBtn || !pauseBtn) engine::Log::error("match: the menu or pause button is not set in the scene");
    setUsable(menuBtn, on);
    setUsable(pauseBtn, on);
}

void GameLevelProgress::disableMenuPause() { setMenuPauseUsable(false); }

void GameLevelProgress::start() {
    match().offersRenewed();
    PlayerTrigger::gameProgress = this;
}

void GameLevelProgress::fixedUpdate() {
    if (match().aiCount != 0) return;
    match().levelCleared();
    if (!clearStarted) startSequence(WaitTillClear());
    if (engine::SoundSource* s = AIMovement::SMove.get()) s->stop();
}

void GameLevelProgress::stopPlayerMoveSound(engine::World& w) {
    // The tank may be gone already (destroyed with its last life).
    if (engine::GameObject* o = findWithTagIfAny(w, Tag::PlayerMove))
        if (auto* s = o->getComponent<engine::SoundSource>()) s->stop();
}

engine::Sequence GameLevelProgress::WaitTillClear() {
    clearStarted = true;
    stopPlayerMoveSound(world());
    co_await engine::seconds(1.0);
    co_await engine::seconds(1.0);
    clearField();
}

bool GameLevelProgress::rewardedReady() const {
    const RewAd* r = rewAd.get();
    return r && r->ready();
}

bool GameLevelProgress::offerShown() const {
    const engine::GameObject* o = adsMenu.get();
    return o && o->activeSelf();
}

void GameLevelProgress::startGameOver() {
    engine::Log::info("GameOver!");
    Match& m = match();
    if (!m.over() && m.playerLifes == 0 && rewardedReady() && m.adsCount > 0 && m.adsPermission) {
        m.offerMade();
        if (engine::GameObject* o = adsMenu.get()) o->setActive(true);
        else engine::Log::error("match: the offer panel is not set in the scene");
        engine::Time::setTimeScale(0);
        setMenuPauseUsable(false);
        engine::AudioListener::volume = 0;
        return;
    }
    startSequence(noAdsCor());
}

void GameLevelProgress::adsYes() {
    engine::Log::info("adsYes!");
    engine::Time::setTimeScale(0);
    if (engine::GameObject* o = adsMenu.get()) o->setActive(false);
    setMenuPauseUsable(true);
    engine::AudioListener::volume = 0;
    RewAd* r = rewAd.get();
    offerAccepted_ = true;
    // The video went between the offer and the answer: the game must not
    // stand still waiting for it.
    if (!r || !r->ShowRewardedAd()) rewardedNotEarned("no video to show");
}

void GameLevelProgress::RewardedShown() {
    offerAccepted_ = false;
    engine::Time::setTimeScale(1);
    engine::AudioListener::volume = 1;
    if (pauseBtn) pauseBtn->invokeClick();
    else engine::Log::error("match: the pause button is not set in the scene");
    match().revived();
    startSequence(playerSpawn());
}

engine::Sequence GameLevelProgress::playerSpawn() {
    co_await engine::seconds(0.5);
    PlayerController::permissionActions = false;
    if (PlayerTrigger* t = playerObject.get()) t->Respawn();
    else engine::Log::error("match: no player tank to bring back after the reward");
}

void GameLevelProgress::rewardedNotEarned(const char* why) {
    // Only an accepted offer waits on the video.
    if (!offerAccepted_) return;
    offerAccepted_ = false;
    engine::Log::info(std::string("rewarded video ") + why + ": no extra life, the game is over");
    adsNo();
}

void GameLevelProgress::adsNo() {
    offerAccepted_ = false;
    engine::Time::setTimeScale(1);
    engine::AudioListener::volume = 1;
    match().offerDeclined();
    if (engine::GameObject* o = adsMenu.get()) o->setActive(false);
    // The game is over: the buttons stay locked (or lock again after a video
    // that did not pay) to the main menu. A menu opened now would play on
    // over the game-over screens, and the record would never be stored.
    setMenuPauseUsable(false);
    startSequence(noAdsCor());
}

void GameLevelProgress::onNonSkippableVideoLoaded() { engine::Log::info("Interstitial Loaded"); }
void GameLevelProgress::onNonSkippableVideoFailedToLoad() { engine::Log::info("Interstitial Failed to Load"); }
void GameLevelProgress::onNonSkippableVideoShown() { engine::Log::info("Interstitial Opened"); }
void GameLevelProgress::onNonSkippableVideoFinished() { engine::Log::info("Interstitial Clicked"); }
void GameLevelProgress::onNonSkippableVideoClosed() { RewardedShown(); }

engine::Sequence GameLevelProgress::noAdsCor() {
    co_await engine::nextFrame();
    Match& m = match();
    m.gameOver();
    if (!clearStarted) {
        startSequence(WaitTillClearGameOver());
        m.worldLeftAfterLoss();
    }
    PlayerController::permissionActions = false;
    m.levelUnchosen();
}

engine::Sequence GameLevelProgress::WaitTillClearGameOver() {
    stopPlayerMoveSound(world());
    clearStarted = true;
    co_await engine::seconds(3.0);
    clearField();
}

// The whole field goes in this one frame (some 2,600 objects on the densest
// level), the longest frame after a game over: about 0.5 ms there against a
// 16.7 ms frame (bench-enemy_bench BM_GameOverClearFrame, 2.1 M instructions;
// the engine frees the objects' memory over the next frames, 256 a frame), to
// be kept under 2 ms. It comes as play has ended and the score screen takes
// the field's place, where one late frame is no stutter of play; spreading
// the clear itself over frames would only leave a half-cleared field on view
// for longer.
void GameLevelProgress::clearField() {
    engine::World& w = world();
    LevelScope::clear(w);
    for (engine::GameObject* o : PlayController) o->setActive(false);
    PlayerController::permissionActions = true;
    if (GameOverSprite) GameOverSprite->setActive(false);
    if (ScreenScore) ScreenScore->setActive(true);
}

std::string GameLevelProgress::levelKey(int32_t level, WorldNo world) {
    return engine::PrefKeys::level(level, world.text());
}

} // namespace game
