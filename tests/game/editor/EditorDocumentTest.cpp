// The editor's model: what each tool paints, what it never paints, and undo.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../SceneFixture.h"
#include "engine/core/Log.h"
#include "game/editor/EditorDocument.h"
#include "game/map/CellCode.h"
#include "game/scenes/FieldTemplates.h"

using namespace game;
using namespace game::editor;

namespace {

int count(const EditorLevel& l, int32_t code) {
    int n = 0;
    for (int32_t c : l.grid().cells) n += c == code;
    return n;
}

// Cells come back as flat indices, row * kSide + col, the same numbering indices() gives a list of
// cells, so the two can be compared. With 26 columns, cell (10, 2) is 10 * 26 + 2 = 262.
std::set<int> cellsOf(const EditorLevel& l, int32_t code) {
    std::set<int> s;
    for (int i = 0; i < kCells; ++i)
        if (l.grid().cells[static_cast<size_t>(i)] == code) s.insert(i);
    return s;
}

// The set drops repeats and order, so an expected shape may name its cells in any order, or one of
// them twice.
std::set<int> indices(const std::vector<Cell>& cells) {
    std::set<int> s;
    for (Cell c : cells) s.insert(c.index());
    return s;
}

// Choosing the tool, material and mirror makes no undo step, so a test that starts from here
// counts its steps from a depth of 0.
EditorDocument document(Tool t, Material m = Material::Brick, bool mirror = false) {
    EditorDocument d(EditorLevel::blank());
    d.setTool(t);
    d.setMaterial(m);
    d.setMirror(mirror);
    return d;
}

class EditorModel : public testing_game::SceneTest {};

TEST_F(EditorModel, TheFixedLayoutIsTheOneEveryLevelKeepsAndTheColourKeyTheTemplates) {
    const EditorLevel blank = EditorLevel::blank();
    // Three spawn anchors, four base cells, eight ring cells, and the rest of
    // the spawn footprints and the start left free: 29 fixed cells.
    int fixed = 0;
    // The sum is 12 cells for three 2 x 2 spawn footprints, 4 for the base, 8 for the ring and 5
    // for the start: its own 2 x 2 and cell (1, 10) on the way to the ring.
    for (int i = 0; i < kCells; ++i) fixed += isFixed({i / kSide, i % kSide});
    EXPECT_EQ(fixed, 29);
    EXPECT_EQ(count(blank, cell::kSpawn), 3);
    EXPECT_EQ(count(blank, cell::kBase), 4);
    EXPECT_EQ(count(blank, cell::kBaseWall), 8);
    // Only 15 of the 29 fixed cells hold a code of their own (3 + 4 + 8). The other 14 are free
    // ground that must stay free, so counting codes alone would not find them.
    EXPECT_EQ(count(blank, cell::kFree), kCells - 15);
    for (const KeyEntry& k : game::colourKey()) {
        SCOPED_TRACE(k.templateName);
        // The key is checked both ways, colour to code and code to colour, so a level drawn as a
        // picture reads back as the same cells.
        EXPECT_EQ(codeOfColour(k.colour.r, k.colour.g, k.colour.b), std::optional<int32_t>(k.code));
        EXPECT_EQ(colourOf(k.code), k.colour);
    }
    EXPECT_EQ(codeOfColour(0, 0, 0), std::optional<int32_t>(cell::kFree));
    // The match is exact. (1, 2, 3) lies very near the black of free ground and still has no code,
    // so a slightly wrong colour is never rounded to a cell.
    EXPECT_EQ(codeOfColour(1, 2, 3), std::nullopt);
}

TEST_F(EditorModel, NoToolPaintsAFixedCell) {
    // Each tool run over the whole field, straight across the fixed cells, in
    // every material: the layout comes out as it went in.
    const EditorLevel blank = EditorLevel::blank();
    for (int t = 0; t < kTools; ++t)
        for (int m = 0; m < kMaterials; ++m)
            for (bool mirror : {false, true}) {
                SCOPED_TRACE(std::string(toolName(static_cast<Tool>(t))) + " " +
                             materialName(static_cast<Material>(m)) + (mirror ? " mirrored" : ""));
                EditorDocument d = document(static_cast<Tool>(t), static_cast<Material>(m), mirror);
                // The stroke goes from corner to corner and back, which takes it over spawn and
                // base cells. A tool that keeps only its last shape ends with column 0, so the
                // single clicks below are needed to aim such tools at the other fixed cells.
                d.beginStroke({0, 0});
                d.moveStroke({25, 25});
                d.moveStroke({0, 25});
                d.moveStroke({25, 0});
                d.endStroke();
                for (Cell a : kSpawnAnchors) d.paintAt(a);
                d.paintAt(kPlayerAnchor);
                // Cell (1, 10) is fixed though it looks like plain free ground, and (0, 12)
                // belongs to the base.
                d.paintAt({1, 10});
                d.paintAt({0, 12});
                for (int i = 0; i < kCells; ++i) {
                    const Cell c{i / kSide, i % kSide};
                    // Paintable cells may hold anything by now, so only the fixed ones are
                    // compared with the blank level.
                    if (isFixed(c)) {
                        ASSERT_EQ(d.level().code(c), blank.code(c)) << c.row << "," << c.col;
                    }
                }
            }
    EditorLevel l = EditorLevel::blank();
    // paint() reports whether the cell took the material. It refuses a fixed cell and one off the
    // field alike: rows run from 0 to 25, so row 26 is already outside.
    EXPECT_FALSE(l.paint(kSpawnAnchors[1], Material::Steel));
    EXPECT_FALSE(l.paint({26, 3}, Material::Steel));
    EXPECT_TRUE(l.paint({10, 3}, Material::Steel));
}

TEST_F(EditorModel, EachToolPaintsItsShape) {
    struct Case {
        const char* what;
        Tool tool;
        bool mirror;
        std::vector<Cell> path; // press, moves..., release
        std::vector<Cell> painted;
    };
    // Both end columns are included: row(10, 2, 7) is six cells.
    auto row = [](int r, int c0, int c1) {
        std::vector<Cell> v;
        for (int c = c0; c <= c1; ++c) v.push_back({r, c});
        return v;
    };
    auto join = [](std::vector<Cell> a, const std::vector<Cell>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Mirroring sends column c to 25 - c, so columns 2 and 3 also paint 23 and 22. Row numbers
    // grow upwards, so a block pressed at (10, 2) takes rows 10 and 9. Pressed at column 25, it
    // loses the half that would fall on column 26. The line and the rectangle are drawn anew from
    // the pressed cell at each move, so the far corner (20, 20) leaves nothing behind.
    const Case cases[] = {
        {"a pencil dragged fast leaves no gap", Tool::Pencil, false, {{10, 2}, {10, 7}}, row(10, 2, 7)},
        {"a pencil mirrored", Tool::Pencil, true, {{10, 2}, {10, 3}}, join(row(10, 2, 3), row(10, 22, 23))},
        {"a block is the 2 x 2 under its upper-left cell", Tool::Block, false, {{10, 2}}, join(row(10, 2, 3), row(9, 2, 3))},
        {"a block dragged sweeps", Tool::Block, false, {{10, 2}, {10, 4}}, join(row(10, 2, 5), row(9, 2, 5))},
        {"a block at the edge is clipped", Tool::Block, false, {{20, 25}}, {{20, 25}, {19, 25}}},
        {"a line keeps only its last shape", Tool::Line, false, {{5, 3}, {12, 3}, {5, 9}}, row(5, 3, 9)},
        {"a diagonal line", Tool::Line, false, {{5, 3}, {8, 6}}, {{5, 3}, {6, 4}, {7, 5}, {8, 6}}},
        {"a rectangle fills its corners' box", Tool::Rectangle, false, {{6, 4}, {20, 20}, {7, 2}},
         join(row(6, 2, 4), row(7, 2, 4))},
        {"a rectangle mirrored", Tool::Rectangle, true, {{6, 4}, {6, 5}}, join(row(6, 4, 5), row(6, 20, 21))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EditorDocument d = document(k.tool, Material::Steel, k.mirror);
        d.beginStroke(k.path.front());
        for (size_t i = 1; i < k.path.size(); ++i) d.moveStroke(k.path[i]);
        d.endStroke();
        // The blank level holds no steel, so the steel cells are exactly what the stroke painted.
        // Comparing whole sets catches a cell too many as well as one too few.
        EXPECT_EQ(cellsOf(d.level(), cell::kSteel), indices(k.painted));
        EXPECT_EQ(d.undoDepth(), 1u) << "one stroke, one step";
    }
}

TEST_F(EditorModel, AFillTakesTheConnectedAreaOfOneKindAndNeverAFixedCell) {
    EditorDocument d = document(Tool::Rectangle, Material::Water);
    // A water wall across row 12 cuts the field in two.
    d.beginStroke({12, 0});
    d.moveStroke({12, 25});
    d.endStroke();
    d.setTool(Tool::Fill);
    d.setMaterial(Material::Ice);
    // Rows 13 to 25 are 13 * 26 = 338 cells, less the 12 of the three spawn footprints: 326 turn
    // to ice.
    d.paintAt({20, 5});
    // Everything above the wall but the fixed spawn footprints: rows 13..25.
    EXPECT_EQ(count(d.level(), cell::kIce), 13 * kSide - 12);
    // Column 5 stands for the side below the wall. The loop stops before row 12, which is the
    // water itself.
    for (int r = 0; r < 12; ++r) EXPECT_NE(d.level().code({r, 5}), cell::kIce);
    // A fill below reaches round the base and past the start, which it
    // leaves free, to the cell the start and the ring wall in.
    d.setMaterial(Material::Woods);
    // Rows 0 to 11 are 12 * 26 = 312 cells. The base, the ring and the start take 4 + 8 + 5 = 17
    // of them, which leaves 295 for the woods.
    d.paintAt({5, 5});
    EXPECT_EQ(count(d.level(), cell::kWoods), 12 * kSide - 17);
    // Every neighbour of (0, 10) is a fixed cell, so the fill can get there only by passing
    // through free fixed cells such as (1, 10) without painting them. A fill that stopped at fixed
    // cells would miss it.
    EXPECT_EQ(d.level().code({1, 10}), cell::kFree);
    EXPECT_EQ(d.level().code({0, 10}), cell::kWoods);
    // A fill on a cell of the fixed layout, or with the kind it already has, is no step.
    const size_t steps = d.undoDepth();
    d.paintAt(kPlayerAnchor);
    d.paintAt({5, 5});
    EXPECT_EQ(d.undoDepth(), steps);
    // The whole field in one fill: every paintable cell.
    EditorDocument all = document(Tool::Fill, Material::Brick);
    all.paintAt({13, 13});
    // 676 cells less the 29 fixed ones: 647.
    EXPECT_EQ(count(all.level(), cell::kBrick), kCells - 29);
}

TEST_F(EditorModel, AMirroredFillOfALopsidedFieldFillsBothSides) {
    EditorDocument d = document(Tool::Rectangle, Material::Steel);
    // The first wall is row 10 from column 0 to 12, the second is column 12 from row 11 to 23. Row
    // 23 is the last one under the middle spawn's footprint, which no tool can paint.
    d.beginStroke({10, 0});
    d.moveStroke({10, 12});
    d.endStroke();
    d.beginStroke({11, 12});
    d.moveStroke({25 - 2, 12});
    d.endStroke();
    // The left's top quarter is closed off by steel; the fill there and its
    // mirror on the open right side both take water.
    d.setTool(Tool::Fill);
    d.setMaterial(Material::Water);
    d.setMirror(true);
    // Column 3 mirrors to 22, so the second fill starts at (15, 22). Were only the painted cells
    // of the first fill mirrored, the right side would take the shape of the left one instead of
    // its own area.
    d.paintAt({15, 3});
    EXPECT_EQ(d.level().code({15, 3}), cell::kWater);
    EXPECT_EQ(d.level().code({15, 22}), cell::kWater);
    EXPECT_EQ(d.level().code({5, 3}), cell::kWater) << "the right side's area reaches round under the wall";
    // Two rectangles and one fill: the fill and its mirror are undone together.
    EXPECT_EQ(d.undoDepth(), 3u);
}

TEST_F(EditorModel, UndoAndRedoWalkBackAndForthOverTwoHundredStepsOfEveryTool) {
    EditorDocument d(EditorLevel::blank());
    // states[0] is the blank field and states[k] the field after k steps, so the index matches the
    // undo depth.
    std::vector<Grid> states{d.level().grid()};
    // 240 steps over every tool and material, each changing the field.
    for (int i = 0; i < 240; ++i) {
        d.setTool(static_cast<Tool>(i % kTools));
        // Material 0 is left out; the index runs from 1 to kMaterials - 1.
        d.setMaterial(static_cast<Material>(1 + i % (kMaterials - 1)));
        d.setMirror(i % 3 == 0);
        // Rows stay within 4 to 22, but the column can be the last one: at i = 11 it is 77 % 26 =
        // 25, and the move then goes to column 26, off the field.
        const Cell at{4 + i % 19, (i * 7) % kSide};
        d.beginStroke(at);
        d.moveStroke({at.row + 2, at.col + 1});
        d.endStroke();
        // A stroke that changed nothing must leave no step either. The depth check after the loop
        // fails if the document recorded one.
        if (d.level().grid() == states.back()) continue;
        states.push_back(d.level().grid());
    }
    // 201 states are 200 steps between them. The history has to hold all of them, or the depth
    // would fall behind the list.
    ASSERT_GE(states.size(), 201u);
    ASSERT_EQ(d.undoDepth(), states.size() - 1);
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(d.undo());
        ASSERT_EQ(d.level().grid(), states[k - 1]) << "after undoing step " << k;
    }
    // At the bottom undo() changes nothing and says so, which is what a loop over it relies on.
    EXPECT_FALSE(d.undo());
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(d.redo());
        ASSERT_EQ(d.level().grid(), states[k]);
    }
    EXPECT_FALSE(d.redo());
    // A new change drops the redo.
    d.undo();
    d.paintAt({7, 7});
    EXPECT_EQ(d.redoDepth(), 0u);
}

TEST_F(EditorModel, TheHistoryKeepsItsNewestStepsWhenItOverflows) {
    EditorDocument d = document(Tool::Pencil, Material::Brick);
    for (size_t i = 0; i < EditorDocument::kUndoSteps + 30; ++i) {
        // The material alternates because painting the kind already there is no step. With one
        // material only the first click would count.
        d.setMaterial(i % 2 ? Material::Steel : Material::Brick);
        d.paintAt({10, 10});
    }
    EXPECT_EQ(d.undoDepth(), EditorDocument::kUndoSteps);
    // Runs until undo() answers false, so it ends at the oldest state still held.
    while (d.undo()) {
    }
    // Back to the oldest step kept, not to the blank field.
    EXPECT_NE(d.level().code({10, 10}), cell::kFree);
    // The saved level here is the blank field the document began with. Its step has dropped off
    // the history, so no undo can make the document saved again.
    EXPECT_TRUE(d.unsaved());
}

TEST_F(EditorModel, WholeLevelChangesAreStepsAndUnsavedFollowsTheHistory) {
    EditorDocument d = document(Tool::Pencil, Material::Brick);
    EXPECT_FALSE(d.unsaved());
    d.paintAt({5, 5});
    EXPECT_TRUE(d.unsaved());
    d.markSaved();
    EXPECT_FALSE(d.unsaved());
    // Unsaved compares with the level at the last save, so going back past that save is a change
    // as well.
    d.undo();
    EXPECT_TRUE(d.unsaved());
    d.redo();
    EXPECT_FALSE(d.unsaved()) << "back at the saved level";

    const auto shipped = EditorLevel::shipped(3, 35);
    ASSERT_TRUE(shipped);
    // From here four steps are recorded: replace, clear, roster and name. The undos at the end
    // take them back two at a time.
    d.replaceLevel(*shipped);
    EXPECT_EQ(d.level(), *shipped);
    d.clear();
    EXPECT_EQ(count(d.level(), cell::kFree), kCells - 15);
    EXPECT_EQ(d.level().roster(), shipped->roster()) << "clear keeps the roster";
    Roster own = shipped->roster();
    // Changing a single grade is enough to make the roster the player's own, so fromShipped()
    // turns false.
    own.setGrade(0, 4);
    d.setRoster(own);
    // The line break is dropped and not turned into a space, while the letters of several bytes
    // stay as they are.
    d.setName("Fort\nKnox \xD0\x9A\xD1\x80\xD0\xB5\xD0\xBF\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C");
    EXPECT_EQ(d.level().name(), "FortKnox \xD0\x9A\xD1\x80\xD0\xB5\xD0\xBF\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C");
    EXPECT_EQ(d.level().roster().grades[0], 4);
    EXPECT_FALSE(d.level().roster().fromShipped());
    // Takes back the name and then the roster, which gives the shipped roster and the empty name
    // again.
    ASSERT_TRUE(d.undo() && d.undo());
    EXPECT_EQ(d.level().roster(), shipped->roster());
    EXPECT_EQ(d.level().name(), "");
    ASSERT_TRUE(d.undo() && d.undo());
    EXPECT_EQ(d.level().code({5, 5}), cell::kBrick) << "before the shipped level came in";
}

TEST_F(EditorModel, ACancelledStrokeLeavesTheFieldAsItWasAndNoStep) {
    for (int t = 0; t < kTools; ++t) {
        SCOPED_TRACE(toolName(static_cast<Tool>(t)));
        EditorDocument d = document(static_cast<Tool>(t), Material::Water);
        const Grid before = d.level().grid();
        d.beginStroke({8, 3});
        d.moveStroke({14, 9});
        // An open stroke counts as unsaved at once, before it is released.
        EXPECT_TRUE(d.unsaved());
        d.cancelStroke();
        EXPECT_EQ(d.level().grid(), before);
        EXPECT_EQ(d.undoDepth(), 0u);
        EXPECT_FALSE(d.unsaved());
    }
}

TEST_F(EditorModel, ShippedLevelsAndRostersComeInAsTheGamePlaysThem) {
    const auto first = EditorLevel::shipped(1, 1);
    ASSERT_TRUE(first);
    // The fallback is therefore the first shipped line, not a roster of its own.
    EXPECT_EQ(first->roster(), Roster::fallback());
    EXPECT_EQ(first->roster().world, 1);
    const auto r = Roster::shipped(5, 35);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->line, 35);
    // Worlds run from 1 to 5 and levels from 1 to 35. Each pair breaks one of these bounds by one.
    for (auto [world, n] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 36}}) {
        // Emptied for each pair, so a line logged for the pair before cannot pass for this one.
        engine::Log::clearRing();
        EXPECT_FALSE(Roster::shipped(world, n));
        EXPECT_FALSE(EditorLevel::shipped(world, n));
        EXPECT_TRUE(engine::Log::contains("editor: no shipped"));
    }
    EXPECT_EQ(Roster::fromDigits("12341234123412341234")->digits(), "12341234123412341234");
    // In turn: one digit short, a 5 among twenty digits, a letter among twenty characters, and
    // nothing at all. Only twenty digits from 1 to 4 make a roster.
    for (const char* bad : {"1234123412341234123", "12341234123412341235", "1234123412341234123x", ""})
        EXPECT_FALSE(Roster::fromDigits(bad)) << bad;
    Roster own;
    // Slots run from 0 to 19 and grades from 1 to 4, so each call is one past a bound.
    EXPECT_FALSE(own.setGrade(20, 1));
    EXPECT_FALSE(own.setGrade(0, 5));
    EXPECT_FALSE(own.setGrade(0, 0));
}

TEST(EditorNames, ANameIsOneLineOfWholeCharactersWithinItsBound) {
    const std::string cyr = "\xD0\x96"; // two bytes
    // 30 letters of two bytes are 60 bytes, enough to pass the bound.
    std::string many;
    for (int i = 0; i < 30; ++i) many += cyr;
    EXPECT_EQ(cleanName(many).size(), EditorLevel::kMaxNameBytes);
    // The leading x shifts every pair by one byte, so the bound now falls inside a letter. That
    // letter goes as a whole, which leaves the name one byte short of the bound.
    EXPECT_EQ(cleanName("x" + many).size(), EditorLevel::kMaxNameBytes - 1) << "never half a character";
    // Dropped here are a tab, the delete character, a byte that never occurs in UTF-8, and a lead
    // byte whose second byte is missing.
    EXPECT_EQ(cleanName("a\tb\x7f\xff\xC3"), "ab");
    EXPECT_EQ(cleanName("\xE4\xB8\xAD\xE6\x96\x87"), "\xE4\xB8\xAD\xE6\x96\x87");
}

} // namespace
