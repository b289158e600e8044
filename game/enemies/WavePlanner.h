#pragma once
// The hunters' planner: the weight map flooded from a target over the live
// grid, which the walk (PathFinding.h) goes down one cell at a time. Pure: no
// game state read or written (only its own scratch, per thread, and what the
// processor offers, asked once), the caller passes the level's
// field.map in.
//
// What a plan costs. The flood runs until it reaches the hunter or a wave
// writes nothing, at most W*H+1 waves; a wave works on the vectors of rows
// its members and their writes span (a single row a word at a time), so the
// cost grows with the waves run times the rows they span, plus one pass over
// the field to copy it. The dearest requests are long floods: a corridor
// winding across the whole field, or an open floor flooded from a corner. On
// a 26 x 26 field (every level) bench/pathfinding_bench.cpp measures, on one
// core of the development machine with AVX2 (medians of 5 repetitions, the
// machine shared, load about 10; bench/instructions.sh and
// bench/plan_costs.sh give the exact instruction counts; docs/performance.md
// has the whole table):
//   worst request found (BM_WorstCase_Planner, a search over shapes: a
//   winding corridor 3 wide running up and down; 2 wide, 28,895
//   instructions, by instructions)             3.0-3.2 us at a load of 45
//   the plans the game asks for (bench/plans/game_plans.txt), reachable
//                                              1.5 us a plan (literal 13 us)
//   a hunter walled in, every level (BM_Unreachable_Planner)
//                                              0.8-0.9 us a plan (literal 320-345 us)
//   mid-game plans the flood reaches (BM_MidGameReachable_Planner)
//                                              1.1-1.6 us a plan (literal 14-19 us)
// Without AVX2 (16-byte vectors, as on Android) a plan takes about 1.5x the
// instructions.
// A hunter makes at most one plan a frame (SetWeight waits a frame after
// planning) and at most four hunt at once, so the planner's budget is four
// worst plans, under 10 us of a 16.7 ms frame. A change here reruns the
// benchmark and updates these figures.
#include <cstdint>

#include "game/names/Grid.h"

namespace game {

// Values of a weight map.
constexpr int32_t kWeightBlocked = -2;
constexpr int32_t kWeightOpen = -1;   // open, not reached by the flood
constexpr int32_t kWeightTarget = 0;  // n >= 1: reached in wave n

// A plan can only be made when the start anchor lies in the grid and the
// target's whole footprint does (the target's row below and column right of
// it are written). Every anchor of a 2 x 2 tank and the base target qualify.
bool planInputsValid(const Grid& live, int startX, int startY, int targetX, int targetY);

// The weight map of one plan, from the live grid (the level's field.map). Both
// functions give the same map for every input; the reference walks the flood literally,
// wave by wave over the whole grid, and exists so tests and benchmarks can
// hold the fast one to it. `cMap` is resized to the live grid's shape,
// keeping its storage; the fast one's own scratch is per thread and kept too,
// so plans allocate nothing once warm. With inputs that fail planInputsValid
// every cell is blocked, so the walk finds nothing downhill and the hunt
// stalls out safely.
void planWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap);
// planWeights without the wider vectors it takes where the processor has them
// (AVX2), as it runs everywhere else: lets the tests hold both to the flood.
void planWeightsPortable(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap);
void referenceFlood(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap);
// Shared first step of both: gives cMap the live grid's shape and, when the
// inputs fail planInputsValid, blocks every cell and returns false.
bool prepareWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap);

} // namespace game
