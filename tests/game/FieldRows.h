#pragma once
// Level pictures written as 26 text rows in the tests: one character a cell,
// in the level tools' letters, row 0 at the bottom.
#include <string>
#include <vector>

namespace testing_game {

using Rows = std::vector<std::string>;

inline Rows emptyRows() { return Rows(26, std::string(26, '.')); }

inline void put(Rows& rows, int r, int c, char ch) { rows[static_cast<size_t>(25 - r)][static_cast<size_t>(c)] = ch; }

// The base (rows 0-1, columns 12-13) in its ring of eight brick blocks.
inline void putBaseInRing(Rows& rows) {
    for (int r = 0; r <= 2; ++r) {
        put(rows, r, 11, 'o');
        put(rows, r, 14, 'o');
    }
    put(rows, 2, 12, 'o');
    put(rows, 2, 13, 'o');
    for (int r = 0; r <= 1; ++r)
        for (int c = 12; c <= 13; ++c) put(rows, r, c, 'E');
}

} // namespace testing_game
