#include "game/screens/GameStart.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/PlayedWorld.h"
#include "game/match/Usable.h"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

void GameStart::awake() {
    builtAt_ = engine::Time::time();
    // With no level chosen the corner buttons wait for the grid (update())
    // from the build on: the scene is built with them usable (the map builder
    // opens the menu), and the first frame's touches come before start().
    if (!GameLevelProgress::match().LevelSelected) {
        setUsable(menuButton.get(), false);
        setUsable(pauseButton.get(), false);
    }
}

double GameStart::late() const { return engine::Time::time() - builtAt_; }

void GameStart::start() {
    // Nothing held in the previous scene steers into this one.
    engine::Input::resetAxes();
    // The cartridge in now is the one the main menu offers next time.
    PlayedWorld::keep(GameLevelProgress::match().at.currWorld);
    if (GameLevelProgress::match().LevelSelected) {
        startSequence(StartScreen());
        if (engine::UIText* t = currLevel.get()) t->text = Localisation::GetString("Level") + " " + std::to_string(GameLevelProgress::match().at.currLevel);
        startSequence(WaitNDStartLevel());
        if (engine::SoundSource* snd = GameStartSound.get()) snd->play();
        const int32_t w = GameLevelProgress::match().at.currWorld.number();
        show(Fst, w == 1);
        show(Snd, w == 2);
        show(Trd, w == 3);
        return;
    }
    show(ButtonsForPeople, true);
    show(menuBackground, true);
    show(menuChangeLevel, true);
    show(StartLevel, false);
    // Both wait for the grid, after the cartridge intro (update()): the
    // intro runs on scaled time, and a pause, or the menu's, would stop it
    // short of the grid.
    setUsable(menuButton.get(), false);
    setUsable(pauseButton.get(), false);
    waitingForGrid_ = true;
    setUsable(Fire.get(), false);
    setUsable(FireTILLENDOFTIMES.get(), false);
    show(ScriptStartCartridgeMove, true);
}

void GameStart::update() {
    if (!waitingForGrid_) return;
    // Nothing to wait for without a grid: the buttons must not stay locked.
    const engine::GameObject* grid = menuChangeLevel.get();
    if (!gridSeen_ && (!grid || grid->activeSelf())) {
        gridSeen_ = true;
        setUsable(menuButton.get(), true);
    }
    // The pause button, as in a level, not in the scene's first second.
    if (gridSeen_ && late() >= Map::kPauseAfter) {
        waitingForGrid_ = false;
        setUsable(pauseButton.get(), true);
    }
}

engine::Sequence GameStart::StartScreen() {
    y = true;
    co_await engine::seconds(0.8 - late());
    s = true;
    co_await engine::seconds(0.4);
    y = false;
    s = false;
    co_await engine::seconds(0.8);
}

void GameStart::fixedUpdate() {
    const float dt = engine::Time::deltaTime();
    if (y && !s) sY += kCurtainSpeed * dt;
    if (!y && sY > 0 && !s) sY -= kCurtainSpeed * dt;
    for (auto* c : {Upper.get(), Bottom.get()})
        if (c) c->setLocalScale({kCurtainWidth, sY, 1});
}

engine::Sequence GameStart::WaitNDStartLevel() {
    setUsable(pauseButton.get(), false);
    setUsable(menuButton.get(), false);
    co_await engine::seconds(kStartDelay - late());
    setUsable(menuButton.get(), true);
    setUsable(pauseButton.get(), true);
    show(StartLevel, false);
    show(Scripts, true);
}

} // namespace game
