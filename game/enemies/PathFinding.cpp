#include "game/enemies/PathFinding.h"

#include <algorithm>
#include <cstddef>

namespace game {

bool isBaseApproachPoint(float x, float y, float z) {
    const double dx = static_cast<double>(x) - static_cast<double>(kBaseApproachX);
    const double dy = static_cast<double>(y) - static_cast<double>(kBaseApproachY);
    const double dz = static_cast<double>(z);
    return dx * dx + dy * dy + dz * dz < 1e-10;
}

bool planInputsValid(const Grid& live, int startX, int startY, int targetX, int targetY) {
    return live.inside(startY, startX) && live.inside(targetY, targetX) && live.inside(targetY - 1, targetX + 1);
}

// The flood exactly as the hunters have always run it, kept for comparison:
// every wave scans the whole grid, writes land at once (so a cell written
// with the next wave's number is not expanded in this one, and down and
// right moves overwrite whatever the receiving cell held), and the waves
// stop only when the start anchor is reached or W*H waves have run.
bool prepareWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    cMap.rows = live.rows;
    cMap.cols = live.cols;
    cMap.cells.resize(live.cells.size());
    if (planInputsValid(live, startX, startY, targetX, targetY)) return true;
    std::fill(cMap.cells.begin(), cMap.cells.end(), kWeightBlocked);
    return false;
}

void referenceFlood(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    const int W = live.cols, H = live.rows;
    if (!prepareWeights(live, startX, startY, targetX, targetY, cMap)) return;
    // Raw indexing, and a row pointer in the scan: the tests run this by the
    // hundred thousand in unoptimised builds.
    const int32_t* m = live.cells.data();
    int32_t* w = cMap.cells.data();
    auto at = [W](int r, int x) { return static_cast<size_t>(r) * static_cast<size_t>(W) + static_cast<size_t>(x); };

    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            const int32_t code = m[at(r, x)];
            const bool open = code == 0 || code == 6 || code == 8 ||
                              (code == 3 && x == startX && r == startY) ||
                              (code == 11 && (r == startY - 1 || x == startX + 1));
            w[at(r, x)] = open ? kWeightOpen : kWeightBlocked;
        }
    w[at(targetY, targetX)] = kWeightTarget;
    w[at(targetY, targetX + 1)] = kWeightOpen;
    w[at(targetY - 1, targetX)] = kWeightOpen;
    w[at(targetY - 1, targetX + 1)] = kWeightOpen;

    auto footing = [](int32_t v) { return v != kWeightBlocked && v != kWeightTarget; };
    for (int j = 0;;) {
        const int next = j + 1;
        for (int r = 0; r < H; ++r) {
            const int32_t* row = w + static_cast<ptrdiff_t>(r) * W;
            for (int x = 0; x < W; ++x) {
                if (row[x] != j) continue;
                if (x >= 1 && r >= 1 && w[at(r, x - 1)] == kWeightOpen && footing(w[at(r - 1, x - 1)]))
                    w[at(r, x - 1)] = next;
                if (r >= 2 && x + 1 < W && w[at(r - 2, x)] == kWeightOpen && footing(w[at(r - 2, x + 1)]) &&
                    w[at(r - 1, x + 1)] == kWeightOpen)
                    w[at(r - 1, x)] = next;
                if (x + 2 < W && r >= 1 && w[at(r, x + 2)] == kWeightOpen && footing(w[at(r - 1, x + 2)]) &&
                    w[at(r - 1, x + 1)] == kWeightOpen)
                    w[at(r, x + 1)] = next;
                if (r + 1 < H && x + 1 < W && w[at(r + 1, x)] == kWeightOpen && footing(w[at(r + 1, x + 1)]))
                    w[at(r + 1, x)] = next;
            }
        }
        if (w[at(startY, startX)] != kWeightOpen || W * H < next) break;
        j = next;
    }
}

WalkStep chooseWalkStep(const Grid& weights, int myPosX, int myPosY, int changeState, const WalkContext& ctx) {
    WalkStep s;
    s.newX = myPosX;
    s.newY = myPosY;
    s.changeState = changeState + 1;
    const int W = weights.cols, H = weights.rows;
    auto w = [&](int x, int y) { return weights.at(y, x, kWeightBlocked); };
    const int32_t c = w(myPosX, myPosY);

    struct Look {
        bool inBounds;
        int dx, dy;
        Facing facing;
    };
    const Look order[4] = {
        {myPosX + 1 < W, 1, 0, Facing::Right},
        {myPosY + 1 < H, 0, 1, Facing::Up},
        {myPosX >= 1, -1, 0, Facing::Left},
        {myPosY >= 1, 0, -1, Facing::Down},
    };
    for (const Look& look : order) {
        if (!look.inBounds) continue;
        const int nx = myPosX + look.dx, ny = myPosY + look.dy;
        const int32_t v = w(nx, ny);
        if (v < 1 || v >= c) continue;
        s.turns = true;
        s.facing = look.facing;
        if (v >= 2) {
            s.newX = nx;
            s.newY = ny;
            // Turning away from a target that sits right of the tank: the hunt
            // is as good as over, so the counter starts afresh.
            if (look.facing != Facing::Right && w(myPosX + 1, myPosY) == kWeightTarget) s.changeState = 0;
        } else {
            s.changeState = 0;
        }
        break;
    }
    const int32_t there = w(s.newX, s.newY);
    if (there != 0 && there != 1) s.changeState -= 1;
    if (ctx.attackingBase && ctx.atBaseApproachPoint && ctx.baseCell == 0) s.newY -= 2;
    if (ctx.baseCell == 3) s.changeState = 0;
    return s;
}

} // namespace game
