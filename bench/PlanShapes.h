#pragma once
// Fields made to be dear for the planner, for the benchmark's search for its
// worst plan (bench-pathfinding_bench) and the exactness test: open floors
// flooded to every target column, spirals and winding corridors (the most
// waves a plan can run), combs (a front split into many branches, so a wave
// spans many rows), and random walls. Each shape is asked from both ends and
// with the hunter walled in (the flood then covers everything it can reach).
// A plan's cost grows with the waves run times the rows they span, so these
// are the floods that are long, wide, or both.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/names/Grid.h"

namespace bench {

struct ShapePlan {
    game::Grid live;
    int startX, startY, targetX, targetY;
    std::string name;
};

namespace shapes {

constexpr int kSide = 26;  // every level's field

inline uint64_t mix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A 2 x 2 tank at anchor (x, y): its anchor code and 11s on the other three
// cells (the row below, the column right), as the game writes an enemy.
inline void putHunter(game::Grid& g, int x, int y) {
    if (g.inside(y, x)) g(y, x) = 3;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}})
        if (g.inside(y + dy, x + dx)) g(y + dy, x + dx) = 11;
}

// Steel round the hunter's footprint: nothing reaches it.
inline void wallIn(game::Grid& g, int x, int y) {
    for (int r = y - 2; r <= y + 1; ++r)
        for (int c = x - 1; c <= x + 2; ++c)
            if (g.inside(r, c) && (r == y - 2 || r == y + 1 || c == x - 1 || c == x + 2)) g(r, c) = 2;
}

// Anchors a 2 x 2 tank can stand on (its cell, the one right, the row below).
inline bool standable(const game::Grid& g, int x, int y) {
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}}) {
        const int32_t c = g.at(y + dy, x + dx, 1);
        if (c != 0 && c != 6 && c != 8) return false;
    }
    return true;
}

// The standable anchors in scan order, bottom row first.
inline std::vector<std::pair<int, int>> anchors(const game::Grid& g) {
    std::vector<std::pair<int, int>> out;
    for (int y = 1; y < g.rows; ++y)
        for (int x = 0; x + 1 < g.cols; ++x)
            if (standable(g, x, y)) out.push_back({x, y});
    return out;
}

// A corridor `width` cells wide spiralling in from the field's corner, walls
// one cell thick: on a coarse grid of squares `width` + 1 apart, the squares
// in spiral order (along the bottom, up the right, along the top, down the
// left, then the next ring in), each carved and joined to the one before.
inline game::Grid spiral(int width) {
    game::Grid g(kSide, kSide);
    std::fill(g.cells.begin(), g.cells.end(), 1);
    const int step = width + 1, n = (kSide + 1) / step;
    auto carve = [&](int x0, int y0, int x1, int y1) {
        for (int r = std::min(y0, y1); r <= std::max(y0, y1); ++r)
            for (int c = std::min(x0, x1); c <= std::max(x0, x1); ++c)
                if (g.inside(r, c)) g(r, c) = 0;
    };
    int lo = 0, hi = n - 1, px = -1, py = -1;
    auto visit = [&](int cx, int cy) {
        carve(cx * step, cy * step, cx * step + width - 1, cy * step + width - 1);
        if (px >= 0) carve(std::min(px, cx) * step, std::min(py, cy) * step, std::max(px, cx) * step + width - 1,
                           std::max(py, cy) * step + width - 1);
        px = cx;
        py = cy;
    };
    while (lo <= hi) {
        for (int x = lo; x <= hi; ++x) visit(x, lo);
        for (int y = lo + 1; y <= hi; ++y) visit(hi, y);
        if (lo < hi) {
            for (int x = hi - 1; x >= lo; --x) visit(x, hi);
            for (int y = hi - 1; y > lo; --y) visit(lo, y);
        }
        ++lo;
        --hi;
    }
    return g;
}

// A corridor `width` wide winding across the field, rows (or columns, when
// `upright`) of it joined at alternate ends.
inline game::Grid serpentine(int width, bool upright) {
    game::Grid g(kSide, kSide);
    std::fill(g.cells.begin(), g.cells.end(), 1);
    const int step = width + 1;
    for (int band = 0; band * step < kSide; ++band) {
        const int a = band * step;
        for (int k = 0; k < width && a + k < kSide; ++k)
            for (int t = 0; t < kSide; ++t) (upright ? g(t, a + k) : g(a + k, t)) = 0;
        if (a + width < kSide && a + step < kSide) {
            const int door = band % 2 ? 0 : kSide - width;
            for (int t = door; t < door + width; ++t) (upright ? g(t, a + width) : g(a + width, t)) = 0;
        }
    }
    return g;
}

// A spine `width` wide along one edge with teeth `width` wide every
// width + gap cells running across the field: a front that splits into a
// branch a tooth.
inline game::Grid comb(int width, int gap, bool upright) {
    game::Grid g(kSide, kSide);
    std::fill(g.cells.begin(), g.cells.end(), 1);
    auto open = [&](int along, int across) {
        if (along < kSide && across < kSide) (upright ? g(along, across) : g(across, along)) = 0;
    };
    for (int t = 0; t < kSide; ++t)
        for (int k = 0; k < width; ++k) open(t, k);
    for (int a = 0; a < kSide; a += width + gap)
        for (int k = 0; k < width; ++k)
            for (int t = width; t < kSide; ++t) open(a + k, t);
    return g;
}

// Walls at random, `percent` of the cells, in 1 x 1 or 2 x 2 blocks.
inline game::Grid randomWalls(uint64_t seed, int percent, bool blocks) {
    game::Grid g(kSide, kSide);
    uint64_t s = seed;
    for (int y = 0; y < kSide; y += blocks ? 2 : 1)
        for (int x = 0; x < kSide; x += blocks ? 2 : 1)
            if (static_cast<int>(mix(s) % 100) < percent)
                for (int dy = 0; dy < (blocks ? 2 : 1); ++dy)
                    for (int dx = 0; dx < (blocks ? 2 : 1); ++dx)
                        if (g.inside(y + dy, x + dx)) g(y + dy, x + dx) = 1 + static_cast<int>(mix(s) % 2);
    return g;
}

// The requests made of one field: its first and last standable anchors as
// hunter and target both ways round, and each with the hunter walled in at
// the other's end.
inline void askBothWays(const game::Grid& field, const std::string& name, std::vector<ShapePlan>& out) {
    const auto a = anchors(field);
    if (a.size() < 2) return;
    const auto first = a.front(), last = a.back();
    for (int flip = 0; flip < 2; ++flip) {
        const auto from = flip ? last : first, to = flip ? first : last;
        game::Grid g = field;
        putHunter(g, from.first, from.second);
        out.push_back({g, from.first, from.second, to.first, to.second, name + (flip ? ", reversed" : "")});
        game::Grid walled = field;
        wallIn(walled, from.first, from.second);
        putHunter(walled, from.first, from.second);
        out.push_back({walled, from.first, from.second, to.first, to.second,
                       name + (flip ? ", reversed" : "") + ", hunter walled in"});
    }
}

} // namespace shapes

// Every shape of the search, with its requests.
inline std::vector<ShapePlan> searchShapes() {
    using namespace shapes;
    std::vector<ShapePlan> out;
    // Open floors: the target at every column, on the bottom and top rows,
    // the hunter in the far corner, reachable and walled in.
    for (int ty : {1, kSide - 1})
        for (int tx = 0; tx + 1 < kSide; ++tx)
            for (auto [hx, hy] : {std::pair{kSide - 2, kSide - 1}, std::pair{0, kSide - 1}, std::pair{kSide - 2, 1},
                                  std::pair{0, 1}}) {
                if (hx == tx && hy == ty) continue;
                const std::string name = "open floor, target (" + std::to_string(tx) + "," + std::to_string(ty) +
                                         "), hunter (" + std::to_string(hx) + "," + std::to_string(hy) + ")";
                game::Grid g(kSide, kSide);
                putHunter(g, hx, hy);
                out.push_back({g, hx, hy, tx, ty, name});
                game::Grid walled(kSide, kSide);
                wallIn(walled, hx, hy);
                putHunter(walled, hx, hy);
                out.push_back({walled, hx, hy, tx, ty, name + ", hunter walled in"});
            }
    for (int width : {2, 3, 4}) {
        askBothWays(spiral(width), "spiral " + std::to_string(width) + " wide", out);
        for (bool upright : {false, true}) {
            askBothWays(serpentine(width, upright),
                        std::string("winding corridor ") + std::to_string(width) + " wide" + (upright ? ", upright" : ""),
                        out);
            for (int gap : {1, 2, 3})
                askBothWays(comb(width, gap, upright),
                            "comb, teeth " + std::to_string(width) + " wide " + std::to_string(gap) + " apart" +
                                (upright ? ", upright" : ""),
                            out);
        }
    }
    for (uint64_t seed = 1; seed <= 40; ++seed)
        for (int percent : {10, 25, 40})
            for (bool blocks : {false, true})
                askBothWays(randomWalls(seed, percent, blocks),
                            "random walls " + std::to_string(percent) + "%" + (blocks ? " in 2x2 blocks" : "") +
                                ", seed " + std::to_string(seed),
                            out);
    return out;
}

} // namespace bench
