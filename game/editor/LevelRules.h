#pragma once
// The rules a level must keep to be played: the fixed layout (three spawn
// points with free footprints, the base in its ring, a free start) and a way
// for a 2 x 2 tank from every spawn point to the player's start. The one
// place the game states them: the editor shows them, --validate-level prints
// them, a custom level is refused on them, and tools/levels/validate.py keeps
// the same rules for the shipped levels (a test holds the two together).
#include <cstdint>
#include <string>
#include <vector>

#include "game/editor/Layout.h"
#include "game/names/Grid.h"

namespace game::editor {

enum class Problem : uint8_t {
    SpawnMissing,    // a spawn anchor of the layout holds no spawn point (cells: the anchors)
    SpawnOutOfPlace, // a spawn point anywhere else (cells: those)
    SpawnBlocked,    // a cell of a spawn's footprint is not free ground (cells: those)
    BaseMoved,       // the base is not on its four cells (cells: where it is missing or extra)
    RingBroken,      // the ring is not on its eight cells (cells: where it is missing or extra)
    StartBlocked,    // a cell of the player's start or its lane is not free ground (cells: those)
    Unreachable,     // a 2 x 2 tank cannot drive from this spawn to the start (cells: the spawn's anchor)
};
constexpr int kProblemKinds = 7;

struct LevelProblem {
    Problem kind;
    std::vector<Cell> cells; // bottom row first, then by column: the cells to mark
    bool operator==(const LevelProblem&) const = default;
};

// Every problem of a 26 x 26 grid, at most one of each kind (Unreachable once
// per spawn that cannot get through), in the order of the enum. Empty: the
// level is sound. A grid of any other size is one SpawnMissing problem with
// no cells and a log line: it is no level at all (the files refuse those).
std::vector<LevelProblem> checkLevel(const Grid& grid);

// Can a 2 x 2 tank drive from anchor `from` to anchor `to`, a whole cell at a
// time, over cells it can drive or shoot through (free ground, woods, ice,
// brick, spawn points)? Steel, water, the base and its ring block it.
bool tankCanReach(const Grid& grid, Cell from, Cell to);

// "spawn-missing", "spawn-out-of-place", ...: what --validate-level prints
// and the tools compare.
const char* problemCode(Problem p);
// The string-table key of the problem's text, shown in the player's language.
const char* problemTextKey(Problem p);
// "PROBLEM-CODE at (r, c) (r, c): " and the text in the language in use: one
// line of --validate-level's output.
std::string problemLine(const LevelProblem& p);

} // namespace game::editor
