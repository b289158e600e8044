/*
 * Judges a level grid against the fixed layout and tests whether a 2 x 2 tank can get from one
 * place to another. checkLevel compares the grid with the layout's cell tables, gathers the
 * offending cells by kind of problem, and then runs tankCanReach from the spawn anchors to the
 * player's anchor. The remaining functions turn a problem into its code, its text key and a
 * printable line. Nothing is kept between calls, so the result depends on the grid alone.
 */
#include "game/editor/LevelRules.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "game/localisation/Localisation.h"
#include "game/map/CellCode.h"

namespace game::editor {

namespace {

// What a tank can get through on its way: brick can be shot away, and the
// map builder empties the spawn cells once their spawn points are placed.
bool passable(int32_t code) {
    return code == cell::kFree || code == cell::kBrick || code == cell::kSpawn || code == cell::kWoods ||
           code == cell::kIce;
}

// The bounds leave room for a row below the anchor and a column to its right: on a 26 x 26 grid
// anchors run over rows 1 to 25 and columns 0 to 24. They are tested before the footprint's cells
// are read.
bool anchorFits(const Grid& g, Cell a) {
    if (a.row < 1 || a.row >= g.rows || a.col < 0 || a.col >= g.cols - 1) return false;
    for (Cell c : footprint(a))
        if (!passable(g(c.row, c.col))) return false;
    return true;
}

void sortCells(std::vector<Cell>& cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
}

// The cells where `code` should be but is not, and where it is but should not be.
template <size_t N>
std::vector<Cell> misplaced(const Grid& g, int32_t code, const std::array<Cell, N>& want) {
    // Scans the whole field, so the grid must already be known to be 26 x 26. A cell is reported
    // when exactly one of "wanted" and "holds the code" is true, so missing and surplus cells come
    // back in one list.
    std::vector<Cell> out;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const bool wanted = std::find(want.begin(), want.end(), Cell{r, c}) != want.end();
            if (wanted != (g(r, c) == code)) out.push_back({r, c});
        }
    return out;
}

} // namespace

// A breadth-first search over anchors, not single cells: a gap one cell wide does not let the tank
// through, because anchorFits tests the full footprint at each step. A cell is marked when it is
// queued, not when it is taken out, so it enters the queue once at most and kCells slots are
// enough.
bool tankCanReach(const Grid& g, Cell from, Cell to) {
    if (!anchorFits(g, from) || !anchorFits(g, to)) return false;
    std::array<bool, kCells> seen{};
    std::array<Cell, kCells> queue;
    size_t head = 0, tail = 0;
    queue[tail++] = from;
    seen[static_cast<size_t>(from.index())] = true;
    while (head < tail) {
        const Cell c = queue[head++];
        if (c == to) return true;
        const Cell around[4] = {{c.row + 1, c.col}, {c.row - 1, c.col}, {c.row, c.col + 1}, {c.row, c.col - 1}};
        for (Cell n : around) {
            // inside() has to come first, since the index of a cell off the field must not be used
            // on `seen`.
            if (!n.inside() || seen[static_cast<size_t>(n.index())] || !anchorFits(g, n)) continue;
            seen[static_cast<size_t>(n.index())] = true;
            queue[tail++] = n;
        }
    }
    return false;
}

std::vector<LevelProblem> checkLevel(const Grid& g) {
    std::vector<LevelProblem> out;
    // The steps below index the grid by the fixed layout, so a grid of another size has to leave
    // here.
    if (g.rows != kSide || g.cols != kSide || g.cells.size() != static_cast<size_t>(kCells)) {
        engine::Log::error("level rules: a level is 26 x 26 cells, this grid " + std::to_string(g.cols) + " x " +
                           std::to_string(g.rows));
        out.push_back({Problem::SpawnMissing, {}});
        return out;
    }
    // An empty list adds no problem, which is how a sound level ends with an empty result.
    auto add = [&out](Problem p, std::vector<Cell> cells) {
        if (cells.empty()) return;
        sortCells(cells);
        out.push_back({p, std::move(cells)});
    };
    std::vector<Cell> missing, extra, blocked;
    // The content of a misplaced cell tells the two cases apart: a spawn code there is one too
    // many, anything else is an anchor without its spawn point.
    for (const Cell c : misplaced(g, cell::kSpawn, kSpawnAnchors))
        (g(c.row, c.col) == cell::kSpawn ? extra : missing).push_back(c);
    for (Cell a : kSpawnAnchors)
        for (Cell c : footprint(a))
            if (!(c == a) && g(c.row, c.col) != cell::kFree) blocked.push_back(c);
    // A spawn point in another's footprint is told once, as out of place.
    std::erase_if(blocked, [&g](Cell c) { return g(c.row, c.col) == cell::kSpawn; });
    add(Problem::SpawnMissing, missing);
    add(Problem::SpawnOutOfPlace, extra);
    add(Problem::SpawnBlocked, blocked);
    add(Problem::BaseMoved, misplaced(g, cell::kBase, kBaseCells));
    add(Problem::RingBroken, misplaced(g, cell::kBaseWall, kRingCells));
    std::vector<Cell> start;
    for (Cell c : kStartFreeCells)
        if (g(c.row, c.col) != cell::kFree) start.push_back(c);
    add(Problem::StartBlocked, start);
    // These go in directly, one problem per spawn. Brick on a spawn's footprint gives SpawnBlocked
    // but leaves the way open, while steel there gives Unreachable as well.
    for (Cell a : kSpawnAnchors)
        if (!tankCanReach(g, a, kPlayerAnchor)) out.push_back({Problem::Unreachable, {a}});
    return out;
}

const char* problemCode(Problem p) {
    switch (p) {
    case Problem::SpawnMissing: return "spawn-missing";
    case Problem::SpawnOutOfPlace: return "spawn-out-of-place";
    case Problem::SpawnBlocked: return "spawn-blocked";
    case Problem::BaseMoved: return "base-moved";
    case Problem::RingBroken: return "ring-broken";
    case Problem::StartBlocked: return "start-blocked";
    case Problem::Unreachable: return "unreachable";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

const char* problemTextKey(Problem p) {
    switch (p) {
    case Problem::SpawnMissing: return "EditorProblemSpawnMissing";
    case Problem::SpawnOutOfPlace: return "EditorProblemSpawnOutOfPlace";
    case Problem::SpawnBlocked: return "EditorProblemSpawnBlocked";
    case Problem::BaseMoved: return "EditorProblemBaseMoved";
    case Problem::RingBroken: return "EditorProblemRingBroken";
    case Problem::StartBlocked: return "EditorProblemStartBlocked";
    case Problem::Unreachable: return "EditorProblemUnreachable";
    }
    return "EditorProblemSpawnMissing";
}

// With cells the line reads like "spawn-blocked at (24, 0) (24, 1): text", row before column;
// without cells the " at" is left out too.
std::string problemLine(const LevelProblem& p) {
    std::string s = problemCode(p.kind);
    if (!p.cells.empty()) s += " at";
    for (Cell c : p.cells) s += " (" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")";
    return s + ": " + Localisation::GetString(problemTextKey(p.kind));
}

} // namespace game::editor
