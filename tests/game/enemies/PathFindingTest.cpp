// Path finding of the hunters: hand-checked weight maps and walk steps, then
// the fast planner held to the literal flood on generated grids and on every
// level of the game at several moments of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PlanFixture.h"
#include "bench/PlanShapes.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "game/enemies/PathFinding.h"
#include "game/scenes/FieldTemplates.h"

using namespace engine;
using namespace game;

namespace {

// ---------------------------------------------------------------------------
// Grids from pictures: rows of characters, top row first (as on screen).
// . free  # brick  @ steel  S enemy anchor  x enemy mark (11)  P player (4)
// T woods  w water  i ice  o base wall  E base  ? an unknown code (10)
Grid gridOf(const std::vector<std::string>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    Grid g(h, w);
    const std::string chars = ".#@SxPTwioE?";
    const int codes[] = {0, 1, 2, 3, 11, 4, 6, 7, 8, 5, 9, 10};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const char ch = rows[static_cast<size_t>(h - 1 - r)][static_cast<size_t>(c)];
            const auto k = chars.find(ch);
            g(r, c) = k == std::string::npos ? 0 : codes[k];
        }
    return g;
}

// A weight map from rows of numbers, top row first.
Grid weightsOf(const std::vector<std::vector<int>>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    Grid g(h, w);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) g(r, c) = rows[static_cast<size_t>(h - 1 - r)][static_cast<size_t>(c)];
    return g;
}

std::string show(const Grid& g) {
    std::ostringstream out;
    for (int r = g.rows - 1; r >= 0; --r) {
        for (int c = 0; c < g.cols; ++c) out << (c ? " " : "") << g(r, c);
        out << "\n";
    }
    return out.str();
}

struct Request {
    int startX, startY, targetX, targetY;
};

std::string describe(const Grid& live, const Request& q) {
    std::ostringstream out;
    out << live.cols << "x" << live.rows << " start (" << q.startX << "," << q.startY << ") target (" << q.targetX << ","
        << q.targetY << ")\n"
        << show(live);
    return out.str();
}

// The planner on one request, with the widest vectors this processor offers
// and with the portable ones; the reference is the judge.
void expectSameAsReference(const Grid& live, const Request& q, Grid& fast, Grid& ref) {
    referenceFlood(live, q.startX, q.startY, q.targetX, q.targetY, ref);
    for (auto plan : {planWeights, planWeightsPortable}) {
        plan(live, q.startX, q.startY, q.targetX, q.targetY, fast);
        if (fast == ref) continue;
        ADD_FAILURE() << describe(live, q) << "reference:\n" << show(ref)
                      << (plan == planWeights ? "planner:\n" : "portable planner:\n") << show(fast);
        return;
    }
}

// ---------------------------------------------------------------------------
// Hand-checked floods. Each map was worked out on paper, wave by wave.

struct FloodCase {
    const char* name;
    std::vector<std::string> picture;
    Request q;
    std::vector<std::vector<int>> weights;
};

TEST(PathFindingFlood, HandCheckedMaps) {
    const FloodCase cases[] = {
        // Target two cells right of the start: the cell between gets 1, the
        // start 2, and the flood stops with the wave that reached the start.
        {"open floor, target two to the right",
         {"....", "....", "...."},
         {0, 2, 2, 2},
         {{2, 1, 0, -1}, {-1, 2, 1, -1}, {-1, -1, -1, -1}}},
        // The target's own down and right moves are walled off, so in wave 1
        // the right move of its left neighbour and the down move of the cell
        // above it write 2 over the target's 0; the start is never reached.
        {"target overwritten, start unreachable",
         {"....", "...#", "....", ".#.."},
         {3, 3, 1, 2},
         {{2, 1, -1, -1}, {1, 2, -1, -2}, {-1, -1, -1, -1}, {-1, -2, -1, -1}}},
        // The target in a corner pocket: the flood writes nothing, so the map
        // is the copy of the grid. Open are 0, 6 and 8, the hunter's own
        // anchor (S at (4,5)), and 11s in row 4 (below it) and column 5
        // (right of it) whoever wrote them; every other code is blocked,
        // a 3 and 11s elsewhere and codes outside the table included. The
        // target's footprint is set whatever it held (the brick at (0,1)).
        {"copy of the grid, own marks and 11 lanes",
         {"..x..x..", "....x...", "x...Sx.S", "xx..xx.x", ".@T#wi.x", "#.oPE?x.", "#.#.....", "..#....."},
         {4, 5, 0, 1},
         {{-1, -1, -2, -1, -1, -1, -1, -1},
          {-1, -1, -1, -1, -2, -1, -1, -1},
          {-2, -1, -1, -1, -1, -1, -1, -2},
          {-1, -1, -1, -1, -1, -1, -1, -1},
          {-1, -2, -1, -2, -2, -1, -1, -2},
          {-2, -1, -2, -2, -2, -2, -2, -1},
          {0, -1, -2, -1, -1, -1, -1, -1},
          {-1, -1, -2, -1, -1, -1, -1, -1}}},
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid live = gridOf(c.picture);
        const Grid want = weightsOf(c.weights);
        for (auto plan : {referenceFlood, planWeights, planWeightsPortable}) {
            Grid w;
            plan(live, c.q.startX, c.q.startY, c.q.targetX, c.q.targetY, w);
            EXPECT_EQ(show(w), show(want));
        }
    }
}

// Another tank's marks shut a corridor two cells wide; its 11s let the
// hunter through only along the row below the hunter's anchor or the column
// right of it.
TEST(PathFindingFlood, ForeignElevensOpenOnlyAlongTheStartLanes) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Request q;
        bool reached;
    };
    const Request across{1, 2, 7, 2}, downward{1, 8, 1, 2};
    const Case cases[] = {
        {"11 in the row below the hunter", {"##########", "#Sx......#", "#xx...x..#", "##########"}, across, true},
        {"11 in the hunter's row", {"##########", "#Sx..x...#", "#xx......#", "##########"}, across, false},
        {"3 in the row below the hunter", {"##########", "#Sx......#", "#xx...S..#", "##########"}, across, false},
        {"no foreign marks", {"##########", "#Sx......#", "#xx......#", "##########"}, across, true},
        {"11 in the column right of the hunter",
         {"####", "#Sx#", "#xx#", "#..#", "#.x#", "#..#", "#..#", "#..#", "#..#", "####"}, downward, true},
        {"11 in the hunter's column",
         {"####", "#Sx#", "#xx#", "#..#", "#x.#", "#..#", "#..#", "#..#", "#..#", "####"}, downward, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid live = gridOf(c.picture);
        for (auto plan : {referenceFlood, planWeights, planWeightsPortable}) {
            Grid w;
            plan(live, c.q.startX, c.q.startY, c.q.targetX, c.q.targetY, w);
            EXPECT_EQ(w(c.q.startY, c.q.startX) >= 1, c.reached) << show(w);
        }
    }
}

TEST(PathFindingFlood, StartThatCannotBeReachedOrStoodOn) {
    // Enclosed start: it stays -1 while the flood fills the rest of the room.
    const Grid boxed = gridOf({"..........", ".####.....", ".#..#.....", ".#..#.....", ".####.....", ".........."});
    // The hunter stands on water: its anchor is blocked.
    const Grid onWater = gridOf({"..........", "..........", "..w.......", "..........", "..........", ".........."});
    for (auto plan : {referenceFlood, planWeights, planWeightsPortable}) {
        Grid w;
        plan(boxed, 2, 3, 7, 4, w);
        EXPECT_EQ(w(3, 2), kWeightOpen);
        EXPECT_GE(w(1, 5), 1);  // the room around the box is flooded
        const WalkStep s = chooseWalkStep(w, 2, 3, 4, {});
        EXPECT_FALSE(s.turns);
        EXPECT_EQ(s.changeState + s.staysPut(2, 3), 5);

        // A blocked start ends the flood after its first wave.
        plan(onWater, 2, 3, 7, 4, w);
        EXPECT_EQ(w(3, 2), kWeightBlocked);
        EXPECT_EQ(*std::max_element(w.cells.begin(), w.cells.end()), 1);
    }
}

TEST(PathFindingFlood, TargetsAtTheEdgesAndInvalidRequests) {
    const Grid open(6, 7);
    struct Case {
        Request q;
        bool valid;
    };
    const Case cases[] = {
        {{0, 5, 0, 1}, true},    // bottom-left anchor
        {{0, 1, 5, 5}, true},    // top-right anchor
        {{6, 0, 5, 1}, true},    // start in the last column and bottom row
        {{2, 2, 2, 2}, true},    // start on the target
        {{0, 5, 6, 3}, false},   // target's right column outside
        {{0, 5, 3, 0}, false},   // target's row below outside
        {{7, 2, 3, 3}, false},   // start outside
        {{0, -1, 3, 3}, false},  // start outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(open, c.q));
        Grid ref, fast;
        expectSameAsReference(open, c.q, fast, ref);
        EXPECT_EQ(planInputsValid(open, c.q.startX, c.q.startY, c.q.targetX, c.q.targetY), c.valid);
        if (c.valid) continue;
        ASSERT_EQ(fast.rows, 6);
        ASSERT_EQ(fast.cols, 7);
        EXPECT_TRUE(std::all_of(fast.cells.begin(), fast.cells.end(), [](int32_t v) { return v == kWeightBlocked; }));
    }
    for (auto plan : {referenceFlood, planWeights, planWeightsPortable}) {  // start on the target: done after wave 0
        Grid w;
        plan(open, 2, 2, 2, 2, w);
        EXPECT_EQ(w(2, 2), 0);
        EXPECT_EQ(*std::max_element(w.cells.begin(), w.cells.end()), 1);
    }
}

TEST(PathFindingFlood, PlansReuseTheWeightMapStorage) {
    const Grid a = gridOf({"......", "..#...", "......", "......"});
    Grid w;
    planWeights(a, 0, 3, 4, 1, w);
    const int32_t* storage = w.cells.data();
    const Grid first = w;
    for (int i = 0; i < 3; ++i) planWeights(a, 0, 3, 4, 1, w);
    EXPECT_EQ(w.cells.data(), storage);
    EXPECT_EQ(w, first);
}

// ---------------------------------------------------------------------------
// The walk step.

TEST(PathFindingWalk, DownhillChoice) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> weights;  // the tank stands at the centre (1,1)
        bool turns;
        Facing facing;
        int newX, newY;
        int counter;  // from 4, once the step is decided
    };
    const Case cases[] = {
        {"right wins over lower ones", {{9, 2, 9}, {1, 5, 3}, {9, 1, 9}}, true, Facing::Right, 2, 1, 4},
        {"up next", {{9, 3, 9}, {2, 5, 5}, {9, 1, 9}}, true, Facing::Up, 1, 2, 4},
        {"left next", {{9, -2, 9}, {4, 5, -1}, {9, 2, 9}}, true, Facing::Left, 0, 1, 4},
        {"down last", {{9, 6, 9}, {-1, 5, 7}, {9, 4, 9}}, true, Facing::Down, 1, 0, 4},
        {"equal weight is not downhill", {{9, 5, 9}, {5, 5, 5}, {9, 5, 9}}, false, Facing::Down, 1, 1, 4},
        {"weight 1 beside: turn, stay, reset", {{9, 3, 9}, {-1, 2, 2}, {9, 1, 9}}, true, Facing::Down, 1, 1, -1},
        {"weight 1 to the right", {{9, 1, 9}, {1, 2, 1}, {9, 1, 9}}, true, Facing::Right, 1, 1, -1},
        {"turning away from a target on the right", {{9, 2, 9}, {9, 3, 0}, {9, 9, 9}}, true, Facing::Up, 1, 2, -1},
        {"unreached tank", {{1, 1, 1}, {1, -1, 1}, {1, 1, 1}}, false, Facing::Down, 1, 1, 4},
        {"standing on the target", {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}}, false, Facing::Down, 1, 1, 5},
        {"standing on weight 1", {{2, 0, 2}, {2, 1, 2}, {2, 2, 2}}, false, Facing::Down, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkStep s = chooseWalkStep(weightsOf(c.weights), 1, 1, 4, {});
        EXPECT_EQ(s.turns, c.turns);
        if (c.turns) {
            EXPECT_EQ(s.facing, c.facing);
        }
        EXPECT_EQ(s.newX, c.newX);
        EXPECT_EQ(s.newY, c.newY);
        EXPECT_EQ(s.changeState, c.counter);
    }
}

// A neighbour beyond the edge is not looked at, even where the flat storage
// would wrap to a downhill cell of the next or previous row.
TEST(PathFindingWalk, NeighboursBeyondTheEdge) {
    struct Case {
        const char* name;
        int x, y;          // the tank, weight 5
        int lowX, lowY;    // the one cell of weight 2; all others 9
        bool turns;
    };
    const Case cases[] = {
        {"right edge, wrapped right", 3, 1, 0, 2, false},
        {"left edge, wrapped left", 0, 2, 3, 1, false},
        {"top edge", 1, 3, 1, 0, false},
        {"bottom edge", 2, 0, 2, 3, false},
        {"right edge, up inside", 3, 1, 3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid w(4, 4);
        std::fill(w.cells.begin(), w.cells.end(), 9);
        w(c.y, c.x) = 5;
        w(c.lowY, c.lowX) = 2;
        EXPECT_EQ(chooseWalkStep(w, c.x, c.y, 0, {}).turns, c.turns);
    }
}

TEST(PathFindingWalk, BaseApproach) {
    // The tank at anchor (8, 3) with a lower cell below it.
    Grid w(26, 26);
    std::fill(w.cells.begin(), w.cells.end(), 9);
    w(3, 8) = 5;
    w(2, 8) = 4;
    struct Case {
        const char* name;
        WalkContext ctx;
        int newY, counter;
    };
    const Case cases[] = {
        {"attacking, on the spot, base cell free: two rows further down", {true, true, 0}, 0, 6},
        {"base cell still walled", {true, true, 5}, 2, 6},
        {"not exactly on the spot", {true, false, 0}, 2, 6},
        {"hunting the player", {false, true, 0}, 2, 6},
        {"a tank's anchor on the base cell resets the counter", {false, false, 3}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WalkStep s = chooseWalkStep(w, 8, 3, 6, c.ctx);
        EXPECT_EQ(s.facing, Facing::Down);
        EXPECT_EQ(s.newX, 8);
        EXPECT_EQ(s.newY, c.newY);
        EXPECT_EQ(s.changeState, c.counter);
    }
    // On a real flood toward the base the cell below is the target's
    // neighbour: the tank would stay, and the drop takes it onto the target.
    Grid live(26, 26), flooded;
    planWeights(live, 8, 3, kBaseTargetX, kBaseTargetY, flooded);
    const WalkStep s = chooseWalkStep(flooded, 8, 3, 6, {true, true, 0});
    EXPECT_EQ(s.facing, Facing::Down);
    EXPECT_EQ(s.newX, kBaseTargetX);
    EXPECT_EQ(s.newY, kBaseTargetY);
    EXPECT_TRUE(isBaseApproachPoint(256.f, 96.f, 0.f));
    EXPECT_FALSE(isBaseApproachPoint(256.f, 96.001f, 0.f));
    EXPECT_FALSE(isBaseApproachPoint(256.f, 96.f, 0.01f));
}

// A hunter on an open floor walks to its target plan by plan and then waits
// beside it without giving up.
TEST(PathFindingWalk, HuntReachesTheTargetAndStaysBeside) {
    Grid live(26, 26), w;
    int x = 2, y = 20, counter = 0;
    const int tx = 17, ty = 5;
    WalkStep s;
    for (int step = 0; step < 60; ++step) {
        planWeights(live, x, y, tx, ty, w);
        s = chooseWalkStep(w, x, y, counter, {});
        counter = s.changeState + s.staysPut(x, y);
        ASSERT_LE(counter, 9);
        x = s.newX;
        y = s.newY;
    }
    EXPECT_TRUE(s.turns);
    EXPECT_TRUE(s.staysPut(x, y));
    EXPECT_EQ(counter, 0);
    EXPECT_LE(std::abs(x - tx) + std::abs(y - ty), 2);
}

// ---------------------------------------------------------------------------
// Generated grids. A small generator of our own keeps the cases the same on
// every standard library.

struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
};

constexpr int kSolid[] = {1, 2, 5, 7, 9};
constexpr int kOdd[] = {4, 10, 12, -3, 100, 3, 11};

void putTank(Grid& g, int x, int y, int anchor, int mark) {
    if (g.inside(y, x)) g(y, x) = anchor;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}})
        if (g.inside(y + dy, x + dx)) g(y + dy, x + dx) = mark;
}

// Corridors two cells wide on a lattice of three, some doors only one wide.
void carveMaze(Grid& g, Rng& rng) {
    std::fill(g.cells.begin(), g.cells.end(), 1);
    const int nx = (g.cols + 1) / 3, ny = (g.rows + 1) / 3;
    if (nx < 1 || ny < 1) return;
    std::vector<char> seen(static_cast<size_t>(nx * ny), 0);
    auto open = [&](int r, int c) {
        if (g.inside(r, c)) g(r, c) = rng.chance(85) ? 0 : (rng.chance(50) ? 6 : 8);
    };
    auto room = [&](int i, int j) {
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) open(3 * j + dr, 3 * i + dc);
    };
    std::vector<std::pair<int, int>> stack{{rng.below(nx), rng.below(ny)}};
    seen[static_cast<size_t>(stack[0].second * nx + stack[0].first)] = 1;
    room(stack[0].first, stack[0].second);
    while (!stack.empty()) {
        auto [i, j] = stack.back();
        std::pair<int, int> options[4];
        int n = 0;
        for (auto [di, dj] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int a = i + di, b = j + dj;
            if (a >= 0 && b >= 0 && a < nx && b < ny && !seen[static_cast<size_t>(b * nx + a)]) options[n++] = {a, b};
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        auto [a, b] = options[rng.below(n)];
        seen[static_cast<size_t>(b * nx + a)] = 1;
        room(a, b);
        const bool narrow = rng.chance(15);
        if (a != i) {  // a door in the wall column between the two rooms
            const int c = 3 * std::max(a, i) - 1;
            open(3 * j, c);
            if (!narrow) open(3 * j + 1, c);
        } else {
            const int r = 3 * std::max(b, j) - 1;
            open(r, 3 * i);
            if (!narrow) open(r, 3 * i + 1);
        }
        stack.push_back({a, b});
    }
}

struct Generated {
    Grid live;
    Request q;
};

Generated generate(Rng& rng) {
    Generated out;
    // Mostly small grids (every cell near an edge, and cheap for the literal
    // flood), some of the field's size, some around the widths where the
    // planner changes how it holds a row (32 and 64 columns, a few low rows
    // of them), a few wider than one 64-bit word.
    int W, H;
    const int sizeKind = rng.below(100);
    if (sizeKind < 76) {
        W = rng.between(2, 14);
        H = rng.between(2, 14);
    } else if (sizeKind < 93) {
        W = H = 26;
    } else if (sizeKind < 97) {
        constexpr int kEdges[] = {30, 31, 32, 33, 34, 63, 64};
        W = rng.chance(50) ? kEdges[rng.below(7)] : rng.between(27, 64);
        H = rng.between(2, 12);
    } else {
        W = rng.between(60, 70);
        H = rng.between(2, 5);
    }
    Grid& g = out.live;
    g = Grid(H, W);
    const int floorKind = rng.below(4);
    if (floorKind == 0) {  // open floor of the drivable codes, a few walls
        for (int32_t& c : g.cells) c = rng.chance(6) ? kSolid[rng.below(5)] : (rng.chance(80) ? 0 : 6 + 2 * rng.below(2));
    } else if (floorKind == 1) {  // noise of every kind of code
        const int density = rng.between(5, 60);
        for (int32_t& c : g.cells) {
            if (!rng.chance(density)) c = rng.chance(75) ? 0 : 6 + 2 * rng.below(2);
            else c = rng.chance(80) ? kSolid[rng.below(5)] : kOdd[rng.below(7)];
        }
    } else if (floorKind == 2) {
        carveMaze(g, rng);
    } else {  // rooms of brick blocks, some knocked through
        for (int k = rng.below(W * H / 12 + 2); k > 0; --k) {
            const int x = rng.below(W), y = rng.below(H), w = rng.between(1, 4), h = rng.between(1, 4);
            const int code = kSolid[rng.below(5)];
            for (int r = y; r < std::min(H, y + h); ++r)
                for (int c = x; c < std::min(W, x + w); ++c) g(r, c) = rng.chance(85) ? code : 0;
        }
    }
    auto anchorX = [&] { return rng.chance(20) ? (rng.chance(50) ? 0 : W - 2) : rng.below(W - 1); };
    auto anchorY = [&] { return rng.chance(20) ? (rng.chance(50) ? 1 : H - 1) : rng.between(1, H - 1); };

    // Other tanks, now and then clipped by the edge.
    for (int k = rng.below(5); k > 0; --k) putTank(g, rng.below(W + 1) - 1, rng.below(H + 1), 3, 11);
    // The player, with stale 4s along its row and column now and then.
    int px = anchorX(), py = anchorY();
    const bool player = rng.chance(60);
    if (player) {
        putTank(g, px, py, 4, 4);
        if (rng.chance(30)) g(py, rng.below(W)) = 4;
        if (rng.chance(30)) g(rng.below(H), px) = 4;
    }
    Request& q = out.q;
    if (player && rng.chance(70)) {
        q.targetX = px;
        q.targetY = py;
    } else {
        q.targetX = anchorX();
        q.targetY = anchorY();
    }
    const int startKind = rng.below(100);
    if (startKind < 70) {  // a hunter on its own marks
        q.startX = anchorX();
        q.startY = anchorY();
        putTank(g, q.startX, q.startY, 3, 11);
        if (rng.chance(10)) g(q.startY, q.startX) = 0;  // marks not yet written
    } else if (startKind < 80) {  // any cell at all
        q.startX = rng.below(W);
        q.startY = rng.below(H);
    } else if (startKind < 85) {
        q.startX = q.targetX;
        q.startY = q.targetY;
    } else if (startKind < 92) {  // standing on something solid
        q.startX = anchorX();
        q.startY = anchorY();
        g(q.startY, q.startX) = kSolid[rng.below(5)];
    } else {  // walled in
        q.startX = anchorX();
        q.startY = anchorY();
        for (int r = q.startY - 2; r <= q.startY + 1; ++r)
            for (int c = q.startX - 1; c <= q.startX + 2; ++c)
                if (g.inside(r, c) && (r == q.startY - 2 || r == q.startY + 1 || c == q.startX - 1 || c == q.startX + 2))
                    g(r, c) = 2;
        putTank(g, q.startX, q.startY, 3, 11);
    }
    return out;
}

constexpr int kGeneratedGrids = 100000;

TEST(PathFindingDifferential, GeneratedGrids) {
    Rng rng{20240611};
    Grid fast, ref;
    // What the cases came to, so a generator that drifts into trivial cases shows.
    int reached = 0, unreached = 0, blockedStart = 0, targetOverwritten = 0, invalid = 0;
    for (int i = 0; i < kGeneratedGrids; ++i) {
        const Generated c = generate(rng);
        if (rng.chance(3)) std::fill(fast.cells.begin(), fast.cells.end(), 77);  // stale contents must not leak
        expectSameAsReference(c.live, c.q, fast, ref);
        if (HasFailure()) {
            ADD_FAILURE() << "case " << i;
            return;
        }
        if (!planInputsValid(c.live, c.q.startX, c.q.startY, c.q.targetX, c.q.targetY)) {
            ++invalid;
            continue;
        }
        const int32_t s = ref(c.q.startY, c.q.startX);
        (s >= 0 ? reached : s == kWeightOpen ? unreached : blockedStart)++;
        if (ref(c.q.targetY, c.q.targetX) != kWeightTarget) ++targetOverwritten;
    }
    RecordProperty("reached", reached);
    RecordProperty("unreached", unreached);
    EXPECT_EQ(invalid, 0);
    EXPECT_GT(reached, kGeneratedGrids / 4);
    EXPECT_GT(unreached, kGeneratedGrids / 20);
    EXPECT_GT(blockedStart, kGeneratedGrids / 50);
    EXPECT_GT(targetOverwritten, kGeneratedGrids / 200);
}

// ---------------------------------------------------------------------------
// The levels of the game, at several moments of play.

constexpr int kLevels = 175;

Grid loadLevel(int number) {
    const auto img = Assets::loadImage("Levels/" + std::to_string(number));
    if (!img) return {};
    Grid g(img->height, img->width);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            const Color32 p = img->pixel32(x, y);
            int code = 0;
            for (const KeyEntry& k : colourKey())
                if (k.colour.r == p.r && k.colour.g == p.g && k.colour.b == p.b) {
                    code = k.code;
                    break;
                }
            g(y, x) = code == 3 ? 0 : code;  // spawn points are free cells in the live grid
        }
    return g;
}

bool drivableFootprint(const Grid& g, int x, int y) {
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}}) {
        const int32_t c = g.at(y + dy, x + dx, 1);
        if (c != 0 && c != 6 && c != 8) return false;
    }
    return true;
}

// Anchors a tank can drive to from the spawn points, one cell at a time.
std::vector<std::pair<int, int>> reachableAnchors(const Grid& g, const std::vector<std::pair<int, int>>& from) {
    std::vector<char> seen(g.cells.size(), 0);
    std::vector<std::pair<int, int>> out;
    for (auto p : from)
        if (drivableFootprint(g, p.first, p.second) && !seen[static_cast<size_t>(p.second * g.cols + p.first)]) {
            seen[static_cast<size_t>(p.second * g.cols + p.first)] = 1;
            out.push_back(p);
        }
    for (size_t i = 0; i < out.size(); ++i) {
        const auto [x, y] = out[i];
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int a = x + dx, b = y + dy;
            if (!g.inside(b, a) || seen[static_cast<size_t>(b * g.cols + a)] || !drivableFootprint(g, a, b)) continue;
            seen[static_cast<size_t>(b * g.cols + a)] = 1;
            out.push_back({a, b});
        }
    }
    return out;
}

struct PathFindingLevels : ::testing::Test {
    static void SetUpTestSuite() {
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
        Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
        Assets::setDecoder(sdl::makeImageDecoder());
    }
    static void TearDownTestSuite() {
        Assets::setReader(nullptr);
        Assets::setDecoder(nullptr);
    }
};

TEST_F(PathFindingLevels, MatchReferenceMidGame) {
    Rng rng{175};
    Grid fast, ref;
    int plans = 0;
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Grid loaded = loadLevel(level);
        ASSERT_EQ(loaded.rows, 26);
        ASSERT_EQ(loaded.cols, 26);
        std::vector<std::pair<int, int>> spawns;  // spawn pixels, the anchors tanks enter at
        {
            const auto img = Assets::loadImage("Levels/" + std::to_string(level));
            for (int y = 0; y < img->height; ++y)
                for (int x = 0; x < img->width; ++x)
                    if (img->pixel32(x, y).r == 255 && img->pixel32(x, y).g == 0 && img->pixel32(x, y).b == 255)
                        spawns.push_back({x, y});
        }
        spawns.push_back({8, 24});  // and the player's side of the field
        spawns.push_back({kBaseTargetX, kBaseTargetY + 2});

        for (int moment = 0; moment < 6; ++moment) {
            Grid g = loaded;
            // Walls shot away as the level goes on; a ship's water now and then.
            for (int32_t& c : g.cells) {
                if (c == 1 && rng.chance(moment * 6)) c = 0;
                if (c == 7 && rng.chance(2)) c = 0;
            }
            auto spots = reachableAnchors(g, spawns);
            if (spots.empty()) continue;
            auto take = [&]() -> std::pair<int, int> {
                for (int tries = 0; tries < 20; ++tries) {
                    const auto p = spots[static_cast<size_t>(rng.below(static_cast<int>(spots.size())))];
                    if (drivableFootprint(g, p.first, p.second)) return p;
                }
                return {-1, -1};
            };
            const auto player = take();
            if (player.first < 0) continue;
            putTank(g, player.first, player.second, 4, 4);
            std::vector<std::pair<int, int>> enemies;
            for (int k = 0; k < 4; ++k) {
                const auto e = take();
                if (e.first < 0) continue;
                putTank(g, e.first, e.second, 3, 11);
                enemies.push_back(e);
            }
            for (const auto& e : enemies) {
                for (const Request q : {Request{e.first, e.second, player.first, player.second},
                                        Request{e.first, e.second, kBaseTargetX, kBaseTargetY}}) {
                    expectSameAsReference(g, q, fast, ref);
                    if (HasFailure()) return;
                    ++plans;
                }
            }
        }
    }
    RecordProperty("plans", plans);
    EXPECT_GT(plans, kLevels * 20);
}

} // namespace

// The plans the game itself asked for in autoplay runs of every level (the
// benchmark's fixture), and the shapes the benchmark searches for the worst
// plan: both planners give the literal flood's map on each.
TEST(PathFindingDifferential, TheGamesOwnPlansAndTheSearchedShapes) {
    std::vector<bench::GamePlan> game;
    std::string error;
    ASSERT_TRUE(bench::readPlans(bench::gamePlansPath(), game, error)) << error;
    std::set<int> levels;
    for (const auto& p : game) levels.insert((std::stoi(p.world) - 1) * 35 + p.level);
    EXPECT_EQ(levels.size(), 175u) << "the fixture covers every level";
    Grid fast, ref;
    int reached = 0;
    for (const auto& p : game) {
        expectSameAsReference(p.live, {p.startX, p.startY, p.targetX, p.targetY}, fast, ref);
        if (HasFailure()) {
            ADD_FAILURE() << "world " << p.world << " level " << p.level;
            return;
        }
        reached += ref(p.startY, p.startX) >= 0;
    }
    // Both kinds, in numbers that time something.
    EXPECT_GT(reached, 1000);
    EXPECT_GT(static_cast<int>(game.size()) - reached, 200);
    for (const auto& s : bench::searchShapes()) {
        expectSameAsReference(s.live, {s.startX, s.startY, s.targetX, s.targetY}, fast, ref);
        if (HasFailure()) {
            ADD_FAILURE() << s.name;
            return;
        }
    }
}
