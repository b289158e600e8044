/*
 * Picks the next step of a hunting tank from its weight map and updates the stall counter, leaving
 * the driving to the caller.
 */
#include "game/enemies/PathFinding.h"

namespace game {

bool isBaseApproachPoint(float x, float y, float z) {
    const double dx = static_cast<double>(x) - static_cast<double>(kBaseApproachX);
    const double dy = static_cast<double>(y) - static_cast<double>(kBaseApproachY);
    const double dz = static_cast<double>(z);
    // Compares squares, so the tolerance is a distance of 0.00001 units.
    return dx * dx + dy * dy + dz * dz < 1e-10;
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
    // Takes the first lower neighbour, not the lowest: from weight 6, a 5 on the right wins over a
    // 3 above.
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
    // Cancels the increment made at the top, so a normal downhill step leaves the counter
    // unchanged. Beside the target, the reset to 0 becomes -1 here and staysPut brings it back to
    // 0 on arrival.
    if (there != 0 && there != 1) s.changeState -= 1;
    // The approach point is cell (8, 3), so two rows down is the base target (8, 1).
    if (ctx.attackingBase && ctx.atBaseApproachPoint && ctx.baseCell == 0) s.newY -= 2;
    // Comes last so that it overrides the adjustments above.
    if (ctx.baseCell == 3) s.changeState = 0;
    return s;
}

} // namespace game
