// The level grid: the cursor's moves over passed and open levels, the slots'
// looks, and the game scene that opens on it when no level is chosen.
#include "MenuFixture.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/ButtonEnabler.h"
#include "game/menu/LevelGridSelector.h"
#include "game/menu/LockedLevel.h"
#include "engine/audio/Audio.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/FocusNavigation.h"
#include "tests/game/WorldText.h"
#include <algorithm>
#include <functional>

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {

// Tests the level grid: 36 slots in rows of seven, of which 1 to 35 are levels and 36 leads back
// to the worlds. Level 1 is open from the start, and a later one opens when the level before it is
// passed in the same world. Progress is read from PrefStore under G::levelKey, and the cursor is
// the static MenuNavigate::currLevelSelected. Tests therefore set the store first, build the scene
// or the selector next, and read the cursor and the slots' looks afterwards.
class LevelGrid : public MenuTest {
protected:
    // Marks the listed levels as passed by storing 1 under their keys in the given world. Passing
    // n opens n + 1, so {1, 2} leaves slots 1 to 3 open and 4 locked.
    void passLevels(std::initializer_list<int> levels, const std::string& world = "1") {
        for (int n : levels) PrefStore::instance().setInt(G::levelKey(n, testing_game::worldOf(world)), 1);
    }
    // Passes an unbroken run from level 1. With last at 0 the loop stores nothing, leaving only
    // level 1 open.
    void passUpTo(int last, const std::string& world = "1") {
        for (int n = 1; n <= last; ++n) PrefStore::instance().setInt(G::levelKey(n, testing_game::worldOf(world)), 1);
    }
};

} // namespace

TEST_F(LevelGrid, TheCursorMovesOverPlayableSlotsOnly) {
    G::match().at.currWorld = testing_game::worldOf("1");
    enum Dir { L, R, U, D };
    struct Case {
        const char* name;
        int passedUpTo; // levels 1..n passed
        int from;
        Dir dir;
        int to;
    };
    // The rows come in pairs around the edge of the rule: a level is entered when the one before
    // it is passed. Going left from 36 reaches 35 with 34 passed and stays put with 33; going down
    // from 3 means 3 + 7 = 10, which needs 9. Moves to level 1 and from the first or last row to
    // the back slot need no progress, but going right from 35 to 36 needs 35 passed.
    const Case cases[] = {
        {"left from 1 wraps to the back slot", 0, 1, L, 36},
        {"left from 2 to 1", 0, 2, L, 1},
        {"left from 36 to 35 needs 34 passed", 34, 36, L, 35},
        {"left from 36 stays when 34 is not passed", 33, 36, L, 36},
        {"right from 36 wraps to 1", 0, 36, R, 1},
        {"right needs the level itself passed", 4, 5, R, 5},
        {"right from 4 once 4 is passed", 4, 4, R, 5},
        {"right from 35 to 36 needs 35 passed", 35, 35, R, 36},
        {"right from 35 stays otherwise", 34, 35, R, 35},
        {"up from the first row to the back slot", 0, 5, U, 36},
        {"up from 8 to 1", 0, 8, U, 1},
        {"up from 9 to 2 when 2 is open", 1, 9, U, 2},
        {"up from 36 to 29 when 29 is open", 28, 36, U, 29},
        {"up from 36 stays when 29 is locked", 27, 36, U, 36},
        {"down from the last row to the back slot", 0, 30, D, 36},
        {"down from 36 to 1", 0, 36, D, 1},
        {"down from 3 to 10 when 10 is open", 9, 3, D, 10},
        {"down from 3 stays when 10 is locked", 8, 3, D, 3},
    };
    // The selector sits on no game object here: its moves work from the static cursor, the current
    // world and the store.
    LevelGridSelector grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress must not carry over between rows. With 34 levels still passed from the row
        // before, the row that passes 33 would find 35 open.
        PrefStore::instance().deleteAll();
        passUpTo(c.passedUpTo);
        MenuNavigate::currLevelSelected = c.from;
        switch (c.dir) {
        case L: grid.leftBtn_Clicked(); break;
        case R: grid.rightBtn_Clicked(); break;
        case U: grid.upBtn_Clicked(); break;
        case D: grid.downBtn_Clicked(); break;
        }
        EXPECT_EQ(MenuNavigate::currLevelSelected, c.to);
    }
}

TEST_F(LevelGrid, TheWorldOpenedIsTheOneTheCarouselOffersNext) {
    struct Case {
        const char* what;
        const char* world;
        bool chosen; // a level rather than the grid
        int kept;
    };
    const Case cases[] = {
        {"a world's grid", "4", false, 4},
        {"a level of another world", "2", true, 2},
        {"after a lost game (world \"0\") the last one stays", "0", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, so the lost game's row shows that world "0" does not replace the
        // 2 kept here, while the first row shows that 4 does.
        G::match().lastWorld = testing_game::worldOf("2");
        build(c.world, 1, c.chosen);
        frames(2);
        EXPECT_EQ(PrefStore::instance().getInt("LastWorld"), c.kept);
    }
}

TEST_F(LevelGrid, NoLevelChosenOpensTheGridAtOnce) {
    // In world 2 the open slots are 1 to 3. World 1 has level 3 passed, so if the worlds were
    // mixed up, slot 4 would be open too.
    passLevels({1, 2}, "2");
    passLevels({3}, "1"); // another world's progress does not count
    build("2", 5, false);
    frames(2); // the grid comes up in the first frame, its slots start in the next
    EXPECT_TRUE(up("menuChangeLevel"));
    EXPECT_TRUE(up("menuBackground"));
    EXPECT_TRUE(up("ButtonsForPeople"));
    EXPECT_FALSE(up("StartLevel"));
    EXPECT_TRUE(usable("MenuButton"));
    EXPECT_FALSE(usable("PauseButton"));
    EXPECT_FALSE(usable("Fire1"));
    EXPECT_FALSE(usable("Fire2"));
    // The cursor starts at the first slot although the match was built at level 5.
    EXPECT_EQ(MenuNavigate::currLevelSelected, 1);
    // Slots 1..3 are open (2 and 3 follow passed levels), 4 is locked.
    for (int n : {2, 3}) {
        GameObject* slot = findAny(std::to_string(n));
        // An open slot shows in three places: its button can be pressed, the enabler's "enabled"
        // picture is on, and so is its third child. The locked slot below has the opposite in all
        // three.
        EXPECT_TRUE(slot->getComponent<Button>()->interactable) << n;
        EXPECT_TRUE(slot->getComponent<ButtonEnabler>()->enabled->activeSelf()) << n;
        EXPECT_TRUE(slot->child(2)->activeSelf()) << n;
    }
    GameObject* locked = findAny("4");
    EXPECT_FALSE(locked->getComponent<Button>()->interactable);
    EXPECT_TRUE(locked->getComponent<ButtonEnabler>()->disabled->activeSelf());
    EXPECT_FALSE(locked->getComponent<ButtonEnabler>()->enabled->activeSelf());
    EXPECT_FALSE(locked->child(2)->activeSelf());
    // The label under the cursor is red, the others white.
    auto colour = [&](int n) { return findAny(std::to_string(n))->child(ButtonEnabler::labelPart(n))->getComponent<UIText>()->color; };
    EXPECT_EQ(colour(1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(colour(2), Color::white());
    // So is the frame round it, for a player on keys or a pad.
    auto framed = [&](int n) { return findAny(std::to_string(n))->child(findAny(std::to_string(n))->childCount() - 1)->activeSelf(); };
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(2));
    // Moved directly, without a key, to show that the colours and frames follow the static cursor
    // from frame to frame.
    MenuNavigate::currLevelSelected = 36;
    frames(1);
    EXPECT_EQ(colour(36), (Color{1, 0, 0, 1}));
    EXPECT_EQ(colour(1), Color::white());
    EXPECT_TRUE(framed(36));
    EXPECT_FALSE(framed(1));
    seconds(1.5);
    EXPECT_FALSE(up("Scripts")) << "no gameplay on the grid";
    EXPECT_TRUE(usable("PauseButton")) << "the map build unlocks the pause button after a second";
}

TEST_F(LevelGrid, ChoosingASlotPlaysThatLevel) {
    passLevels({1});
    build("1", 9, false);
    frames(2);
    key(Key::Right); // the keyboard drives the grid's cursor
    EXPECT_EQ(MenuNavigate::currLevelSelected, 2);
    // A Ref reads false once its object is destroyed, so it can tell a scene loaded again from one
    // merely changed: the new scene has a MenuNavigate of its own.
    Ref<GameObject> old(findAny("MenuNavigate"));
    key(Key::Return);
    EXPECT_FALSE(old) << "scene 2 was loaded again";
    EXPECT_EQ(G::match().at.currLevel, 2);
    EXPECT_TRUE(G::match().LevelSelected);
    frames(1);
    EXPECT_TRUE(up("StartLevel"));
    EXPECT_FALSE(up("menuChangeLevel"));
}

TEST_F(LevelGrid, ASlotPlaysByTouchAndTheBackSlotLeavesForTheWorlds) {
    passLevels({1, 2});
    build("1", 1, false);
    frames(2);
    int loaded = -1;
    // Replaces scene 1 with a loader that only notes that it ran, so leaving for the worlds can be
    // seen without building that scene.
    w->registerScene(1, [&loaded](World&) { loaded = 1; });
    button("3")->invokeClick();
    frames(1);
    EXPECT_EQ(G::match().at.currLevel, 3);
    EXPECT_TRUE(G::match().LevelSelected);
    EXPECT_EQ(w->sceneIndex(), 2);
    // With no level chosen, scene 2 opens on the grid again instead of starting level 3.
    G::match().LevelSelected = false;
    w->loadSceneNow(2);
    frames(1);
    // A cursor far from the start shows that leaving by the back slot puts it back to 1.
    MenuNavigate::currLevelSelected = 12;
    button("36")->invokeClick();
    frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(MenuNavigate::currLevelSelected, 1);
}

TEST_F(LevelGrid, ALockedLevelAnswersAPressAndTheCursorStays) {
    struct Case {
        const char* what;
        std::function<void()> press;
        int from; // the cursor
        const char* locked;
    };
    // Returns a press to be run later. The slot is looked up inside the inner function, because
    // the table is filled before build() makes this pass's slots.
    auto tap = [this](const char* name) {
        return [this, name] {
            PointerEvent p;
            p.screen = screenCentre(findAny(name));
            Input::pointerEvent(p);
            frames(1);
            p.phase = PointerEvent::Phase::Up;
            Input::pointerEvent(p);
            frames(1);
        };
    };
    // With levels 1 and 2 passed, 3 is the last one open. From 3 the right key aims at 4, from 2
    // the pad's down aims at 2 + 7 = 9, and from 36 the left arrow aims at 35, all of them locked.
    const Case cases[] = {
        {"a tap on the locked slot", tap("4"), 1, "4"},
        {"the right key towards it", [this] { key(Key::Right); }, 3, "4"},
        {"the pad down towards it", [this] { pad(PadButton::DPadDown); }, 2, "9"},
        {"the grid's own left arrow, from the back slot", tap("leftBtn"), 36, "35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passLevels({1, 2});
        build("1", 1, false);
        frames(2);
        MenuNavigate::currLevelSelected = c.from;
        auto* answer = findAny("menuChangeLevel")->getComponent<LockedLevel>();
        ASSERT_NE(answer, nullptr);
        GameObject* slot = findAny(c.locked);
        // Taken before the press, while the slot is at rest, so that both the shake and the return
        // can be measured against it.
        const Vec2 home = slot->getComponent<RectTransform>()->anchoredPosition();
        c.press();
        EXPECT_EQ(MenuNavigate::currLevelSelected, c.from) << "the cursor stays";
        // The slot that shakes is the refused target, not the one under the cursor.
        EXPECT_EQ(answer->shaking(), slot);
        EXPECT_TRUE(answer->knock->isPlaying());
        frames(1);
        EXPECT_NE(slot->getComponent<RectTransform>()->anchoredPosition().x, home.x) << "it shakes";
        // The extra tenth of a second carries the clock past the end of the shake. The position is
        // compared exactly, so no remainder of the swing may be left.
        seconds(LockedLevel::kShakeSeconds + 0.1);
        EXPECT_EQ(slot->getComponent<RectTransform>()->anchoredPosition().x, home.x) << "and settles where it was";
        EXPECT_EQ(answer->shaking(), nullptr);
    }
    // An open level and a move the cursor makes are no refusals.
    MenuNavigate::currLevelSelected = 1;
    key(Key::Right);
    EXPECT_EQ(MenuNavigate::currLevelSelected, 2);
    EXPECT_EQ(findAny("menuChangeLevel")->getComponent<LockedLevel>()->shaking(), nullptr);
}

TEST_F(LevelGrid, TheCursorFrameShowsOnlyWhileTheGridHasTheKeys) {
    build("1", 1, false);
    frames(2);
    // The cursor's frame is the slot's last child, which the name check below confirms before the
    // frame is used.
    GameObject* frame = findAny("1")->children().back();
    ASSERT_EQ(frame->name(), "Cursor");
    EXPECT_TRUE(frame->activeInHierarchy());
    key(Key::Escape); // the exit confirmation over the grid has the keys and its own frame
    ASSERT_TRUE(up("menuAreUSure"));
    EXPECT_TRUE(up("menuAreUSureFocus"));
    // Asks for visibility through the parents as well, since the frame can be hidden by itself or
    // by something above it.
    EXPECT_FALSE(frame->activeInHierarchy());
}

TEST_F(LevelGrid, TheBackKeyOnTheGridShowsItsConfirmationAboveIt) {
    build("1", 1, false);
    frames(2);
    key(Key::Escape);
    ASSERT_TRUE(up("menuAreUSure"));
    ASSERT_TRUE(up("menuChangeLevel")) << "the grid stays as it is";
    // Drawn later is drawn above: the confirmation, and the main panel that
    // "no" brings back, come after the grid on the menu's canvas.
    const auto& layers = findAny("MenuCanvas")->children();
    // Gives an object's index among the canvas's children, which is also its drawing order.
    auto place = [&](const char* name) {
        return std::find(layers.begin(), layers.end(), findAny(name)) - layers.begin();
    };
    EXPECT_GT(place("menuAreUSure"), place("menuChangeLevel"));
    EXPECT_GT(place("menuAreUSure"), place("ButtonsForPeople"));
    EXPECT_GT(place("menuUI"), place("menuChangeLevel"));
    EXPECT_EQ(FocusNavigation::top()->gameObject()->name(), "menuAreUSure") << "its keys are the confirmation's";
    // Return presses the focused answer, which is "no", and that leads to the main panel even
    // though Escape was pressed on the grid.
    key(Key::Return); // no
    EXPECT_TRUE(up("menuUI"));
    EXPECT_FALSE(up("menuAreUSure"));
}
