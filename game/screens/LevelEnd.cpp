#include "game/screens/LevelEnd.h"

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/ads/RewAd.h"
#include "game/editor/CustomPlay.h"
#include "game/enemies/AIMovement.h"
#include "game/match/LevelScope.h"
#include "game/names/Find.h"
#include "game/names/SceneId.h"
#include "game/player/PlayerTrigger.h"

namespace game {

void LevelEnd::start() {
    match().offersRenewed();
    LevelScope::level().gameProgress = this;
}

void LevelEnd::fixedUpdate() {
    if (match().aiCount != 0) return;
    match().levelCleared();
    if (!clearStarted) startSequence(WaitTillClear());
    if (engine::SoundSource* s = LevelScope::level().sounds.SMove.get()) s->stop();
}

engine::Sequence LevelEnd::WaitTillClear() {
    clearStarted = true;
    stopPlayerMoveSound(world());
    co_await engine::seconds(1.0);
    co_await engine::seconds(1.0);
    clearField();
}

bool LevelEnd::rewardedReady() const {
    const RewAd* r = rewAd.get();
    return r && r->ready();
}

bool LevelEnd::offerShown() const {
    const engine::GameObject* o = adsMenu.get();
    return o && o->activeSelf();
}

void LevelEnd::startGameOver() {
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

void LevelEnd::adsYes() {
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

void LevelEnd::RewardedShown() {
    offerAccepted_ = false;
    engine::Time::setTimeScale(1);
    engine::AudioListener::volume = 1;
    if (pauseBtn) pauseBtn->invokeClick();
    else engine::Log::error("match: the pause button is not set in the scene");
    match().revived();
    startSequence(playerSpawn());
}

engine::Sequence LevelEnd::playerSpawn() {
    co_await engine::seconds(0.5);
    LevelScope::level().player.permissionActions = false;
    if (PlayerTrigger* t = LevelScope::level().player.playerObject.get()) t->Respawn();
    else engine::Log::error("match: no player tank to bring back after the reward");
}

void LevelEnd::rewardedNotEarned(const char* why) {
    // Only an accepted offer waits on the video.
    if (!offerAccepted_) return;
    offerAccepted_ = false;
    engine::Log::info(std::string("rewarded video ") + why + ": no extra life, the game is over");
    adsNo();
}

void LevelEnd::adsNo() {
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

engine::Sequence LevelEnd::noAdsCor() {
    co_await engine::nextFrame();
    Match& m = match();
    m.gameOver();
    if (!clearStarted) {
        startSequence(WaitTillClearGameOver());
        m.worldLeftAfterLoss();
    }
    LevelScope::level().player.permissionActions = false;
    m.levelUnchosen();
}

engine::Sequence LevelEnd::WaitTillClearGameOver() {
    stopPlayerMoveSound(world());
    clearStarted = true;
    co_await engine::seconds(3.0);
    clearField();
}

// The whole field goes in this one frame (some 1,800 objects on the densest
// levels), the longest frame after a game over: 3.1-4.6 M instructions,
// under 1 ms on the densest, against a 16.7 ms frame (bench-enemy_bench
// BM_GameOverClearFrame; the engine frees the objects' memory over the next
// frames, 256 a frame), to be kept under 2 ms. It comes as play has ended
// and the score screen takes the field's place, where one late frame is no
// stutter of play; spreading the clear itself over frames would only leave a
// half-cleared field on view for longer.
void LevelEnd::clearField() {
    engine::World& w = world();
    LevelScope::clear(w);
    for (engine::GameObject* o : PlayController) o->setActive(false);
    LevelScope::level().player.permissionActions = true;
    if (GameOverSprite) GameOverSprite->setActive(false);
    if (ScreenScore) ScreenScore->setActive(true);
}

void LevelEnd::tallyShown() { startSequence(goOn()); }

engine::Sequence LevelEnd::goOn() {
    InterstitialAdShow* ad = findOne<InterstitialAdShow>(world(), "level ending: no interstitial ad in the scene to show");
    engine::Ref<InterstitialAdShow> interstitial = ad;
    Match& m = match();
    m.timeRuns();
    auto& prefs = engine::PrefStore::instance();
    const bool custom = m.at.currWorld.isCustom();
    if (m.livesShown() < 1) {
        m.gameEnded();
        co_await engine::seconds(5.0);
        // A lost custom game goes where the editor's screen says, if it says.
        if (custom && editor::hasAfterCustomLevel()) {
            m.scoreTaken();
            m.gameOverLeft();
            editor::customLevelEnded(false);
            co_return;
        }
        if (GameOverScreen) {
            GameOverScreen->setActive(true);
        } else {
            // A scene without its game-over screen still ends the game.
            engine::Log::error("tally: no game-over screen; back to the main menu");
            m.scoreTaken();
            m.gameOverLeft();
            loadScene(SceneId::Menu);
        }
        co_return;
    }
    if (custom) {
        // A custom level is a game of its own: no shipped world's passed
        // levels or share of them; marked won in the Workshop, then the
        // editor's way on, or the main menu.
        m.levelWon();
        co_await engine::seconds(5.0);
        LevelScope::level().player.permissionActions = true;
        m.worldEnded();
        m.gameEnded();
        if (editor::customLevelEnded(true)) co_return;
        if (Loading) Loading->setActive(true);
        co_await engine::seconds(1.0);
        loadScene(SceneId::Menu);
        co_return;
    }
    const std::string key = levelKey(m.at.currLevel, m.at.currWorld);
    m.levelPassed(prefs.getInt(key) != 1, kMaxPassedLevels);
    prefs.setInt(engine::PrefKeys::kPassedLevels, m.passedLevels);
    prefs.setInt(key, 1);
    m.levelWon();
    co_await engine::seconds(5.0);
    m.nextLevel();
    if (m.at.currLevel == 36) {
        LevelScope::level().player.permissionActions = true;
        m.worldEnded();
        if (m.score > m.gameHiScore && m.score > 20000 && GameOverScreen) {
            m.gameEnded();
            GameOverScreen->setActive(true);
            co_return;
        }
        if (Loading) Loading->setActive(true);
        co_await engine::seconds(1.0);
        if (InterstitialAdShow* a = interstitial.get()) a->ShowInterstitialAd();
        engine::Log::info("має показатися реклама1");
        co_await engine::seconds(0.5);
        loadScene(SceneId::Menu);
        co_return;
    }
    if (Loading) Loading->setActive(true);
    co_await engine::seconds(1.0);
    if (InterstitialAdShow* a = interstitial.get()) a->ShowInterstitialAd();
    engine::Log::info("має показатися реклама2");
    co_await engine::seconds(0.5);
    loadScene(SceneId::Game);
}

} // namespace game
