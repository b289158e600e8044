// The controls panel from the in-game menu: reached by every device, a box
// chosen waits for a key or button, a clash is refused and named, Escape and
// Back cancel or close without reaching the menu beneath, reset brings the
// defaults back, and every change is in the store.
#include <functional>

#include "MenuFixture.h"
#include "engine/input/Bindings.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/UiDump.h"
#include "game/localisation/Localisation.h"
#include "game/menu/ControlsPanel.h"

using namespace engine;
using namespace game;
using namespace testing_game;

namespace {

// Drives the controls panel with made-up pointer, key and pad input and checks what it shows and
// what it keeps. A test opens the panel with openPanel(), chooses a box, and answers with raw(),
// which gives the panel a key or button by its platform name. Results are read back from the box
// labels, the message line, the Bindings singleton and its text in PrefStore. The bindings outlive
// a single test, so the fixture puts them back to the defaults before and after.
class ControlsPanelTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Bindings::instance().resetToDefaults();
        Localisation::reset();
    }
    // The defaults go back before the base class takes its part down, so a key bound here does not
    // turn up in another fixture's tests.
    void TearDown() override {
        Bindings::instance().resetToDefaults();
        MenuTest::TearDown();
    }
    // Looks the panel up afresh on each call and checks nothing, so the scene that holds
    // ControlsPanel must be built first.
    ControlsPanel* panel() { return findAny("ControlsPanel")->getComponent<ControlsPanel>(); }
    // Box labels are found by a composed name: Fire in column 0 gives "ControlsFire0Text". Columns
    // 0 and 1 hold keys, column 2 the pad button.
    std::string cell(Action a, int column) {
        return label((std::string("Controls") + Bindings::actionName(a) + std::to_string(column) + "Text").c_str());
    }
    std::string message() { return label("ControlsMessage"); }
    // The in-game menu's controls panel, opened by its button.
    void openPanel() {
        // The path is the player's own: a running level, the menu button, then the controls
        // button. The asserts leave a function by a plain return, which is why this helper returns
        // void.
        playing();
        button("MenuButton")->invokeClick();
        frames(1);
        button("ControlsButton")->invokeClick();
        frames(1);
        ASSERT_TRUE(up("ControlsPanel"));
        // The main panel must be hidden while the controls are up, which lets the tests below take
        // its return as the sign that the controls panel closed.
        ASSERT_FALSE(up("menuUI"));
    }
    // A physical key going down for one frame, as the platform reports it.
    void raw(bool pad, const std::string& name, std::function<void()> alsoThisFrame = {}) {
        Input::beginFrame();
        Input::rawPress(pad, name);
        // Runs after the raw press and before the frame, so the panel sees the platform name and
        // the game key together, as with Space and M below.
        if (alsoThisFrame) alsoThisFrame();
        frames(1);
        Input::beginFrame();
    }
    // Presses and lets go at the centre of the named object within a single frame. The event's
    // default phase serves as the press; the same event is then sent again as Up.
    void pointerPress(const char* name) {
        GameObject* o = findAny(name);
        const Vec2 c = screenCentre(o);
        PointerEvent p;
        p.screen = c;
        Input::pointerEvent(p);
        p.phase = PointerEvent::Phase::Up;
        Input::pointerEvent(p);
        frames(1);
    }
};

} // namespace

TEST_F(ControlsPanelTest, EveryDeviceChoosesABoxAndTheNextPressAnswers) {
    struct Case {
        const char* what;
        std::function<void()> choose; // leaves the panel waiting for Fire's first key
    };
    const Case cases[] = {
        {"the mouse or a finger", [this] { pointerPress("ControlsFire0"); }},
        // The panel opens on its first row, Up's: Fire's is four rows down.
        {"Return on the focused box",
         [this] {
             for (int i = 0; i < 4; ++i) key(Key::Down);
             key(Key::Return);
         }},
        {"the pad's south button",
         [this] {
             for (int i = 0; i < 4; ++i) pad(PadButton::DPadDown);
             pad(PadButton::South);
         }},
        {"the fire key itself: its own press is no answer",
         [this] {
             for (int i = 0; i < 4; ++i) key(Key::Down);
             // Space both chooses the box, as the game key, and arrives as a raw name in the same
             // frame. If the panel took that raw name as its answer, the wait would be over at
             // once and waiting() would be false.
             raw(false, "Space", [] { Input::keyEvent(Key::Space, true); });
             // The helper sends no release for the game key, so the case lets Space go itself.
             Input::keyEvent(Key::Space, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPanel();
        c.choose();
        ASSERT_TRUE(panel()->waiting());
        // The dots replace the old key's name for as long as the box waits.
        EXPECT_EQ(cell(Action::Fire, 0), "...");
        EXPECT_EQ(message(), "Press a key for Fire (Escape cancels)");
        raw(false, "J");
        EXPECT_FALSE(panel()->waiting());
        EXPECT_EQ(cell(Action::Fire, 0), "J");
        EXPECT_EQ(Bindings::instance().key(Action::Fire, 0), "J");
        // The quotes belong to the search text, so a J inside some longer word would not satisfy
        // it.
        EXPECT_NE(PrefStore::instance().getString(Bindings::kPrefKey).find("\"J\""), std::string::npos)
            << "in the store at once";
        // Puts Fire's first key back. Otherwise the next case would start with J already in the
        // box, and its answer would prove nothing.
        Bindings::instance().resetToDefaults();
    }
}

TEST_F(ControlsPanelTest, AClashOrAKeptKeyIsRefusedAndNamed) {
    // The box name carries the action and the column, so "ControlsFire2" is Fire's pad button. The
    // pad flag says which device the raw name comes from, and the last field is the exact message
    // expected.
    struct Case {
        const char* what;
        const char* box;
        bool pad;
        const char* press;
        const char* said;
    };
    // There are two kinds of refusal: "already used for" names the action holding the key, even
    // when that is the box's own action, and "kept for" names a fixed use no action may take. The
    // message shows a readable name rather than the raw one: "dpleft" is reported as a d-pad
    // arrow.
    const Case cases[] = {
        {"Up's second key offered to Fire", "ControlsFire0", false, "W", "W is already used for Up"},
        {"the menu key offered to Fire, which presses no menu button", "ControlsFire1", false, "M",
         "M is already used for Menu"},
        {"Up's own other key", "ControlsUp0", false, "W", "W is already used for Up"},
        {"the confirm key", "ControlsPause1", false, "Return", "Return is kept for confirming in the menus"},
        {"the fullscreen key", "ControlsMenu1", false, "F11", "F11 is kept for fullscreen"},
        {"the pause button offered to fire", "ControlsFire2", true, "start", "Start is already used for Pause"},
        {"the d-pad offered to menu", "ControlsMenu2", true, "dpleft", "D-pad \u2190 is already used for Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPanel();
        // The whole map as text, so a change to some other action's box would show as well as one
        // to the box chosen.
        const std::string before = Bindings::instance().toText();
        pointerPress(c.box);
        ASSERT_TRUE(panel()->waiting());
        // A key the menu would take (M) comes with its game key, as the platform sends it.
        raw(c.pad, c.press, [&] {
            if (std::string(c.press) == "M") Input::keyEvent(Key::M, true);
        });
        Input::keyEvent(Key::M, false);
        EXPECT_EQ(message(), c.said);
        EXPECT_EQ(Bindings::instance().toText(), before) << "nothing changed";
        EXPECT_TRUE(up("ControlsPanel")) << "the menu beneath took no key";
        EXPECT_FALSE(up("menuUI"));
        // A refusal writes nothing at all: the store has no entry, not even a copy of the
        // unchanged map.
        EXPECT_FALSE(PrefStore::instance().hasKey(Bindings::kPrefKey));
    }
}

TEST_F(ControlsPanelTest, EscapeAndBackCancelTheWaitThenCloseThePanel) {
    struct Case {
        const char* what;
        // Called twice in each case: the first call ends the wait, the second closes the panel.
        std::function<void()> back;
    };
    const Case cases[] = {
        {"Escape", [this] { key(Key::Escape); }},
        {"the Android back key", [this] { key(Key::Back); }},
        {"the pad's back button", [this] {
             // The pad's button arrives both as a pad event and as the Back key in one frame. The
             // two must count as one step back: if they counted separately, the first call would
             // end the wait and close the panel too.
             Input::beginFrame();
             Input::padEvent(PadButton::Back, true);
             Input::keyEvent(Key::Back, true);
             frames(1);
             Input::beginFrame();
             Input::padEvent(PadButton::Back, false);
             Input::keyEvent(Key::Back, false);
             frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPanel();
        // Column 2 waits for a pad button, and the keyboard's Escape must still cancel it.
        pointerPress("ControlsDown2");
        ASSERT_TRUE(panel()->waiting());
        c.back();
        EXPECT_FALSE(panel()->waiting());
        EXPECT_EQ(cell(Action::Down, 2), "D-pad \u2193") << "the wait is over and nothing changed";
        EXPECT_TRUE(up("ControlsPanel"));
        c.back();
        // Leaves several frames for a back press that slipped through to reach the menu, where it
        // would bring up the exit confirmation.
        frames(5);
        EXPECT_FALSE(up("ControlsPanel"));
        EXPECT_TRUE(up("menuUI")) << "the menu comes back";
        EXPECT_FALSE(up("menuAreUSure")) << "the back press was the panel's, not the menu's";
    }
}

TEST_F(ControlsPanelTest, ResetBringsTheDefaultsBackAndTheStoreForgetsTheMap) {
    openPanel();
    pointerPress("ControlsLeft1");
    raw(false, "Left Shift");
    pointerPress("ControlsFire2");
    raw(true, "rightshoulder");
    EXPECT_EQ(cell(Action::Left, 1), "Left Shift");
    EXPECT_EQ(cell(Action::Fire, 2), "RB");
    EXPECT_TRUE(PrefStore::instance().hasKey(Bindings::kPrefKey));
    pointerPress("ControlsReset");
    EXPECT_EQ(cell(Action::Left, 1), "A");
    // Both labels read "A" but differ in meaning: the letter key for Left in column 1, the pad's A
    // button for Fire in column 2.
    EXPECT_EQ(cell(Action::Fire, 2), "A");
    EXPECT_EQ(message(), "Defaults restored");
    EXPECT_TRUE(Bindings::instance().isDefault());
    // Default bindings are stored as no entry, not as a written-out copy of the defaults.
    EXPECT_FALSE(PrefStore::instance().hasKey(Bindings::kPrefKey));
    pointerPress("ControlsClose");
    EXPECT_FALSE(up("ControlsPanel"));
    EXPECT_TRUE(up("menuUI"));
}

TEST_F(ControlsPanelTest, ThePadMovesTheFocusOverTheBoxes) {
    openPanel();
    auto* nav = findAny("ControlsBox")->getComponent<FocusNavigation>();
    auto focused = [nav] { return nav->focused() ? nav->focused()->gameObject()->name() : "none"; };
    EXPECT_EQ(focused(), "ControlsUp0") << "the panel opens on its first row";
    // Four steps down lead from Up's row to Fire's. The move right and the next step down show
    // that the column is kept from row to row: Fire1 leads to Pause1.
    for (int i = 0; i < 4; ++i) pad(PadButton::DPadDown);
    EXPECT_EQ(focused(), "ControlsFire0");
    pad(PadButton::DPadRight);
    EXPECT_EQ(focused(), "ControlsFire1");
    pad(PadButton::DPadDown);
    EXPECT_EQ(focused(), "ControlsPause1");
    pad(PadButton::South);
    ASSERT_TRUE(panel()->waiting());
    // While it waits the d-pad is an answer, not a move.
    pad(PadButton::DPadUp);
    EXPECT_EQ(focused(), "ControlsPause1");
    // The box is still waiting after the d-pad press, since this key is accepted as its answer.
    raw(false, "Right Ctrl");
    EXPECT_EQ(cell(Action::Pause, 1), "Right Ctrl");
    // Closed and opened again, it is back on its first row, the frame on it.
    key(Key::Escape);
    frames(2);
    ASSERT_FALSE(up("ControlsPanel"));
    button("ControlsButton")->invokeClick();
    frames(1);
    EXPECT_EQ(focused(), "ControlsUp0");
    // A single frame object marks the focus by becoming a child of the focused box, so its parent
    // tells where it is.
    EXPECT_EQ(findAny("ControlsBoxFocus")->parent()->name(), "ControlsUp0");
    EXPECT_TRUE(up("ControlsBoxFocus"));
}
