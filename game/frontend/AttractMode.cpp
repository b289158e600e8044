#include "game/frontend/AttractMode.h"

#include "game/match/LevelScope.h"
#include "game/menu/ControlsPanel.h"

#include <optional>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "game/autoplay/Autopilot.h"
#include "game/frontend/CartridgeMove.h"
#include "game/frontend/InitializeMenu.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/MenuNavigate.h"
#include "game/names/SceneId.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

using G = GameLevelProgress;

// What the menu and the next game read: the match, whole, and the menus'
// own places, kept aside for the demonstration and put back after it.
struct MatchState {
    Match match;
    int32_t currCartridge, currLevelSelected;

    static MatchState take() {
        return {G::match(), CartridgeMove::currCartridge, MenuNavigate::currLevelSelected};
    }
    void putBack() const {
        G::match() = match;
        CartridgeMove::currCartridge = currCartridge;
        MenuNavigate::currLevelSelected = currLevelSelected;
    }
};

std::optional<MatchState>& keptAside() {
    static std::optional<MatchState> s;
    return s;
}

} // namespace

void AttractMode::start() {
    idleFor_ = 0;
    heldFor_ = 0;
    serial_ = engine::Input::serial();
}

void AttractMode::update() {
    if (demoRunning) return;
    // A player at the controls panel may think a while before pressing the
    // key to bind: that is no idle menu.
    if (ControlsPanel::isOpen()) {
        idleFor_ = 0;
        return;
    }
    const uint64_t now = engine::Input::serial();
    if (now != serial_) {
        serial_ = now;
        idleFor_ = 0;
        heldFor_ = 0;
        return;
    }
    // Real time: a menu paused by a dialog still counts as idle.
    const auto dt = static_cast<double>(engine::Time::unscaledDeltaTime());
    if (engine::Input::anyHeld() && heldFor_ < kHeldLongest) {
        heldFor_ += dt;
        idleFor_ = 0;
        return;
    }
    idleFor_ += dt;
    if (idleFor_ >= kIdleSeconds) {
        idleFor_ = 0;
        beginDemo();
    }
}

void AttractMode::beginDemo() {
    if (demoRunning) return;
    engine::Log::info("demonstration: no input for " + std::to_string(static_cast<int>(kIdleSeconds)) + " s");
    keptAside() = MatchState::take();
    engine::PrefStore::instance().beginScratch();
    demoRunning = true;
    // A fresh game on one of the first levels of a random world.
    const WorldNo world = WorldNo::shipped(engine::Random::range(1, 6)).value_or(WorldNo{});
    G::match().levelOpenedDirectly(world, engine::Random::range(1, kDemoLevels + 1));
    G::match().newGame();
    G::match().timeRuns();
    Autopilot::engage(AutoplaySkill::Middle, static_cast<uint64_t>(engine::Random::range(0, 1 << 30)), true);
    loadScene(SceneId::Game);
}

void AttractMode::endDemo() {
    if (!demoRunning) return;
    demoRunning = false;
    Autopilot::engage(AutoplaySkill::Off, 0);
    engine::PrefStore::instance().endScratch();
    if (keptAside()) keptAside()->putBack();
    keptAside().reset();
    // A tap may have paused the game on its way out: the menu runs at full speed.
    engine::Time::setTimeScale(1);
    LevelScope::level().player.permissionActions = true;
    loadScene(SceneId::Menu);
}

void DemoWatch::update() {
    if (!AttractMode::demoRunning) return;
    if (Autopilot::othersInput()) {
        engine::Log::info("demonstration: input, back to the menu");
        AttractMode::endDemo();
        return;
    }
    const double dt = static_cast<double>(engine::Time::unscaledDeltaTime());
    shown_ += dt;
    // The level over (won, lost or the base gone), a short look at the end, then the menu.
    if (G::match().gameOverState() || G::match().livesShown() < 1) overFor_ += dt;
    if (overFor_ >= AttractMode::kAfterEnd || shown_ >= AttractMode::kLongest) AttractMode::endDemo();
}

} // namespace game
