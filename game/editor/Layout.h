#pragma once
// The fixed layout every level keeps (docs/levels.md, "The fixed layout") and
// the colour key of the level pictures, in one place for the editor, its rules,
// its files and its share code. The game's spawner, base and player start are
// written for exactly these cells, so a level that moves them is no level.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

namespace game::editor {

constexpr int kSide = 26;            // the field: 26 x 26 cells
constexpr int kCells = kSide * kSide;
constexpr int kEnemies = 20;         // a roster's tanks

// A cell of the field: row 0 is the bottom row, as the grid reads it.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
    bool inside() const { return row >= 0 && col >= 0 && row < kSide && col < kSide; }
    // Left and right swapped: the other half of a mirrored stroke.
    Cell mirrored() const { return {row, kSide - 1 - col}; }
    int index() const { return row * kSide + col; }
};

// A 2 x 2 tank is named by its anchor, the upper-left cell of its footprint.
inline std::array<Cell, 4> footprint(Cell anchor) {
    return {{anchor, {anchor.row, anchor.col + 1}, {anchor.row - 1, anchor.col}, {anchor.row - 1, anchor.col + 1}}};
}

inline constexpr std::array<Cell, 3> kSpawnAnchors{{{25, 0}, {25, 12}, {25, 24}}};
inline constexpr std::array<Cell, 4> kBaseCells{{{0, 12}, {0, 13}, {1, 12}, {1, 13}}};
inline constexpr std::array<Cell, 8> kRingCells{{{0, 11}, {1, 11}, {2, 11}, {0, 14}, {1, 14}, {2, 14}, {2, 12}, {2, 13}}};
// The anchor the player starts on and enemies drive to when they go for the base.
inline constexpr Cell kPlayerAnchor{1, 8};
// The player's footprint and the lane from it to the ring, so an enemy that
// reaches the base target faces the ring with nothing in between.
inline constexpr std::array<Cell, 5> kStartFreeCells{{{0, 8}, {0, 9}, {1, 8}, {1, 9}, {1, 10}}};

// What the fixed layout puts in a cell, or nothing where the player paints.
// Spawn anchors, base and ring hold their codes; the rest of a spawn's
// footprint and the start cells are free ground that may not be painted.
std::optional<int32_t> fixedCode(Cell c);
inline bool isFixed(Cell c) { return fixedCode(c).has_value(); }

// The six things a player paints with, in the palette's order (keys 1-6).
enum class Material : uint8_t { Free, Brick, Steel, Woods, Water, Ice };
constexpr int kMaterials = 6;
int32_t codeOf(Material m);
// Only the six paintable codes have a material; a spawn, base or ring code
// (or a run-time tank code) has none.
std::optional<Material> materialOf(int32_t code);
// "free", "brick", ...: the names the dump and the logs use.
const char* materialName(Material m);

// The level pictures' colour key (RGB, alpha ignored): the same key the game
// scene's block templates carry (a test holds the two together).
struct KeyColour {
    int32_t code;
    engine::Color32 colour;
};
const std::array<KeyColour, 9>& colourKey();
std::optional<int32_t> codeOfColour(uint8_t r, uint8_t g, uint8_t b);
engine::Color32 colourOf(int32_t code); // black for a code outside the key

} // namespace game::editor
