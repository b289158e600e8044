/*
 * Implements the drawing tools and the undo history of the level under edit. Shape functions
 * return lists of cells, and paintCells() writes them through EditorLevel::paint(), which refuses
 * fixed cells. A stroke keeps a copy of the grid from its press; ending it compares that copy with
 * the field and pushes the difference as one step. undo() and redo() move done_ along steps_ and
 * write the stored values back. Edits made outside a stroke end a running one first, so two
 * changes never mix in one step.
 */
#include "game/editor/EditorDocument.h"

#include <algorithm>
#include <cstdlib>

namespace game::editor {

const char* toolName(Tool t) {
    switch (t) {
    case Tool::Pencil: return "pencil";
    case Tool::Block: return "block";
    case Tool::Line: return "line";
    case Tool::Rectangle: return "rectangle";
    case Tool::Fill: return "fill";
    }
    return "pencil";
}

// From (0,0) to (1,3), dr is 1, dc is 3 and err starts at 2; the result is (0,0), (0,1), (1,2),
// (1,3). Both ends are included.
std::vector<Cell> lineCells(Cell from, Cell to) {
    // Bresenham: every step moves one cell along the longer axis, so the line
    // has no gap and no doubled corner.
    std::vector<Cell> out;
    const int dr = std::abs(to.row - from.row), dc = std::abs(to.col - from.col);
    const int sr = from.row < to.row ? 1 : -1, sc = from.col < to.col ? 1 : -1;
    int err = dc - dr;
    Cell c = from;
    while (true) {
        // Added before the end test, so a line from a cell to itself still yields that cell. A
        // press with the pencil relies on this.
        out.push_back(c);
        if (c == to) break;
        const int e2 = 2 * err;
        if (e2 > -dr) {
            err -= dr;
            c.col += sc;
        }
        if (e2 < dc) {
            err += dc;
            c.row += sr;
        }
    }
    return out;
}

std::vector<Cell> rectangleCells(Cell a, Cell b) {
    std::vector<Cell> out;
    // The corners may come in any order. A rectangle wholly off the field, say with both rows at
    // -3, gets r0 = 0 and r1 = -3, so the loop does not run.
    const int r0 = std::max(0, std::min(a.row, b.row)), r1 = std::min(kSide - 1, std::max(a.row, b.row));
    const int c0 = std::max(0, std::min(a.col, b.col)), c1 = std::min(kSide - 1, std::max(a.col, b.col));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) out.push_back({r, c});
    return out;
}

std::vector<Cell> blockCells(Cell upperLeft) {
    std::vector<Cell> out;
    for (Cell c : footprint(upperLeft))
        if (c.inside()) out.push_back(c);
    return out;
}

std::vector<Cell> fillArea(const EditorLevel& level, Cell seed) {
    std::vector<Cell> out;
    if (!seed.inside() || isFixed(seed)) return out;
    // The area is only collected here and painted by the caller, so the codes compared with this
    // one do not change during the search.
    const int32_t kind = level.code(seed);
    std::array<bool, kCells> seen{};
    out.reserve(kCells);
    out.push_back(seed);
    seen[static_cast<size_t>(seed.index())] = true;
    // A fixed cell of the same kind (the free start lane, a spawn's free
    // cells) is passed through but never painted, so free ground walled in by
    // the layout, such as the cell beside the start, fills with the rest.
    std::array<Cell, kCells> queue;
    // The queue cannot overflow: a cell is marked seen before it is queued, so it enters at most
    // once.
    size_t head = 0, tail = 0;
    queue[tail++] = seed;
    while (head < tail) {
        const Cell c = queue[head++];
        const Cell around[4] = {{c.row + 1, c.col}, {c.row - 1, c.col}, {c.row, c.col + 1}, {c.row, c.col - 1}};
        for (Cell n : around) {
            if (!n.inside() || seen[static_cast<size_t>(n.index())]) continue;
            // Marked before the kind is compared, so a cell of another kind is not looked at again
            // from its other neighbours.
            seen[static_cast<size_t>(n.index())] = true;
            if (level.code(n) != kind) continue;
            queue[tail++] = n;
            if (!isFixed(n)) out.push_back(n);
        }
    }
    return out;
}

// The repair of the fixed layout makes no step: it cannot be undone and does not count as an
// unsaved change.
EditorDocument::EditorDocument(EditorLevel level) : level_(std::move(level)) { level_.restoreFixedLayout(); }

void EditorDocument::setTool(Tool t) {
    // A shape half drawn with one tool is not finished by another.
    if (stroke_.active) endStroke();
    tool_ = t;
}

void EditorDocument::cycleMaterial(int step) {
    // The remainder of a negative number is negative in C++, hence the added kMaterials: step -1
    // from material 0 gives the last one.
    const int m = ((static_cast<int>(material_) + step) % kMaterials + kMaterials) % kMaterials;
    material_ = static_cast<Material>(m);
}

void EditorDocument::setCursor(Cell c) {
    cursor_ = {std::clamp(c.row, 0, kSide - 1), std::clamp(c.col, 0, kSide - 1)};
}

void EditorDocument::paintCells(const std::vector<Cell>& cells, Material m) {
    for (Cell c : cells) {
        level_.paint(c, m);
        if (mirror_) level_.paint(c.mirrored(), m);
    }
}

void EditorDocument::beginStroke(Cell at, Material paint) {
    // Done before the range test, so a press off the field still ends the stroke in progress.
    if (stroke_.active) endStroke();
    if (!at.inside()) return;
    stroke_.active = true;
    stroke_.anchor = stroke_.last = at;
    stroke_.paint = paint;
    // The whole field is copied because three things depend on it: redrawing a line or rectangle,
    // cancelling, and the difference that becomes the undo step.
    stroke_.before = level_.grid();
    if (tool_ == Tool::Fill) {
        // The mirrored seed is filled on the field as the first fill left it:
        // a symmetric area is one area, a lopsided one gets its own fill.
        paintCells(fillArea(level_, at), paint);
        if (mirror_) {
            // The mirror is off for the second fill, or its cells would be reflected back onto the
            // first side. If the first fill already reached the mirrored seed, this one only
            // repaints cells with the code they have.
            const bool was = mirror_;
            mirror_ = false;
            paintCells(fillArea(level_, at.mirrored()), paint);
            mirror_ = was;
        }
    } else {
        drawShape(at);
    }
    changed();
}

void EditorDocument::drawShape(Cell to) {
    switch (tool_) {
    case Tool::Pencil:
        paintCells(lineCells(stroke_.last, to), stroke_.paint);
        break;
    case Tool::Block:
        // The block is stamped at each cell of the way, so a fast drag leaves a solid track.
        for (Cell c : lineCells(stroke_.last, to)) paintCells(blockCells(c), stroke_.paint);
        break;
    case Tool::Line:
    case Tool::Rectangle: {
        // The shape is drawn afresh over the field as it was at the press.
        Grid& g = level_.cells_;
        g = stroke_.before;
        paintCells(tool_ == Tool::Line ? lineCells(stroke_.anchor, to) : rectangleCells(stroke_.anchor, to),
                   stroke_.paint);
        break;
    }
    case Tool::Fill:
        break;
    }
    stroke_.last = to;
}

void EditorDocument::moveStroke(Cell to) {
    if (!stroke_.active || tool_ == Tool::Fill) return;
    // A pointer dragged off the field keeps drawing along its edge.
    to = {std::clamp(to.row, 0, kSide - 1), std::clamp(to.col, 0, kSide - 1)};
    // Tested after the clamp, so a pointer moving about outside the field causes no redraw while
    // its nearest edge cell stays the same.
    if (to == stroke_.last) return;
    drawShape(to);
    changed();
}

EditorDocument::Step EditorDocument::diffFrom(const Grid& before) const {
    Step s;
    const Grid& now = level_.grid();
    // Only the net change counts: a cell painted over and then back within one stroke is left out.
    for (size_t i = 0; i < now.cells.size(); ++i)
        if (now.cells[i] != before.cells[i])
            s.cells.push_back({static_cast<uint16_t>(i), before.cells[i], now.cells[i]});
    return s;
}

void EditorDocument::endStroke() {
    if (!stroke_.active) return;
    stroke_.active = false;
    Step s = diffFrom(stroke_.before);
    stroke_.before = Grid();
    // A stroke that changed nothing must not reach push(), which would throw away the steps that
    // could still be redone.
    if (!s.cells.empty()) push(std::move(s));
}

void EditorDocument::cancelStroke() {
    if (!stroke_.active) return;
    stroke_.active = false;
    // Puts back the whole grid without making a step, so the undo and redo history stays as it
    // was.
    level_.cells_ = stroke_.before;
    stroke_.before = Grid();
    changed();
}

void EditorDocument::push(Step step) {
    // A new change drops what could have been redone.
    steps_.resize(done_);
    // Ids are not reused, which lets stateId() tell apart states of equal depth. Save after steps
    // 1 and 2, undo one and draw another: the depth is 2 again, but the id is 3, not the saved 2.
    step.id = nextId_++;
    steps_.push_back(std::move(step));
    // Undoing all the kept steps now leads to the state just after the dropped one, so baseId_
    // takes over its id. A save made at that state is still recognised.
    if (steps_.size() > kUndoSteps) {
        baseId_ = steps_.front().id;
        steps_.erase(steps_.begin());
    }
    done_ = steps_.size();
    changed();
}

void EditorDocument::clear() {
    if (stroke_.active) endStroke();
    const Grid before = level_.grid();
    // Fixed cells stay as they are, because paint() refuses them.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) level_.paint({r, c}, Material::Free);
    Step s = diffFrom(before);
    if (!s.cells.empty()) push(std::move(s));
}

void EditorDocument::replaceLevel(const EditorLevel& level) {
    if (stroke_.active) endStroke();
    const Grid before = level_.grid();
    const Roster rosterBefore = level_.roster();
    const std::string nameBefore = level_.name();
    level_ = level;
    // Restored before the difference is taken, so the step also holds the repaired cells and redo
    // brings back the same field.
    level_.restoreFixedLayout();
    Step s = diffFrom(before);
    if (!(rosterBefore == level_.roster())) {
        s.roster = true;
        s.rosterBefore = rosterBefore;
        s.rosterAfter = level_.roster();
    }
    if (nameBefore != level_.name()) {
        s.name = true;
        s.nameBefore = nameBefore;
        s.nameAfter = level_.name();
    }
    // Replacing the level with an equal one makes no step and leaves the revision alone.
    if (!s.cells.empty() || s.roster || s.name) push(std::move(s));
}

void EditorDocument::setRoster(const Roster& roster) {
    if (stroke_.active) endStroke();
    if (roster == level_.roster()) return;
    Step s;
    s.roster = true;
    s.rosterBefore = level_.roster();
    s.rosterAfter = roster;
    level_.setRoster(roster);
    push(std::move(s));
}

void EditorDocument::setName(std::string_view name) {
    if (stroke_.active) endStroke();
    // Cleaned before the comparison, so a name that differs only in dropped bytes makes no step.
    const std::string clean = cleanName(name);
    if (clean == level_.name()) return;
    Step s;
    s.name = true;
    s.nameBefore = level_.name();
    s.nameAfter = clean;
    level_.setName(clean);
    push(std::move(s));
}

// Writes stored values rather than replaying tools, so it is right only when the level stands at
// the step's other side. The order kept by undo() and redo() ensures that.
void EditorDocument::apply(const Step& s, bool forward) {
    Grid& g = level_.cells_;
    for (const CellChange& c : s.cells) g.cells[c.index] = forward ? c.after : c.before;
    if (s.roster) level_.setRoster(forward ? s.rosterAfter : s.rosterBefore);
    if (s.name) level_.setName(forward ? s.nameAfter : s.nameBefore);
    changed();
}

bool EditorDocument::undo() {
    if (stroke_.active) endStroke();
    if (done_ == 0) return false;
    // done_ goes down before it is used as an index: from 3 it becomes 2 and steps_[2] is
    // reversed. redo() then applies steps_[2] and returns done_ to 3.
    apply(steps_[--done_], false);
    return true;
}

bool EditorDocument::redo() {
    if (stroke_.active) endStroke();
    if (done_ == steps_.size()) return false;
    apply(steps_[done_++], true);
    return true;
}

bool EditorDocument::unsaved() const { return stroke_.active || stateId() != savedId_; }

void EditorDocument::markSaved() {
    // The stroke has to become a step first, so that the id saved below includes its cells.
    if (stroke_.active) endStroke();
    savedId_ = stateId();
}

} // namespace game::editor
