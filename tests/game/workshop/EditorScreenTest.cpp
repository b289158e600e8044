// The level editor's screen driven as a player drives it: the mouse, a finger,
// the keys and the pad on the real scene, at every screen shape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Dump.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/frontend/InitializeMenu.h"
#include "game/localisation/Localisation.h"
#include "game/map/CellCode.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"
#include "engine/prefs/PrefStore.h"
#include "game/workshop/EditorChoosers.h"
#include "game/workshop/EditorField.h"
#include "game/workshop/EditorScreen.h"
#include "game/editor/EditorLevel.h"
#include "game/editor/Layout.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::PointerEvent;
using game::EditorScreen;
using game::editor::Cell;
using game::editor::Tool;
namespace cell = game::cell;

class EditorTest : public ::testing::Test {
public:
    std::unique_ptr<engine::World> w;
    std::filesystem::path prefsDir;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(engine::sdl::initCore(err)) << err;
        engine::Assets::setReader(std::make_shared<engine::FolderAssetReader>(STEEL_SOURCE_ASSETS));
        engine::Assets::setDecoder(engine::sdl::makeImageDecoder());
        engine::Log::clearRing();
        Input::clearAll();
        static int runs = 0;
        prefsDir = std::filesystem::path(::testing::TempDir()) / ("editor_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
        std::filesystem::remove_all(prefsDir);
        engine::PrefStore::instance().open(prefsDir);
        game::GameLevelProgress::resetToProcessStart();
        game::LevelScope::resetProcess();
    }
    void TearDown() override {
        w.reset();
        Input::clearAll();
        game::InitializeMenu::Aspect = 0;
    }
    void open(int width = 1920, int height = 1080, int scene = 3) {
        w.reset(); // one world at a time
        Input::clearAll();
        w = std::make_unique<engine::World>();
        game::registerContent(*w);
        auto& rs = w->system<engine::RenderSystem>();
        rs.setScreenSize(width, height);
        game::InitializeMenu::Aspect = rs.gameArea().w / rs.gameArea().h; // as the runner's screen gives it
        w->loadSceneNow(scene);
        frames(2);
    }
    // A frame's key and button edges are its own, as the runner makes them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w->runFrame(0.02);
            Input::beginFrame();
        }
    }
    EditorScreen& ed() { return *w->findObjectOfType<EditorScreen>(); }
    int32_t at(int r, int c) { return ed().document().level().grid()(r, c); }
    const game::Grid& cells() { return ed().document().level().grid(); }

    engine::Vec2 screenOf(int r, int c) {
        const engine::Camera* cam = w->findObjectOfType<engine::Camera>();
        engine::Vec2 s;
        EXPECT_TRUE(w->system<engine::RenderSystem>().worldToScreen(*cam, {c * 32.f + 16, r * 32.f + 16, 0}, s));
        return s;
    }
    void pointer(PointerEvent::Phase phase, int r, int c, bool right = false, int id = 0) {
        PointerEvent p;
        p.phase = phase;
        p.screen = screenOf(r, c);
        p.secondary = right;
        p.pointerId = id;
        Input::pointerEvent(p);
        frames(1);
    }
    void key(Key k) {
        Input::keyEvent(k, true);
        frames(1);
        Input::keyEvent(k, false);
        frames(1);
    }
    void pad(PadButton b) {
        Input::padEvent(b, true);
        frames(1);
        Input::padEvent(b, false);
        frames(1);
    }
    // A tap on the named object's centre, as a finger makes it.
    void press(const std::string& name) {
        engine::GameObject* o = nullptr;
        for (engine::GameObject* g : w->allObjects())
            if (g->name() == name && g->activeInHierarchy()) o = g;
        ASSERT_NE(o, nullptr) << name;
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        PointerEvent p;
        p.pointerId = 5;
        p.screen = {r.x + r.w / 2, r.y + r.h / 2};
        Input::pointerEvent(p);
        frames(1);
        p.phase = PointerEvent::Phase::Up;
        Input::pointerEvent(p);
        frames(1);
    }
    void stick(float x, float y) {
        Input::padStick(x, y);
        frames(1);
        Input::padStick(0, 0);
        frames(1);
    }
};

// Each way in paints the same cells with the chosen material, and a stroke is
// one undo step however many cells it crossed.
TEST_F(EditorTest, EveryInputPaintsAndAStrokeIsOneStep) {
    using P = PointerEvent::Phase;
    struct Case {
        const char* what;
        std::function<void(EditorTest&)> act;
        std::vector<std::pair<int, int>> painted;
        int32_t code;
        size_t steps = 1; // undo steps: one per stroke or press
    };
    const Case cases[] = {
        {"a click", [](EditorTest& t) { t.pointer(P::Down, 10, 4); t.pointer(P::Up, 10, 4); }, {{10, 4}}, cell::kBrick},
        {"a fast drag leaves no gap between its events",
         [](EditorTest& t) { t.pointer(P::Down, 10, 3); t.pointer(P::Drag, 10, 9); t.pointer(P::Up, 10, 9); },
         {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}}, cell::kBrick},
        {"a finger's tap and drag",
         [](EditorTest& t) { t.pointer(P::Down, 5, 5, false, 1); t.pointer(P::Drag, 6, 5, false, 1); t.pointer(P::Up, 6, 5, false, 1); },
         {{5, 5}, {6, 5}}, cell::kBrick},
        {"keys: 3 for steel, the arrows, Space and Return",
         [](EditorTest& t) { t.key(Key::Num3); t.key(Key::Space); t.key(Key::Right); t.key(Key::Up); t.key(Key::Return); },
         {{13, 13}, {14, 14}}, cell::kSteel, 2},
        {"pad: the shoulder to steel, the stick and the d-pad, South",
         [](EditorTest& t) { t.pad(PadButton::RightShoulder); t.stick(-1, 0); t.pad(PadButton::South);
                             t.pad(PadButton::DPadDown); t.pad(PadButton::South); },
         {{13, 12}, {12, 12}}, cell::kSteel, 2},
        {"the wheel down to woods", [](EditorTest& t) { Input::wheelEvent(-2); t.frames(1); t.key(Key::Return); },
         {{13, 13}}, cell::kWoods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        const game::Grid before = cells();
        c.act(*this);
        game::Grid want = before;
        for (auto [r, col] : c.painted) want(r, col) = c.code;
        EXPECT_EQ(cells(), want);
        EXPECT_EQ(ed().document().undoDepth(), c.steps);
        EXPECT_TRUE(ed().document().unsaved());
        // What is painted shows on the field as the game places it.
        auto* f = w->findObjectOfType<game::EditorField>();
        for (auto [r, col] : c.painted) EXPECT_EQ(f->shownCode(r, col), c.code);
    }
}

// Undo and redo by Ctrl+Z / Ctrl+Y, the pad's North and the buttons; the right
// button erases; a finger held still picks the material under it and paints
// nothing; undoing back to the opened field clears the unsaved flag.
TEST_F(EditorTest, UndoRedoEraseAndPick) {
    using P = PointerEvent::Phase;
    open();
    pointer(P::Down, 8, 8);
    pointer(P::Up, 8, 8);
    key(Key::Num5); // water
    pointer(P::Down, 8, 9);
    pointer(P::Up, 8, 9);
    EXPECT_EQ(at(8, 9), cell::kWater);
    pointer(P::Down, 8, 8, true);
    pointer(P::Up, 8, 8, true);
    EXPECT_EQ(at(8, 8), cell::kFree) << "the right button erases";
    EXPECT_EQ(ed().document().undoDepth(), 3u);

    Input::keyEvent(Key::Ctrl, true);
    key(Key::Z);
    Input::keyEvent(Key::Ctrl, false);
    EXPECT_EQ(at(8, 8), cell::kBrick);
    key(Key::Z); // Z alone is no undo
    EXPECT_EQ(ed().document().undoDepth(), 2u);
    pad(PadButton::North);
    EXPECT_EQ(at(8, 9), cell::kFree);
    Input::keyEvent(Key::Ctrl, true);
    key(Key::Y);
    Input::keyEvent(Key::Ctrl, false);
    EXPECT_EQ(at(8, 9), cell::kWater);
    ed().Undo();
    ed().Undo();
    EXPECT_EQ(at(8, 8), cell::kFree);
    EXPECT_FALSE(ed().document().unsaved()) << "back where it was opened";

    // A finger held on the water: the water is chosen, the cell stays water.
    key(Key::Num2);
    ed().Redo();
    ed().Redo();
    const size_t depth = ed().document().undoDepth();
    pointer(P::Down, 8, 9, false, 1);
    frames(static_cast<int>(EditorScreen::kLongPress / 0.02) + 2);
    pointer(P::Up, 8, 9, false, 1);
    EXPECT_EQ(static_cast<int>(ed().document().material()), 4) << "water";
    EXPECT_EQ(at(8, 9), cell::kWater);
    EXPECT_EQ(ed().document().undoDepth(), depth);
    // The mouse held as long is no pick.
    key(Key::Num2);
    pointer(P::Down, 8, 9);
    frames(static_cast<int>(EditorScreen::kLongPress / 0.02) + 2);
    pointer(P::Up, 8, 9);
    EXPECT_EQ(static_cast<int>(ed().document().material()), 1);
    EXPECT_EQ(at(8, 9), cell::kBrick);
}

// The spawn points, the base, its ring and the player's start stay whatever
// is painted over them, by a stroke, a fill or a clear.
TEST_F(EditorTest, TheFixedCellsCannotBePaintedOver) {
    using P = PointerEvent::Phase;
    open();
    const game::Grid fixed = game::editor::EditorLevel::blank().grid();
    pointer(P::Down, 0, 7);
    pointer(P::Drag, 0, 16);
    pointer(P::Up, 0, 16);
    ed().ChooseTool(Tool::Fill);
    ed().ChooseMaterial(4);
    pointer(P::Down, 20, 20);
    pointer(P::Up, 20, 20);
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 26; ++c)
            if (game::editor::isFixed({r, c})) {
                EXPECT_EQ(at(r, c), fixed(r, c)) << r << "," << c;
            }
    EXPECT_EQ(at(0, 7), cell::kBrick);
    EXPECT_EQ(at(0, 15), cell::kBrick);
    EXPECT_EQ(at(13, 13), cell::kWater);
    ed().Clear();
    EXPECT_EQ(cells(), fixed);
}

// Back (the button, Escape, the pad's Back) leaves at once with nothing
// unsaved; with changes it asks, the back key answers No, Yes leaves.
TEST_F(EditorTest, LeavingAsksOnlyWithUnsavedChanges) {
    open();
    key(Key::Escape);
    frames(2);
    EXPECT_EQ(w->sceneIndex(), 1) << "nothing to lose";

    open();
    key(Key::Return);
    Input::padEvent(PadButton::Back, true);
    Input::keyEvent(Key::Back, true);
    frames(1);
    Input::keyEvent(Key::Back, false);
    Input::padEvent(PadButton::Back, false);
    frames(1);
    engine::GameObject* question = ed().leavePanel.get();
    ASSERT_TRUE(question->activeInHierarchy());
    key(Key::Return); // the focus starts on No
    EXPECT_FALSE(question->activeInHierarchy());
    EXPECT_EQ(w->sceneIndex(), 3);
    key(Key::Escape);
    ASSERT_TRUE(question->activeInHierarchy());
    key(Key::Escape);
    EXPECT_FALSE(question->activeInHierarchy()) << "the back key answers No";
    key(Key::Escape);
    key(Key::Left); // to Yes
    key(Key::Return);
    frames(2);
    EXPECT_EQ(w->sceneIndex(), 1);
}

// Past the field's edges the keys reach the palette and every tool; a press
// there presses the button.
TEST_F(EditorTest, TheKeysReachThePaletteAndTheTools) {
    open();
    // Across the field to its left edge, one move a cell, then one more.
    for (int i = 0; i < game::editor::kSide / 2; ++i) key(Key::Left);
    EXPECT_EQ(ed().zone(), game::EditorZone::Field);
    key(Key::Left);
    EXPECT_EQ(ed().zone(), game::EditorZone::Palette);
    key(Key::Down);
    key(Key::Return);
    EXPECT_EQ(static_cast<int>(ed().document().material()), 2) << "steel, one below brick";
    for (int i = 0; i < game::editor::kSide + 1; ++i) key(Key::Right);
    EXPECT_EQ(ed().zone(), game::EditorZone::Tools);
    // To the top row, then Rectangle (the top row's right is 2 x 2, the next row's right).
    for (int i = 0; i < 6; ++i) key(Key::Up);
    key(Key::Down);
    key(Key::Right);
    key(Key::Return);
    EXPECT_EQ(ed().document().tool(), Tool::Rectangle);
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(ed().zone(), game::EditorZone::Field);
    // A rectangle by keys: one press for each corner.
    const auto [r, c] = ed().document().cursor();
    key(Key::Return);
    EXPECT_TRUE(ed().anchored());
    key(Key::Down);
    key(Key::Left);
    key(Key::Return);
    EXPECT_EQ(at(r, c), cell::kSteel);
    EXPECT_EQ(at(r - 1, c - 1), cell::kSteel);
    EXPECT_EQ(at(r - 1, c), cell::kSteel);
    EXPECT_EQ(ed().document().undoDepth(), 1u);
}

// The palette and the tool bar keep clear of the field (its border too) at
// every screen shape, and inside the screen.
TEST_F(EditorTest, ThePanelsKeepClearOfTheFieldAtEveryShape) {
    const std::pair<int, int> shapes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {1680, 720}, {2560, 1080}};
    for (auto [sw, sh] : shapes) {
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh));
        open(sw, sh);
        const engine::Camera* cam = w->findObjectOfType<engine::Camera>();
        engine::Vec2 lo, hi; // the border's outer corners
        auto& rs = w->system<engine::RenderSystem>();
        ASSERT_TRUE(rs.worldToScreen(*cam, {-32, -32, 0}, lo));
        ASSERT_TRUE(rs.worldToScreen(*cam, {864, 864, 0}, hi));
        const engine::Rect area = rs.gameArea();
        int checked = 0;
        for (const char* column : {"EditorLeft", "EditorRight"}) {
            engine::GameObject* col = nullptr;
            for (engine::GameObject* o : w->allObjects())
                if (o->name() == column) col = o;
            ASSERT_NE(col, nullptr);
            for (engine::GameObject* o : col->children()) {
                const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
                SCOPED_TRACE(o->name());
                EXPECT_TRUE(r.x + r.w <= lo.x || r.x >= hi.x) << r.x << ".." << r.x + r.w << " field " << lo.x << ".." << hi.x << " area " << area.x << "," << area.w;
                EXPECT_GE(r.x, area.x);
                EXPECT_LE(r.x + r.w, area.x + area.w);
                EXPECT_GE(r.y, area.y);
                EXPECT_LE(r.y + r.h, area.y + area.h);
                ++checked;
            }
        }
        EXPECT_GE(checked, 6 + 10);
    }
}

// The main menu's new button opens the editor, by a tap and by the keys (it
// is in the bottom row's focus, between Controls and Rate).
TEST_F(EditorTest, TheMainMenuOpensTheEditor) {
    open(1920, 1080, 1);
    engine::GameObject* b = nullptr;
    for (engine::GameObject* o : w->allObjects())
        if (o->name() == "WorkshopButton") b = o;
    ASSERT_NE(b, nullptr);
    key(Key::Down);
    key(Key::Left); // to the middle of the row, whatever the cartridge was
    for (int i = 0; i < 5; ++i) key(Key::Left);
    for (int i = 0; i < 3; ++i) key(Key::Right);
    key(Key::Return);
    frames(2);
    EXPECT_EQ(w->sceneIndex(), 3);
    EXPECT_NE(w->findObjectOfType<EditorScreen>(), nullptr);
}

// The dump's editor section is there while the editor is, and only then.
TEST_F(EditorTest, TheDumpHasAnEditorSectionInTheEditorOnly) {
    open(1920, 1080, 1);
    EXPECT_FALSE(engine::Dump::line(*w, 0).contains("editor"));
    open();
    key(Key::Num4);
    key(Key::Space);
    const auto e = engine::Dump::line(*w, 0)["editor"];
    EXPECT_EQ(e["tool"], "pencil");
    EXPECT_EQ(e["material"], "woods");
    EXPECT_EQ(e["cursor"]["row"], 13);
    EXPECT_EQ(e["undoDepth"], 1);
    EXPECT_EQ(e["unsaved"], true);
    EXPECT_EQ(e["cells"][25 - 13].get<std::string>()[13], '6');
}

} // namespace

namespace {

// The enemies: a shipped line by its steppers, or the tanks one by one; each
// choice one undo step, the back key closing the panel.
TEST_F(EditorTest, TheRosterChooserTakesAShippedLineOrTheTanksOneByOne) {
    open();
    press("ToolEnemies");
    auto* chooser = w->findObjectOfType<game::RosterChooser>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->gameObject()->activeInHierarchy());
    press("RosterWorldNext");
    press("RosterLineNext");
    press("RosterLineNext");
    const auto& roster = [this]() -> const game::editor::Roster& { return ed().document().level().roster(); };
    EXPECT_EQ(roster(), *game::editor::Roster::shipped(2, 3));
    press("RosterSlot5");
    press("RosterSlot5");
    const auto shipped = *game::editor::Roster::shipped(2, 3);
    EXPECT_FALSE(roster().fromShipped());
    EXPECT_EQ(roster().grades[4], (shipped.grades[4] + 1) % 4 + 1) << "two grades on, round from 4 to 1";
    EXPECT_EQ(ed().document().undoDepth(), 5u);
    key(Key::Escape);
    EXPECT_FALSE(chooser->gameObject()->activeInHierarchy());
    EXPECT_EQ(w->sceneIndex(), 3) << "the back key closed the panel only";
    ed().Undo();
    ed().Undo();
    EXPECT_EQ(roster(), shipped);
}

// Only the levels the player has opened on a world's grid are offered; the
// one taken replaces the field in one undo step.
TEST_F(EditorTest, TheLevelChooserOffersTheOpenedLevelsOnly) {
    using game::LevelChooser;
    for (int n = 1; n <= 3; ++n)
        engine::PrefStore::instance().setInt(game::GameLevelProgress::levelKey(n, *game::WorldNo::shipped(2)), 1);
    EXPECT_TRUE(LevelChooser::opened(2, 4));
    EXPECT_FALSE(LevelChooser::opened(2, 5));
    EXPECT_TRUE(LevelChooser::opened(3, 1));
    EXPECT_FALSE(LevelChooser::opened(3, 2));
    EXPECT_FALSE(LevelChooser::opened(6, 1));
    open();
    press("ToolFromLevel");
    press("FromWorldNext");
    for (int i = 0; i < 3; ++i) press("FromLevelNext");
    auto* chooser = w->findObjectOfType<LevelChooser>();
    ASSERT_NE(chooser, nullptr);
    press("FromLevelNext"); // level 5 is locked: round to 1
    press("FromLevelPrev"); // and back to 4, the last opened
    press("FromTake");
    const auto level = game::editor::EditorLevel::shipped(2, 4);
    ASSERT_TRUE(level);
    EXPECT_EQ(cells(), level->grid());
    EXPECT_EQ(ed().document().level().roster(), level->roster());
    EXPECT_EQ(ed().document().undoDepth(), 1u);
    ed().Undo();
    EXPECT_EQ(cells(), game::editor::EditorLevel::blank().grid());
}

} // namespace

namespace {

// The rules run on every change: each kind of problem shows once in the
// player's language (with how many spawn points it holds for), its cells are
// marked on the field, and an undo that mends it clears both.
TEST_F(EditorTest, TheProblemsShowInWordsAndOnTheField) {
    open();
    auto* field = w->findObjectOfType<game::EditorField>();
    ASSERT_TRUE(ed().problems().empty());
    const std::string ready = game::Localisation::GetString("EditorReady");
    EXPECT_EQ(ed().problemsText->text, ready);
    // A wall of steel across the field: no spawn point gets through.
    ed().ChooseTool(Tool::Rectangle);
    ed().ChooseMaterial(2);
    using P = PointerEvent::Phase;
    pointer(P::Down, 20, 0);
    pointer(P::Drag, 20, 25);
    pointer(P::Up, 20, 25);
    ASSERT_EQ(ed().problems().size(), 3u);
    const std::string unreachable =
        game::Localisation::GetString(game::editor::problemTextKey(game::editor::Problem::Unreachable));
    EXPECT_EQ(ed().problemsText->text, "• " + unreachable + " (3)");
    EXPECT_EQ(field->problemMarks(), 3u) << "each spawn's anchor";
    const auto e = engine::Dump::line(*w, 0)["editor"];
    EXPECT_EQ(e["problems"][0]["code"], "unreachable");
    EXPECT_EQ(e["problems"][2]["cells"][0][1], 24);
    ed().Undo();
    EXPECT_TRUE(ed().problems().empty());
    EXPECT_EQ(ed().problemsText->text, ready);
    EXPECT_EQ(field->problemMarks(), 0u);
}

// Save keeps the level in the player's Workshop folder (a draft too), the
// code goes to the clipboard and comes back, and a file dropped on the window
// opens; what cannot be read or shared says why on the status line.
TEST_F(EditorTest, SaveShareAndOpenADroppedFile) {
    using P = PointerEvent::Phase;
    open();
    pointer(P::Down, 10, 3);
    pointer(P::Drag, 10, 9);
    pointer(P::Up, 10, 9);
    ed().Save();
    EXPECT_EQ(ed().file(), "level-0001.png");
    EXPECT_FALSE(ed().document().unsaved());
    EXPECT_EQ(ed().status(), game::Localisation::GetString("EditorSaved"));
    const std::filesystem::path saved = prefsDir / "levels" / "level-0001.png";
    ASSERT_TRUE(std::filesystem::exists(saved));
    key(Key::Num3);
    key(Key::Space); // steel at the cursor, which the pointer left at (10, 9)
    ed().Save();
    EXPECT_EQ(ed().file(), "level-0001.png") << "the same file again";

    ed().CopyCode();
    const std::string code = engine::Application::clipboardText();
    EXPECT_EQ(code.rfind("SB", 0), 0u) << code;
    const game::Grid want = cells();
    EXPECT_EQ(at(10, 9), cell::kSteel);
    ed().Clear();
    ed().PasteCode();
    EXPECT_EQ(cells(), want);
    EXPECT_EQ(ed().file(), "") << "a level from a code is a new one";

    engine::Application::setClipboardText("SB1 not a level at all");
    ed().PasteCode();
    EXPECT_EQ(cells(), want) << "a refused code changes nothing";
    EXPECT_NE(ed().status(), game::Localisation::GetString("EditorCodePasted"));

    // The first save's file, dropped on the window.
    ed().Clear();
    Input::fileDropped((prefsDir / "levels" / "level-0001.png").string());
    frames(1);
    EXPECT_EQ(cells(), want);
    EXPECT_EQ(ed().status(), game::Localisation::GetString("EditorFileOpened"));
    const std::filesystem::path text = prefsDir / "note.txt";
    std::ofstream(text) << "not a picture";
    Input::fileDropped(text.string());
    frames(1);
    EXPECT_EQ(cells(), want);
    EXPECT_EQ(ed().status(), game::Localisation::GetString(
                                 game::editor::fileErrorTextKey(game::editor::FileError::NotPicture)));

    // A draft is saved, but has no code.
    ed().ChooseTool(Tool::Rectangle); // steel still
    pointer(P::Down, 20, 0);
    pointer(P::Drag, 20, 25);
    pointer(P::Up, 20, 25);
    ed().Save();
    EXPECT_EQ(ed().status(), game::Localisation::GetString("EditorSavedDraft"));
    engine::Application::setClipboardText("kept");
    ed().CopyCode();
    EXPECT_EQ(engine::Application::clipboardText(), "kept");
    EXPECT_EQ(ed().status(), game::Localisation::GetString("EditorNoCodeForDraft"));
}

} // namespace
