#pragma once
// Path finding of the hunting enemy tanks: the choice of one downhill step on
// the weight map the planner (WavePlanner.h) floods from the target.
//
// The hunt alternates two sequences of `AIMovement`: `SetWeight` plans and
// `MoveAI` walks one cell. Everything here is pure (no statics read or
// written); the behaviour passes the process-wide state in:
//
//   SetWeight(startX, startY, targetX, targetY):
//     if GameLevelProgress::match().timeStop: co_await seconds(1.f);   // caller's job
//     planWeights(field.map, startX, startY, targetX, targetY, cMap);
//     co_await nextFrame(); then either SetWeight again (timeStop) or
//     MoveAI(cMap, startX, startY).
//   cMap is a Grid member of the tank, reused plan after plan (no allocation
//   once it has the field's size). Its size is the live grid's (the level's
//   field.map), field.mapHeight x field.mapWidth.
//
//   MoveAI(cMap, myPosX, myPosY):
//     WalkStep s = chooseWalkStep(cMap, myPosX, myPosY, changeState,
//         {AIState == targetBase, isBaseApproachPoint(position), field.map.at(1, 8, -2)});
//     changeState = s.changeState; if s.turns: face s.facing;
//     drive to (s.newX * 32, s.newY * 32, 0); on arrival: face right at
//     (kBaseTargetX, kBaseTargetY); changeState += s.staysPut(myPosX, myPosY);
//     read the level's player.playerX / playerY (tX, tY); give up above 9,
//     otherwise SetWeight(s.newX, s.newY, target) with the player's anchor
//     (state targetPlayer) or (kBaseTargetX, kBaseTargetY) (state targetBase).
//
// Coordinates are anchors: column x, row y (row 0 at the bottom); a tank's
// footprint is its anchor, the cell right of it, the cell below and the cell
// below-right.
#include <cstdint>

#include "game/enemies/WavePlanner.h"
#include "game/map/Facing.h"
#include "game/names/Grid.h"

namespace game {

// Where a tank attacking the base heads for, and the exact spot from which
// it drops two rows at once toward it.
constexpr int kBaseTargetX = 8;
constexpr int kBaseTargetY = 1;
constexpr float kBaseApproachX = 256.f;
constexpr float kBaseApproachY = 96.f;

// The tank stands exactly on (256, 96, 0): squared distance below 1e-10.
bool isBaseApproachPoint(float x, float y, float z);


// What the walk needs to know beyond the weight map.
struct WalkContext {
    bool attackingBase = false;         // AIState == targetBase
    bool atBaseApproachPoint = false;   // isBaseApproachPoint(tank position)
    int32_t baseCell = kWeightBlocked;  // field.map[1, 8]
};

// One walk step, decided before the drive.
struct WalkStep {
    bool turns = false;         // a downhill neighbour was found: face `facing`
    Facing facing = Facing::Down;
    int newX = 0, newY = 0;     // the anchor to drive to
    int changeState = 0;        // the stall counter once the step is decided
    // On arrival a tank that did not move adds one more to its stall counter.
    bool staysPut(int myPosX, int myPosY) const { return newX == myPosX && newY == myPosY; }
};

// The downhill step from (myPosX, myPosY): the first neighbour in the order
// right, up, left, down whose weight is at least 1 and below the tank's own.
// A weight-1 neighbour means the target is next door: the tank turns to it,
// stays, and its stall counter is reset so it never gives up there.
WalkStep chooseWalkStep(const Grid& weights, int myPosX, int myPosY, int changeState, const WalkContext& ctx);

} // namespace game
