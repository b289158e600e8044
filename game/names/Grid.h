#pragma once
// A grid of cell codes indexed [row, column]; row 0 is the bottom row.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

struct Grid {
    int rows = 0;
    int cols = 0;
    std::vector<int32_t> cells;

    Grid() = default;
    Grid(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r) * static_cast<size_t>(c), 0) {}

    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
    int32_t& operator()(int r, int c) { return cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
    int32_t operator()(int r, int c) const { return cells[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)]; }
    // Reads outside the grid as `outside` (the field's edge is solid to everyone).
    int32_t at(int r, int c, int32_t outside = 1) const { return inside(r, c) ? (*this)(r, c) : outside; }
    bool empty() const { return cells.empty(); }
    bool operator==(const Grid&) const = default;
};

// World position to cell: truncation toward zero, as every rule of the field uses.
inline int cellOf(float worldCoord) { return static_cast<int>(worldCoord * 0.03125f); }

} // namespace game
