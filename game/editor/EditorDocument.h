#pragma once
// The level being edited and everything the tools do to it, as plain logic
// with no screen: the editor scene turns mouse, touch, keys and pad into the
// calls below, and tests and benchmarks make the same calls.
//
// Every change is an undo step: a whole stroke (press, moves, release) is one,
// as are clear, a level opened or started from a shipped one, a new roster and
// a new name. Choosing a tool, a material, the mirror or moving the cursor is
// not a change of the level and no step.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/editor/EditorLevel.h"

namespace game::editor {

enum class Tool : uint8_t {
    Pencil,    // one cell where the pointer passes
    Block,     // a 2 x 2 block (a tank's size) where the pointer passes; the pointer's cell is its upper left
    Line,      // a straight line from the press to the pointer
    Rectangle, // a filled rectangle with the press and the pointer at two corners
    Fill,      // the connected area of the pressed cell's kind, painted at the press
};
constexpr int kTools = 5;
// "pencil", "block", "line", "rectangle", "fill": the names the dump uses.
const char* toolName(Tool t);

// The cells of the shapes, without the fixed layout taken out (painting skips
// those). Exposed for previews and tests.
std::vector<Cell> lineCells(Cell from, Cell to);      // every cell of a line, from `from` to `to`, no gaps
std::vector<Cell> rectangleCells(Cell a, Cell b);     // every cell of the rectangle a..b, clipped to the field
std::vector<Cell> blockCells(Cell upperLeft);         // the 2 x 2 brush, clipped to the field
// The area a fill from `seed` paints: the cells reached from it through
// neighbours (up, down, left, right) of the same code. Fixed cells are never
// in it, though one of the same code (free start or spawn cells) passes the
// fill on. Empty for a fixed seed or one outside the field.
std::vector<Cell> fillArea(const EditorLevel& level, Cell seed);

class EditorDocument {
public:
    // Comfortably more than the 200 the editor promises; a step of a stroke is
    // a few cells, so even a history of full-field steps is ~700 KB.
    static constexpr size_t kUndoSteps = 256;

    explicit EditorDocument(EditorLevel level = EditorLevel::blank());

    const EditorLevel& level() const { return level_; }

    Tool tool() const { return tool_; }
    void setTool(Tool t);
    Material material() const { return material_; }
    void setMaterial(Material m) { material_ = m; }
    // The next material in the palette's order, wrapping (wheel, shoulders); step -1 goes back.
    void cycleMaterial(int step);
    // Every stroke also paints its left-right mirror image.
    bool mirror() const { return mirror_; }
    void setMirror(bool on) { mirror_ = on; }

    // The keyboard's and the pad's cursor; it stays on the field.
    Cell cursor() const { return cursor_; }
    void setCursor(Cell c);
    void moveCursor(int dRow, int dCol) { setCursor({cursor_.row + dRow, cursor_.col + dCol}); }

    // A stroke. `paint` is what it paints: the chosen material, or Free for an
    // erasing stroke (the right mouse button). A press starts it; Fill paints
    // at once, Pencil and Block paint the pressed cell. Each move continues
    // it: Pencil and Block paint every cell on the way (a fast drag leaves no
    // gap), Line and Rectangle show the shape from the press to the pointer,
    // the field otherwise as it was before the press. The release keeps it as
    // one undo step (none if nothing changed). A press off the field or a
    // move without a stroke does nothing; a press during a stroke ends that
    // one first.
    void beginStroke(Cell at, Material paint);
    void beginStroke(Cell at) { beginStroke(at, material_); }
    void moveStroke(Cell to);
    void endStroke();
    // Drops the stroke in progress: the field as before its press (a second
    // finger, the window losing focus).
    void cancelStroke();
    bool inStroke() const { return stroke_.active; }
    // A press and release on one cell: Space or Return, the pad's South.
    void paintAt(Cell at) {
        beginStroke(at);
        endStroke();
    }

    // Every paintable cell back to free ground; the roster and name stay.
    void clear();
    // Replaces the whole level (a shipped level to start from, a saved one
    // opened): its fixed layout restored, one undo step back to what was.
    void replaceLevel(const EditorLevel& level);
    void setRoster(const Roster& roster);
    void setName(std::string_view name);

    // Each ends a stroke in progress first. False when there is nothing to undo or redo.
    bool undo();
    bool redo();
    size_t undoDepth() const { return done_; }
    size_t redoDepth() const { return steps_.size() - done_; }

    // Changes since the last markSaved() (or since the document began). Undoing
    // back to the saved level counts as no change; a stroke in progress is one.
    bool unsaved() const;
    void markSaved();

    // Goes up with every change of the level, a stroke's too: a cheap sign
    // for the screen to redraw the field and run the rules again.
    uint64_t revision() const { return revision_; }

private:
    struct CellChange {
        uint16_t index;
        int32_t before;
        int32_t after;
    };
    struct Step {
        uint64_t id = 0;
        std::vector<CellChange> cells;
        bool roster = false;
        Roster rosterBefore, rosterAfter;
        bool name = false;
        std::string nameBefore, nameAfter;
    };
    struct Stroke {
        bool active = false;
        Cell anchor, last;
        Material paint = Material::Free;
        Grid before; // the field at the press
    };

    void paintCells(const std::vector<Cell>& cells, Material m);
    void drawShape(Cell to);
    void push(Step step);
    void apply(const Step& s, bool forward);
    void changed() { ++revision_; }
    uint64_t stateId() const { return done_ == 0 ? baseId_ : steps_[done_ - 1].id; }
    // The cells that differ between `before` and the field now, as one step.
    Step diffFrom(const Grid& before) const;

    EditorLevel level_;
    Tool tool_ = Tool::Pencil;
    Material material_ = Material::Brick;
    bool mirror_ = false;
    Cell cursor_{kSide / 2, kSide / 2};
    Stroke stroke_;
    std::vector<Step> steps_;
    size_t done_ = 0;        // steps_[0..done_) are applied; the rest can be redone
    uint64_t nextId_ = 1;
    uint64_t baseId_ = 0;    // the level's state before the oldest step kept
    uint64_t savedId_ = 0;
    uint64_t revision_ = 0;
};

} // namespace game::editor
