/*
 * Runs the end-of-level tally as a chain of sequences, each starting the next: a one-second wait,
 * four rows that count up kill by kill, the sum of the four, then the store update and the change
 * of scene. The match in GameLevelProgress supplies the kills and the score, and the last step
 * moves it on. With no life left the chain ends at the game-over screen and no level is marked as
 * passed. Otherwise the passed level is in the store before the next scene loads.
 */
#include "game/match/ScreenScore.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIText.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Find.h"
#include "game/names/SceneId.h"
#include "game/player/PlayerController.h"

namespace game {

using G = GameLevelProgress;

namespace {
void setText(engine::UIText* t, int v) {
    if (t) t->text = std::to_string(v);
}
} // namespace

void ScreenScore::start() {
    interstitial = findOne<InterstitialAdShow>(world(), "tally: no interstitial ad in the scene to show");
    engine::Input::resetAxes();
    setText(HiScore, G::match().HiScore);
    if (Interface) Interface->setActive(false);
    setText(AllScore, G::match().score);
    startSequence(StartDynamicChange());
}

engine::Sequence ScreenScore::StartDynamicChange() {
    co_await engine::seconds(1.0);
    startSequence(CountRow(1));
}

// A tick shows the counter first and tests it afterwards, so a row without kills still shows its 0
// once. With the counter at 0 and two kills in row 3, the ticks show 0, 1, 2 kills and 0, 300, 600
// points. Entry 0 of the arrays is a filler, which lets grades 1..4 index them directly.
engine::Sequence ScreenScore::CountRow(int grade) {
    int* counter[5] = {nullptr, &FirstAI, &SecondAI, &ThirdAI, &FourthAI};
    engine::UIText* count[5] = {nullptr, FirstAIDead, SecondAIDead, ThirdAIDead, FourthAIDead};
    engine::UIText* points[5] = {nullptr, FAIPts, SAIPts, TAIPts, FrthAIPts};
    const int kills[5] = {0, G::match().FirstAIDead, G::match().SecondAIDead, G::match().ThirdAIDead, G::match().FourthAIDead};
    for (;;) {
        co_await engine::seconds(0.2);
        if (soundScore) soundScore->play();
        setText(count[grade], *counter[grade]);
        setText(points[grade], *counter[grade] * grade * 100);
        if (*counter[grade] >= kills[grade]) break;
        ++*counter[grade];
    }
    if (grade < 4) startSequence(CountRow(grade + 1));
    else startSequence(allAIDead());
}

engine::Sequence ScreenScore::allAIDead() {
    co_await engine::nextFrame();
    if (soundScore) soundScore->play();
    setText(AllAIDead, FirstAI + SecondAI + ThirdAI + FourthAI);
    startSequence(WaitAndLoadLevel());
}

void ScreenScore::clearStats() {
    G::match().gameEnded();
}

engine::Sequence ScreenScore::WaitAndLoadLevel() {
    G::match().timeRuns();
    auto& prefs = engine::PrefStore::instance();
    if (G::match().livesShown() < 1) {
        clearStats();
        co_await engine::seconds(5.0);
        if (GameOverScreen) {
            GameOverScreen->setActive(true);
        } else {
            // A scene without its game-over screen still ends the game.
            engine::Log::error("tally: no game-over screen; back to the main menu");
            G::match().scoreTaken();
            G::match().gameOverLeft();
            loadScene(SceneId::Menu);
        }
        co_return;
    }
    const std::string key = G::levelKey(G::match().at.currLevel, G::match().at.currWorld);
    // The key is read before the 1 goes in below; the other way round the level would always look
    // passed already. It is also built before nextLevel() moves the match on.
    G::match().levelPassed(prefs.getInt(key) != 1, G::kMaxPassedLevels);
    prefs.setInt(engine::PrefKeys::kPassedLevels, G::match().passedLevels);
    prefs.setInt(key, 1);
    G::match().levelWon();
    co_await engine::seconds(5.0);
    G::match().nextLevel();
    // 36 is one past the last level of a world.
    if (G::match().at.currLevel == 36) {
        PlayerController::permissionActions = true;
        G::match().worldEnded();
        // A score equal to gameHiScore, or of exactly 20000, does not count here and takes the
        // ordinary way to the menu.
        if (G::match().score > G::match().gameHiScore && G::match().score > 20000 && GameOverScreen) {
            clearStats();
            GameOverScreen->setActive(true);
            co_return;
        }
        if (Loading) Loading->setActive(true);
        co_await engine::seconds(1.0);
        if (InterstitialAdShow* ad = interstitial.get()) ad->ShowInterstitialAd();
        engine::Log::info("має показатися реклама1");
        co_await engine::seconds(0.5);
        loadScene(SceneId::Menu);
        co_return;
    }
    if (Loading) Loading->setActive(true);
    co_await engine::seconds(1.0);
    if (InterstitialAdShow* ad = interstitial.get()) ad->ShowInterstitialAd();
    engine::Log::info("має показатися реклама2");
    co_await engine::seconds(0.5);
    loadScene(SceneId::Game);
}

} // namespace game
