// The in-game menu: its panels and their transitions, the pause, the match
// reset behind replay and exit, the toggles, the back key and the focus rule.
#include <functional>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/render/Sprite.h"
#include "game/match/GameLevelProgress.h"
#include "engine/ui/FocusNavigation.h"
#include "game/match/LevelScope.h"
#include "game/screens/InterfaceLevelsNDLifes.h"
#include "game/menu/DisableMenuPause.h"
#include "game/localisation/Localisation.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/RectTransform.h"
#include "game/player/BulletController.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerController.h"
#include "tests/game/WorldText.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {

// Exercises the in-game menu in a built level, both by calling MenuNavigate directly and through
// the buttons and keys a player uses. A test usually starts with playing(), performs its steps,
// runs frames so that they take effect, and reads the panels, the pause and the stored settings.
// Panels holds which of the five panels are visible, so one comparison also catches a panel left
// open by mistake. The match, the preferences, the time scale and the listener's volume are
// reached as shared state, so cases set what they depend on first.
struct Panels {
    bool background, main, exit, replay, grid;
    bool operator==(const Panels&) const = default;
};
// GoogleTest prints a failed comparison through this operator, so a mismatch names the panels
// instead of showing raw bytes.
std::ostream& operator<<(std::ostream& os, const Panels& p) {
    return os << "{bg " << p.background << ", main " << p.main << ", exit " << p.exit << ", replay " << p.replay
              << ", grid " << p.grid << "}";
}

class MenuNavigation : public MenuTest {
protected:
    // Filled in the order of the struct's fields; the tables of expected values below rely on the
    // same order.
    Panels panels() {
        return {up("menuBackground"), up("menuUI"), up("menuAreUSure"), up("menuPlayLevelAgain"), up("menuChangeLevel")};
    }
};

} // namespace

TEST_F(MenuNavigation, EachTransitionShowsItsPanels) {
    using Op = std::function<void(MenuNavigate&)>;
    // The menu button's action has several meanings: it opens the main panel when the menu is
    // closed, closes it when it shows, and returns to it from the grid or a confirmation. That is
    // why the rows below use it both as the first step and as a later one.
    const Op open = [](MenuNavigate& m) { m.MenuClicked(); };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        Panels expected;
    };
    const std::vector<Case> cases = {
        {"closed to main panel", {open}, {true, true, false, false, false}},
        {"main panel to exit confirmation", {open, [](MenuNavigate& m) { m.closeGame(); }}, {true, false, true, false, false}},
        {"main panel to replay confirmation", {open, [](MenuNavigate& m) { m.PlayAgainThisLevel(); }},
         {true, false, false, true, false}},
        {"main panel to grid", {open, [](MenuNavigate& m) { m.ChangeLevel(); }}, {true, false, false, false, true}},
        {"grid back to main panel", {open, [](MenuNavigate& m) { m.ChangeLevel(); }, open}, {true, true, false, false, false}},
        {"exit confirmation back by the menu button",
         {open, [](MenuNavigate& m) { m.closeGame(); }, open},
         {true, true, false, false, false}},
        {"confirmation answered no", {open, [](MenuNavigate& m) { m.PlayAgainThisLevel(); }, [](MenuNavigate& m) { m.AreUSureNo(); }},
         {true, true, false, false, false}},
        {"main panel closed by resume", {open, [](MenuNavigate& m) { m.ButtonContinue(); }}, {false, false, false, false, false}},
        {"main panel closed by the menu button", {open, open}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playing();
        for (const Op& op : c.ops) {
            op(*menu());
            // A frame after each step lets its panel changes settle before the next step acts on
            // them.
            frames(1);
        }
        EXPECT_EQ(panels(), c.expected);
    }
}

TEST_F(MenuNavigation, OpeningPausesAndResumeLeavesTimeStopped) {
    playing();
    EXPECT_TRUE(usable("PauseButton"));
    button("MenuButton")->invokeClick();
    frames(1);
    // Opening the menu pauses fully: time stops, the player may not act, the listener is paused,
    // and the pause and fire buttons lock.
    EXPECT_TRUE(pause()->paused);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(LevelScope::level().player.permissionActions);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(usable("PauseButton"));
    EXPECT_FALSE(usable("Fire1"));
    EXPECT_TRUE(up("PauseSprite"));
    button("ButtonContinue")->invokeClick();
    frames(3);
    EXPECT_FALSE(up("menuUI"));
    // Closing the menu frees the corner buttons but leaves the game paused, so the player has to
    // press the pause button to go on.
    EXPECT_TRUE(usable("PauseButton"));
    EXPECT_TRUE(usable("Fire1"));
    EXPECT_EQ(Time::timeScale(), 0.f) << "resume closes the menu; the pause button starts the game again";
    EXPECT_TRUE(pause()->paused);
    button("PauseButton")->invokeClick();
    frames(1);
    EXPECT_FALSE(pause()->paused);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(LevelScope::level().player.permissionActions);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_FALSE(up("PauseSprite"));
}

TEST_F(MenuNavigation, ThePausePictureSaysHowToPlayOnWithTheBindingsOfTheDay) {
    Bindings::instance().resetToDefaults();
    playing();
    button("MenuButton")->invokeClick();
    frames(1);
    button("ButtonContinue")->invokeClick(); // the game stays paused under the picture
    frames(1);
    ASSERT_TRUE(up("PauseSprite"));
    // Reads the text on each call, so the second check sees the line as rewritten after the new
    // bindings.
    auto hint = [&] { return findAny("PauseHint")->getComponent<TextMesh>()->text; };
    EXPECT_EQ(hint(), "To play on: the pause button, P or Start");
    // Bound anew in the controls panel, the game still paused: the line follows.
    ASSERT_TRUE(Bindings::instance().bindKey(Action::Pause, 1, "K").ok());
    ASSERT_TRUE(Bindings::instance().bindPad(Action::Pause, "leftshoulder").ok());
    frames(1);
    EXPECT_EQ(hint(), "To play on: the pause button, P / K or LB");
    // The bindings outlive this test, so K and the shoulder button are taken out again for the
    // tests that follow.
    Bindings::instance().resetToDefaults();
}

TEST_F(MenuNavigation, BackFromTheGridLeavesNoLevelToResume) {
    playing();
    menu()->MenuClicked();
    menu()->ChangeLevel();
    frames(1);
    // Entering the grid gives up the level being played. The later checks follow from this: there
    // is nothing to continue, so the main panel's resume button and the pause button stay locked.
    EXPECT_FALSE(G::match().LevelSelected);
    EXPECT_TRUE(up("ButtonsForPeople"));
    EXPECT_EQ(G::match().adsCount, 3);
    menu()->MenuClicked();
    frames(1);
    EXPECT_TRUE(up("menuUI"));
    EXPECT_FALSE(up("ButtonsForPeople"));
    EXPECT_FALSE(usable("ButtonContinue"));
    EXPECT_FALSE(usable("PauseButton"));
    // With a level in play this second press would close the main panel; without one the panel and
    // its background must stay.
    menu()->MenuClicked(); // nothing: no level is being played
    frames(1);
    EXPECT_TRUE(up("menuBackground"));
    EXPECT_TRUE(up("menuUI"));
}

TEST_F(MenuNavigation, ReplayResetsTheMatchAndReloadsTheLevel) {
    playing("2", 2);
    // World "0" is the mark of a lost game, and lastWorld remembers where it was played. Replay
    // has to turn the mark back into "2" before the level can be loaded again.
    G::match().at.currWorld = testing_game::worldOf("0"); // after a game over
    G::match().lastWorld = testing_game::worldOf("2");
    // The counters from here on are given values a new game does not have, so that each one found
    // at its start value below was really reset.
    G::match().score = 4200;
    G::match().playerLifes = 1;
    G::match().playerTankLevel = 3;
    G::match().aiCount = 12;
    G::match().FirstAIDead = 5;
    G::match().AIalreadySpawned = 9;
    G::match().gameOver();
    G::match().adsCount = 0;
    ASSERT_FALSE(LevelScope::level().field.allObject.empty());
    menu()->MenuClicked();
    menu()->PlayAgainThisLevelYesButton();
    // Checked before a frame has run: the reset happens within the call itself, while loading the
    // scene again waits for the next frame.
    EXPECT_EQ(G::match().at.currWorld.text(), "2");
    EXPECT_EQ(G::match().score, 0);
    EXPECT_EQ(G::match().playerLifes, 3);
    EXPECT_EQ(G::match().playerTankLevel, 1);
    EXPECT_EQ(G::match().aiCount, 20);
    EXPECT_EQ(G::match().FirstAIDead, 0);
    EXPECT_EQ(G::match().AIalreadySpawned, 0);
    EXPECT_FALSE(G::match().gameOverState());
    EXPECT_EQ(G::match().adsCount, 3);
    EXPECT_TRUE(G::match().adsPermission);
    EXPECT_EQ(Time::timeScale(), 1.f) << "the reset unpauses";
    EXPECT_TRUE(LevelScope::level().field.allObject.empty());
    GameObject* old = findAny("MenuNavigate");
    // Taken after the call but before the frame, so it refers to the old scene's menu and reads
    // false once that scene is gone.
    Ref<GameObject> oldRef(old);
    frames(1);
    EXPECT_FALSE(oldRef) << "scene 2 was loaded again";
    EXPECT_EQ(w->sceneIndex(), 2);
    EXPECT_TRUE(G::match().LevelSelected) << "replay keeps the level chosen";
}

TEST_F(MenuNavigation, ExitResetsAndLeavesForTheMainMenu) {
    playing();
    G::match().score = 900;
    int loaded = -1;
    // Scene 1 is replaced by a loader that only records the call, so the exit can be checked
    // without building the main menu.
    w->registerScene(1, [&loaded](World&) { loaded = 1; });
    menu()->MenuClicked();
    menu()->closeGame();
    // The confirmation locks the menu button, so the question has to be answered on its own panel.
    EXPECT_FALSE(usable("MenuButton"));
    menu()->AreUSureYes();
    frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(G::match().score, 0);
    EXPECT_FALSE(G::match().LevelSelected);
}

TEST_F(MenuNavigation, AMissingSettingIsOnAndTheFirstToggleTurnsItOff) {
    playing();
    auto& prefs = PrefStore::instance();
    // Settings are stored as "01" for on and "00" for off, and a missing one counts as on. The
    // first toggle therefore writes "00", not "01".
    ASSERT_FALSE(prefs.hasKey("Sound"));
    ASSERT_FALSE(prefs.hasKey("Vibro"));
    EXPECT_EQ(label("SoundToogleText"), "Sound: On");
    menu()->SoundToogle();
    EXPECT_EQ(prefs.getString("Sound"), "00");
    EXPECT_EQ(AudioListener::volume, 0.f);
    EXPECT_EQ(label("SoundToogleText"), "Sound: Off");
    menu()->SoundToogle();
    EXPECT_EQ(prefs.getString("Sound"), "01");
    EXPECT_EQ(AudioListener::volume, 1.f);
    menu()->VibroToogle();
    EXPECT_EQ(prefs.getString("Vibro"), "00");
    EXPECT_EQ(label("VibroToogleText"), "Vibration: Off");
    // The sound was switched on again just before, so a vibration toggle that touched the volume
    // would show here.
    EXPECT_EQ(AudioListener::volume, 1.f) << "vibration leaves the sound alone";
    // The desktop's vsync, under the controls.
    ASSERT_FALSE(prefs.hasKey("Vsync"));
    EXPECT_EQ(label("VsyncToogleText"), "VSync: On");
    menu()->VsyncToogle();
    EXPECT_EQ(prefs.getString("Vsync"), "00");
    EXPECT_EQ(label("VsyncToogleText"), "VSync: Off");
    menu()->VsyncToogle();
    EXPECT_EQ(prefs.getString("Vsync"), "01");
}

TEST_F(MenuNavigation, BigButtonsToggleTheLayoutAndMoveItsObjects) {
    playing();
    auto& prefs = PrefStore::instance();
    MenuNavigate* m = menu();
    GameObject* cam = findAny("Main Camera");
    GameObject* hud = findAny("Interface");
    // Points the menu at the two objects whose moves are measured below.
    m->mainCameraLook = cam;
    m->interfacePos = hud;
    // These positions belong to the big layout, which is already applied. The standard one lies 70
    // to the right for the camera and 70 to the left for the interface, and the second toggle must
    // land exactly here again.
    const Vec3 camAt = cam->localPosition(), hudAt = hud->localPosition();
    ASSERT_EQ(prefs.getString("Buttons"), "01") << "the labels settle a missing setting as big";
    ASSERT_TRUE(m->bigButtOn) << "the screen fitting applies the stored big layout as the scene starts";
    m->bigButtons(); // back to the standard layout
    EXPECT_FALSE(m->bigButtOn);
    EXPECT_EQ(prefs.getString("Buttons"), "00");
    EXPECT_FLOAT_EQ(cam->localPosition().x, camAt.x + 70);
    EXPECT_FLOAT_EQ(hud->localPosition().x, hudAt.x - 70);
    EXPECT_EQ(label("bigButtonsText"), "Big buttons: Off");
    m->bigButtons();
    EXPECT_TRUE(m->bigButtOn);
    EXPECT_EQ(prefs.getString("Buttons"), "01");
    EXPECT_FLOAT_EQ(cam->localPosition().x, camAt.x);
    EXPECT_FLOAT_EQ(hud->localPosition().x, hudAt.x);
    EXPECT_EQ(label("bigButtonsText"), "Big buttons: On");
}

TEST_F(MenuNavigation, TheBigButtonsKeyMovesTheMenuButtonsOverlayToTheOtherLayout) {
    playing();
    // Chooses the standard layout in the store, so the menu button's pressed look is its first
    // child; the second child belongs to the big layout.
    PrefStore::instance().setString("Buttons", "00");
    button("MenuButton")->invokeClick();
    GameObject* menuButton = findAny("MenuButton");
    ASSERT_TRUE(menuButton->child(0)->activeSelf());
    button("bigButtons")->invokeClick();
    EXPECT_EQ(PrefStore::instance().getString("Buttons"), "01");
    // The toggle happens while the menu button still shows pressed, so the overlay has to move
    // from the first child to the second along with the setting.
    EXPECT_FALSE(menuButton->child(0)->activeSelf());
    EXPECT_TRUE(menuButton->child(1)->activeSelf());
}

TEST_F(MenuNavigation, PressedOverlaysFollowTheSettingAndSwitch) {
    playing();
    PrefStore::instance().setString("Buttons", "00");
    GameObject* menuButton = findAny("MenuButton");
    GameObject* pauseButton = findAny("PauseButton");
    menu()->MenuBtnClicked();
    EXPECT_TRUE(menuButton->child(0)->activeSelf());
    EXPECT_FALSE(menuButton->child(1)->activeSelf());
    // Turned on by hand, since the pause button was not pressed; without it the switch would have
    // no overlay to move on that button.
    pauseButton->child(0)->setActive(true);
    menu()->SwitchBSMenuButton();
    EXPECT_FALSE(menuButton->child(0)->activeSelf());
    EXPECT_TRUE(menuButton->child(1)->activeSelf());
    EXPECT_FALSE(pauseButton->child(0)->activeSelf());
    EXPECT_TRUE(pauseButton->child(1)->activeSelf());
    // A second switch undoes the first, on both buttons.
    menu()->SwitchBSMenuButton();
    EXPECT_TRUE(menuButton->child(0)->activeSelf());
    EXPECT_TRUE(pauseButton->child(0)->activeSelf());
}

TEST_F(MenuNavigation, BackKeyLeadsToTheExitConfirmationUnlessTheGameIsOver) {
    struct Case {
        const char* name;
        // Prepares the state that should block the key. The world is passed in because one case
        // has to create an object to serve as the offer.
        std::function<void(MenuNavigate&, World&)> before;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"while playing", [](MenuNavigate&, World&) {}, true},
        {"after game over", [](MenuNavigate&, World&) { G::match().gameOver(); }, false},
        {"under the rewarded offer", [](MenuNavigate& m, World& world) { m.menuADS = world.createObject("Offer"); },
         false},
        {"while the loading overlay is up", [](MenuNavigate& m, World&) { m.Loading->setActive(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playing();
        c.before(*menu(), *w);
        key(Key::Escape);
        EXPECT_EQ(up("menuAreUSure"), c.opens);
        // A blocked key must not pause the game either, so the pause has to agree with the
        // confirmation in each row.
        EXPECT_EQ(pause()->paused, c.opens);
        EXPECT_FALSE(up("menuUI"));
    }
}

TEST_F(MenuNavigation, LosingTheFocusPausesOnceAndSilences) {
    playing();
    // With vibration on, a pause leaves a log line beginning with "vibrate", and the number of
    // those lines shows how often the game was really paused.
    PrefStore::instance().setString("Vibro", "01");
    // Drops earlier lines, so that the count below covers this test's pauses alone.
    Log::clearRing();
    w->notifyFocus(false);
    frames(1);
    EXPECT_TRUE(pause()->paused);
    EXPECT_EQ(AudioListener::volume, 0.f);
    w->notifyFocus(true);
    // Going to the background is a second reason to pause while the first pause still holds. It
    // must not run the pause again, or a second vibration would be logged.
    w->notifyPause(true);
    frames(1);
    int vibrations = 0;
    // rfind with position 0 can match only at the start of the text, so this counts lines with
    // that prefix and not lines that merely mention it.
    for (const LogLine& l : Log::ring()) vibrations += l.text.rfind("vibrate", 0) == 0 ? 1 : 0;
    EXPECT_EQ(vibrations, 1) << "a pause already on is not paused again";
    button("PauseButton")->invokeClick();
    frames(1);
    EXPECT_EQ(AudioListener::volume, 1.f) << "resuming brings the sound back";
}

TEST_F(MenuNavigation, ExplosionsGoASecondAfterTheyAppear) {
    playing();
    GameObject* blow = w->createObject("Blast");
    // The tag is what marks the object as an explosion; nothing else about it says so.
    blow->setTag("Blow");
    Ref<GameObject> r(blow);
    // The two waits bracket the limit: still there after 0.9 seconds, gone after 1.1.
    seconds(0.9);
    EXPECT_TRUE(r);
    seconds(0.2);
    EXPECT_FALSE(r);
}

TEST_F(MenuNavigation, KeysWorkThePanels) {
    playing();
    key(Key::Escape); // the exit confirmation
    frames(1);
    ASSERT_TRUE(up("menuAreUSure"));
    EXPECT_EQ(menu()->menuAreUSure->getComponent<FocusNavigation>()->focused()->gameObject()->name(), "menuAreUSureNo")
        << "the focus starts on the answer that loses nothing";
    key(Key::Left);
    EXPECT_EQ(FocusNavigation::top()->focused()->gameObject()->name(), "menuAreUSureYes");
    key(Key::Right);
    EXPECT_EQ(FocusNavigation::top()->focused()->gameObject()->name(), "menuAreUSureNo");
    key(Key::Return); // no: the main panel
    frames(1);
    ASSERT_TRUE(up("menuUI"));
    EXPECT_FALSE(up("menuAreUSure"));
    EXPECT_EQ(FocusNavigation::top()->focused()->gameObject()->name(), "ButtonContinue");
    EXPECT_TRUE(up("menuUIFocus")) << "the focus shows";
    // Down and then right lead from the resume button to the vibration toggle, and the left and up
    // further on undo those two moves.
    key(Key::Down);
    key(Key::Right);
    EXPECT_EQ(FocusNavigation::top()->focused()->gameObject()->name(), "VibroToogle");
    // Space presses the focused button, and it is also a key that fires in play, which is what the
    // bullet count below guards against.
    key(Key::Space);
    EXPECT_EQ(PrefStore::instance().getString("Vibro"), "00");
    key(Key::Left);
    key(Key::Up);
    pad(PadButton::South);
    EXPECT_FALSE(up("menuUI")) << "resume by the pad";
    EXPECT_EQ(LevelScope::level().player.BulletsFromPlayer, 0) << "the keys that work the menu fire nothing";
    // Resuming by the pad closed the panel but left the game paused, so this press of P ends the
    // pause instead of starting one.
    key(Key::P);
    EXPECT_FALSE(pause()->paused) << "P presses the pause button";
}

TEST_F(MenuNavigation, ALevelButtonNeedsALevelOfTheWorld) {
    playing();
    Log::setQuiet(true);
    auto* hud = findAny("Interface")->getComponent<InterfaceLevelsNDLifes>();
    // Levels of a world run from 1 to 35. The 36 is the edge worth testing, because it is a real
    // slot on the grid but not a level.
    for (int32_t bad : {0, -3, 36}) {
        SCOPED_TRACE(bad);
        // Cleared for each number, so that a message left by the previous one cannot satisfy the
        // check.
        Log::clearRing();
        hud->playLevel(bad);
        EXPECT_TRUE(Log::contains("is not a level of a world"));
        // A refused number leaves the current level as it was.
        EXPECT_EQ(G::match().at.currLevel, 1);
    }
    hud->playLevel(7);
    Log::setQuiet(false);
    EXPECT_EQ(G::match().at.currLevel, 7);
    EXPECT_TRUE(G::match().LevelSelected);
}

// The grid's slot plays the level it was built for, whatever its label reads.
TEST_F(MenuNavigation, AGridSlotPlaysItsOwnNumberNotItsLabel) {
    // Started at level 5 so that three numbers stay apart: 5 is being played, 4 is on the altered
    // label, and 1 is the slot's own. Only the last may come out.
    playing("1", 5);
    GameObject* slot = findAny("menuChangeLevel")->findChild("1");
    ASSERT_NE(slot, nullptr);
    slot->findChild("Label")->getComponent<UIText>()->text = "4"; // a label that says otherwise
    slot->getComponent<Button>()->invokeClick();
    EXPECT_EQ(G::match().at.currLevel, 1);
    EXPECT_TRUE(G::match().LevelSelected);
}

TEST_F(MenuNavigation, GameplayBeginsTwoSecondsAfterTheSceneIsBuilt) {
    // The wait has to be measured in time, not in frames: 2 seconds take 100 frames of 0.02 but 20
    // frames of 0.1.
    for (double dt : {0.02, 0.1}) {
        SCOPED_TRACE(dt);
        build("1", 1);
        double t = 0;
        // The limit of 3 seconds makes a level that does not begin fail the check below instead of
        // looping without end.
        while (!up("Scripts") && t < 3) {
            w->runFrame(dt);
            t += dt;
        }
        EXPECT_NEAR(t, 2.0, 1e-6);
    }
}

TEST_F(MenuNavigation, TheBackKeyOpensTheExitConfirmationFromEveryState) {
    // The exit confirmation comes up over whatever is open; the other open
    // panels stay as they are, except the main panel, which it replaces.
    struct Case {
        const char* name;
        std::function<void(MenuNavigate&)> into;
        Panels expected;
    };
    // The background and the exit confirmation are expected in each row. The replay confirmation
    // and the grid remain visible beneath it, while the main panel is expected to be gone.
    const std::vector<Case> cases = {
        {"closed", [](MenuNavigate&) {}, {true, false, true, false, false}},
        {"main panel", [](MenuNavigate& m) { m.MenuClicked(); }, {true, false, true, false, false}},
        {"replay confirmation",
         [](MenuNavigate& m) {
             m.MenuClicked();
             m.PlayAgainThisLevel();
         },
         {true, false, true, true, false}},
        {"level grid",
         [](MenuNavigate& m) {
             m.MenuClicked();
             m.ChangeLevel();
         },
         {true, false, true, false, true}},
        {"exit confirmation", [](MenuNavigate& m) { m.MenuClicked(); m.closeGame(); }, {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playing();
        c.into(*menu());
        frames(1);
        key(Key::Escape);
        EXPECT_EQ(panels(), c.expected);
        EXPECT_TRUE(pause()->paused);
        EXPECT_EQ(Time::timeScale(), 0.f);
        EXPECT_FALSE(usable("PauseButton"));
        // The pressed overlay is the second child in the big layout and the first in the standard
        // one, so the layout decides which child to look at.
        EXPECT_TRUE(findAny("MenuButton")->child(MenuNavigate::bigOverlays() ? 1 : 0)->activeSelf())
            << "the menu button shows pressed";
    }
}

TEST_F(MenuNavigation, ExitConfirmationAnsweredNoReturnsToTheMainPanel) {
    playing();
    menu()->MenuClicked();
    menu()->closeGame();
    EXPECT_FALSE(usable("MenuButton"));
    EXPECT_FALSE(usable("Fire1"));
    button("menuAreUSureNo")->invokeClick();
    frames(1);
    EXPECT_EQ(panels(), (Panels{true, true, false, false, false}));
    EXPECT_TRUE(usable("MenuButton"));
    // Answering "no" goes back one step only; the pause that began with the menu still holds.
    EXPECT_TRUE(pause()->paused) << "still paused under the main panel";
}

TEST_F(MenuNavigation, FocusOrBackgroundPausesOnlyAPlayingGame) {
    struct Case {
        const char* name;
        std::function<void()> before;
        bool background; // the app sent to the background rather than losing the focus
        bool pauses;
    };
    const std::vector<Case> cases = {
        {"focus lost while playing", [] {}, false, true},
        {"sent to the background while playing", [] {}, true, true},
        {"after game over", [] { G::match().gameOver(); }, false, false},
        {"while the loading overlay is up", [this] { findAny("Loading")->setActive(true); }, false, false},
        {"while the pause button is locked (the rewarded offer)", [this] { button("PauseButton")->interactable = false; },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playing();
        c.before();
        auto* stick = findAny("Joystick")->getComponent<Joystick>();
        // Pushed fully to the right, as if a finger were on the stick. Its release may never be
        // reported once the app loses the focus, so the stick has to let go by itself.
        stick->inputVector = {1, 0, 0};
        if (c.background) w->notifyPause(true);
        else w->notifyFocus(false);
        frames(1);
        EXPECT_EQ(stick->inputVector.x, 0.f) << "the stick lets go in every case";
        EXPECT_EQ(pause()->paused, c.pauses);
        // The volume and the time scale must follow the pause: a focus change that does not pause
        // leaves the sound on and time running.
        EXPECT_EQ(AudioListener::volume, c.pauses ? 0.f : 1.f);
        EXPECT_EQ(Time::timeScale(), c.pauses ? 0.f : 1.f);
    }
}

TEST_F(MenuNavigation, EveryPauseVibratesOnceWhenVibrationIsOn) {
    struct Case {
        const char* vibro; // nullptr: never stored
        // The number expected for one pause. The test pauses twice, so "01" and a missing setting
        // give 2 lines in the log, and "00" gives none.
        int vibrations;
    };
    for (const Case c : {Case{"01", 1}, Case{nullptr, 1}, Case{"00", 0}}) {
        SCOPED_TRACE(c.vibro ? c.vibro : "missing");
        playing();
        if (c.vibro) PrefStore::instance().setString("Vibro", c.vibro);
        else PrefStore::instance().deleteKey("Vibro");
        Log::clearRing();
        button("PauseButton")->invokeClick(); // by the button
        // Ends the first pause, so that the loss of focus below starts a new one rather than
        // finding the game already paused.
        button("PauseButton")->invokeClick(); // resumed: no vibration
        w->notifyFocus(false);                 // by the focus
        frames(1);
        int vibrations = 0;
        for (const LogLine& l : Log::ring()) vibrations += l.text.rfind("vibrate", 0) == 0 ? 1 : 0;
        EXPECT_EQ(vibrations, 2 * c.vibrations);
    }
}

TEST_F(MenuNavigation, AfterAGameOverTheGridAndReplayUseTheLastWorld) {
    playing("3", 4);
    // Passing level 1 in world 3 opens level 2 there, which is the level chosen from the grid
    // further down.
    PrefStore::instance().setInt(G::levelKey(1, testing_game::worldOf("3")), 1);
    G::match().at.currWorld = testing_game::worldOf("0");
    G::match().lastWorld = testing_game::worldOf("3");
    menu()->MenuClicked();
    menu()->ChangeLevel();
    EXPECT_EQ(G::match().at.currWorld.text(), "3");
    EXPECT_EQ(MenuNavigate::currLevelSelected, 1);
    // The world was restored when the grid opened. The lost game's mark is set again so that the
    // choice itself has to restore it, on its own path.
    G::match().at.currWorld = testing_game::worldOf("0");
    MenuNavigate::currLevelSelected = 2;
    menu()->ChooseBtn_forPeople();
    EXPECT_EQ(G::match().at.currWorld.text(), "3") << "a grid choice replays through the same restore";
    EXPECT_EQ(G::match().at.currLevel, 2);
}

TEST_F(MenuNavigation, AGridChoiceOutsideTheGridDoesNothing) {
    playing();
    int loaded = -1;
    // Slot 36 leads to scene 1, so this loader would reveal a bad number being treated as the back
    // slot.
    w->registerScene(1, [&loaded](World&) { loaded = 1; });
    // The grid's numbers run from 1 to 36. The bad ones lie just outside both ends, with a
    // negative one added.
    for (int bad : {0, 37, -1}) {
        MenuNavigate::currLevelSelected = bad;
        menu()->ChooseBtn_forPeople();
        frames(1);
        EXPECT_EQ(loaded, -1) << bad;
        EXPECT_EQ(w->sceneIndex(), 2) << bad;
        EXPECT_EQ(G::match().at.currLevel, 1) << bad;
    }
}

TEST_F(MenuNavigation, ResumeBringsTheSoundBackOnlyWhenItIsOn) {
    struct Case {
        const char* sound; // nullptr: never stored
        float volume;
    };
    for (const Case c : {Case{"01", 1.f}, Case{nullptr, 1.f}, Case{"00", 0.f}}) {
        SCOPED_TRACE(c.sound ? c.sound : "missing");
        playing();
        if (c.sound) PrefStore::instance().setString("Sound", c.sound);
        else PrefStore::instance().deleteKey("Sound");
        w->notifyFocus(false);
        frames(1);
        // Losing the focus silences the game in all three cases, so the volume seen after the
        // pause ends is what the resume itself set.
        ASSERT_EQ(AudioListener::volume, 0.f);
        pause()->UnPause();
        // The stored setting decides: "01" and a missing entry bring the volume back to 1, while
        // "00" keeps it at 0.
        EXPECT_EQ(AudioListener::volume, c.volume);
    }
}

TEST_F(MenuNavigation, TheTallyOfAWonLevelLocksTheCornerButtons) {
    playing();
    ASSERT_TRUE(usable("PauseButton"));
    ASSERT_TRUE(usable("MenuButton"));
    // An enemy count of 0 is what ends the level as won; the tally screen is up within the 2.2
    // seconds that follow.
    G::match().aiCount = 0; // the last enemy is gone
    seconds(2.2);
    ASSERT_TRUE(up("ScreenScore"));
    EXPECT_FALSE(usable("PauseButton"));
    EXPECT_FALSE(usable("MenuButton"));
    // Pause, menu and back are tried in turn, because a pause here would stop the time that the
    // tally and the next level's start depend on.
    key(Key::P);
    key(Key::M);
    key(Key::Escape);
    EXPECT_FALSE(pause()->paused) << "no key stops the way to the next level";
    EXPECT_FALSE(up("menuUI"));
    EXPECT_FALSE(up("menuAreUSure"));
    // Long enough for the tally to finish and the next level to be set, with no further input.
    seconds(9);
    EXPECT_EQ(G::match().at.currLevel, 2) << "the next level came";
}

TEST_F(MenuNavigation, DisableMenuPauseLocksItsButtonsAndBlacksOutItsPictures) {
    playing();
    GameObject* o = w->createObject("Lock");
    // Switched off before the component is added, so that the component cannot start until its
    // buttons and pictures have been filled in.
    o->setActive(false);
    auto* lock = o->addComponent<DisableMenuPause>();
    lock->menuBtn = button("MenuButton");
    lock->pauseBtn = button("PauseButton");
    UIImage* pictures[3];
    for (int i = 0; i < 3; ++i)
        pictures[i] = createUiObject(*w, "Catrige" + std::to_string(i + 1), findAny("MenuCanvas"))->addComponent<UIImage>();
    lock->Catrige1 = pictures[0];
    lock->Catrige2 = pictures[1];
    lock->Catrige3 = pictures[2];
    frames(1);
    EXPECT_TRUE(usable("MenuButton")) << "nothing until its object starts";
    // Activation lets the component start, and the frame after it is when the locks and the
    // colours appear.
    o->setActive(true);
    frames(1);
    EXPECT_FALSE(usable("MenuButton"));
    EXPECT_FALSE(usable("PauseButton"));
    // Opaque black: the colour channels go to 0 while alpha stays at 1, so the pictures are
    // darkened rather than hidden.
    for (UIImage* p : pictures) EXPECT_EQ(p->color, (Color{0, 0, 0, 1}));
}

TEST_F(MenuNavigation, TheBigLayoutMovesEveryObjectOfItsTableAndBack) {
    playing();
    MenuNavigate* m = menu();
    ASSERT_TRUE(m->bigButtOn);
    // The scene starts in the big layout, so one toggle gives the standard positions from which
    // the table's moves are measured.
    m->bigButtons(); // start from the standard layout
    ASSERT_FALSE(m->bigButtOn);
    struct Row {
        // A pointer to one of the menu's object fields, which lets a single loop fill and check
        // them without naming each one in code.
        Ref<GameObject> MenuNavigate::*field;
        Vec3 big; // the move into the big layout
    };
    // The moves are offsets, not positions. FireButton1, for example, starts at (1000, 500) here
    // and must end at (920, 680).
    const Row rows[] = {
        {&MenuNavigate::canvas, {-70, 0, 0}},         {&MenuNavigate::mainCameraLook, {-70, 0, 0}},
        {&MenuNavigate::interfacePos, {70, 0, 0}},    {&MenuNavigate::pauseSprite, {70, 0, 0}},
        {&MenuNavigate::recordScreen, {70, 0, 0}},    {&MenuNavigate::scoreScreen, {200, 0, 0}},
        {&MenuNavigate::gameOverScreen, {30, 0, 0}},  {&MenuNavigate::gameoverSprite, {100, 0, 0}},
        {&MenuNavigate::FireButton1, {-80, 180, 0}},  {&MenuNavigate::FireButton2, {130, -315, 0}},
        {&MenuNavigate::gameStart, {-0.03f, 0, 0}},
    };
    std::vector<Vec3> at;
    int n = 0;
    for (const Row& r : rows) {
        // Each field gets a new object of its own directly under the menu's canvas, so no object
        // is carried along by another's move. The canvas field is replaced as well, so the real
        // canvas stays where it is.
        GameObject* o = createUiObject(*w, "Moved" + std::to_string(n++), findAny("MenuCanvas"));
        o->setLocalPosition({1000, 500, 0});
        (m->*r.field) = o;
        at.push_back(o->localPosition());
    }
    auto* fire = (m->FireButton1)->getComponent<RectTransform>();
    // The height of the first fire button is part of the layout too: 400 in the standard one,
    // halved to 200 in the big one and restored on the way back.
    fire->sizeDelta = {300, 400};
    m->ConsoleScreen = findAny("MenuCanvas")->addComponent<UIImage>();
    // Two different numbers, so the texture shows which layout the console picture was switched
    // to.
    m->ConsoleScreenBig = 7;
    m->ConsoleScreenStandart = 8;

    m->bigButtons();
    EXPECT_TRUE(m->bigButtOn);
    EXPECT_EQ(PrefStore::instance().getString("Buttons"), "01");
    EXPECT_EQ(m->ConsoleScreen->texture, 7);
    EXPECT_FLOAT_EQ(fire->sizeDelta.y, 200);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = (m->*rows[i].field)->localPosition();
        // The tolerance has to stay well below the smallest move in the table, the 0.03 of
        // gameStart, or a missed move would pass. It still leaves room for float rounding near
        // 1000.
        EXPECT_NEAR(p.x, at[i].x + rows[i].big.x, 1e-3);
        EXPECT_NEAR(p.y, at[i].y + rows[i].big.y, 1e-3);
    }
    m->bigButtons();
    EXPECT_FALSE(m->bigButtOn);
    EXPECT_EQ(PrefStore::instance().getString("Buttons"), "00");
    EXPECT_EQ(m->ConsoleScreen->texture, 8);
    EXPECT_FLOAT_EQ(fire->sizeDelta.y, 400);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = (m->*rows[i].field)->localPosition();
        // Measured against the starting positions, so a move whose way back differs from its way
        // out would show here.
        EXPECT_NEAR(p.x, at[i].x, 1e-3);
        EXPECT_NEAR(p.y, at[i].y, 1e-3);
    }
}

TEST_F(MenuNavigation, AFocusChangeAsTheLevelStartsLeavesItStarting) {
    // A window opened on a level gains its focus in its first frames; a pause
    // then would stop the waits that unlock the pause button, for good.
    for (bool focused : {true, false}) {
        SCOPED_TRACE(focused);
        build("1", 1);
        // A few frames in, the level is built but play has not begun, which is when a newly opened
        // window reports its focus.
        frames(5);
        w->notifyFocus(focused);
        frames(1);
        EXPECT_FALSE(pause()->paused);
        EXPECT_EQ(AudioListener::volume, 1.f);
        // Together with the frames already run this passes the two-second start, so both waits
        // should have finished: play has begun and the pause button is unlocked.
        seconds(2.0);
        EXPECT_TRUE(up("Scripts")) << "the level began";
        EXPECT_TRUE(usable("PauseButton"));
        // The same event is sent again once play has begun and now pauses. The loop covers both
        // values, so gaining the focus pauses a running level just as losing it does.
        w->notifyFocus(focused);
        frames(1);
        EXPECT_TRUE(pause()->paused) << "in play the focus rule holds";
    }
}

TEST_F(MenuNavigation, ThePauseSoundPlaysThroughThePauseUnlessTheSoundIsOff) {
    struct Case {
        float volume;
        bool plays;
    };
    for (const Case c : {Case{1.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE(c.volume);
        playing();
        // Sets the listener's volume directly rather than the stored setting, so the choice
        // whether to play the sound is tested against the volume in force.
        AudioListener::volume = c.volume;
        pause()->PauseMethod();
        frames(1);
        EXPECT_TRUE(AudioListener::pause) << "everything else is paused";
        EXPECT_EQ(pause()->soundPause->isPlaying(), c.plays);
        // A source with this flag keeps sounding while the listener is paused; without it the
        // pause would silence its own sound.
        EXPECT_TRUE(pause()->soundPause->ignoreListenerPause);
        // Ends the pause so that the next case begins from a running game.
        pause()->UnPause();
    }
}

TEST_F(MenuNavigation, NoLoadingTextOverTheTallyUntilTheOverlayCoversIt) {
    playing();
    G::match().aiCount = 0; // the last enemy is gone
    seconds(2.2);
    ASSERT_TRUE(up("ScreenScore"));
    // Steps of a quarter second, 40 at the most, give the overlay up to 10 seconds to appear. The
    // loop ends as soon as it does, and the assert after it fails if it has not.
    for (int step = 0; step < 40 && !up("Loading"); ++step) {
        EXPECT_FALSE(up("LoadingText")) << "no loading words while the tally counts";
        seconds(0.25);
    }
    ASSERT_TRUE(up("Loading"));
    // Once the overlay is up its text must already be the localised word, not the dots that the
    // next check rules out.
    EXPECT_EQ(label("LoadingText"), Localisation::GetString("Loading"));
    EXPECT_NE(label("LoadingText"), "...");
    // Full alpha is needed because the tally is still beneath the overlay and would show through a
    // lower one.
    EXPECT_EQ(findAny("Loading")->getComponent<UIImage>()->color.a, 1.f) << "the overlay hides the tally whole";
}
