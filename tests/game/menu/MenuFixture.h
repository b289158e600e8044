/*
 * Builds the game scene with its menu for a test and feeds it input as a player would. SetUp opens
 * an empty preference store, resets the static input, sound and cursor state that would outlive a
 * scene, and provides levels 1 and 2. A test then builds a scene, most simply with playing(), and
 * acts through key(), pad() or the buttons. Lookups go by name each time, so they still hold after
 * a reload.
 */
#pragma once
// The game scene with its menu, on a fresh preference store.
#include <filesystem>
#include <unistd.h>

#include "../SceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"

namespace testing_game {

class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        prefsDir = std::filesystem::path(::testing::TempDir()) / ("menu_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
        std::filesystem::remove_all(prefsDir);
        engine::PrefStore::instance().open(prefsDir);
        engine::Input::clearAll();
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
        game::MenuNavigate::currLevelSelected = 1;
        level(1, standardRows());
        // The second level lets a test win level 1 and go on to the next.
        level(2, standardRows());
    }
    void TearDown() override {
        engine::Input::clearAll();
        SceneTest::TearDown();
    }
    game::MenuNavigate* menu() { return findAny("MenuNavigate")->getComponent<game::MenuNavigate>(); }
    game::Pause* pause() { return findAny("Pause")->getComponent<game::Pause>(); }
    // An object counts as up just when its parents are active too; a missing one counts as not up.
    bool up(const char* name) {
        engine::GameObject* o = findAny(name);
        return o && o->activeInHierarchy();
    }
    engine::Button* button(const char* name) { return findAny(name)->getComponent<engine::Button>(); }
    bool usable(const char* name) { return button(name)->interactable; }
    std::string label(const char* name) { return findAny(name)->getComponent<engine::UIText>()->text; }
    // A key pressed for one frame, as the platform feeds it (edges cleared
    // before each frame's events).
    void key(engine::Key k) {
        engine::Input::beginFrame();
        engine::Input::keyEvent(k, true);
        frames(1);
        engine::Input::beginFrame();
        engine::Input::keyEvent(k, false);
        frames(1);
        engine::Input::beginFrame();
    }
    void pad(engine::PadButton b) {
        engine::Input::beginFrame();
        engine::Input::padEvent(b, true);
        frames(1);
        engine::Input::beginFrame();
        engine::Input::padEvent(b, false);
        frames(1);
        engine::Input::beginFrame();
    }
    // A level in play: the start screen is over.
    void playing(const std::string& world = "1", int lvl = 1) {
        build(world, lvl);
        // Play begins 2 s after the build, and the extra tenth steps past that moment.
        seconds(2.1);
    }
    std::filesystem::path prefsDir;
    static inline int runs = 0;
};

} // namespace testing_game
