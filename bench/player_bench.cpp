// The player's per-frame grid work: footprint out, anchor, the 676-cell
// weight map with the stale-footprint sweep, footprint in, and one move test.
// Timed: the step and the test alone. BM_PlayerFrameGridWork keeps the field
// still (the weight map has nothing to update); ...Busy moves the tank and
// four enemy footprints every frame, as a fight does (their writes, a few
// dozen stores, are timed with it).
#include <benchmark/benchmark.h>

#include "Instructions.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/map/Map.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerController.h"

using namespace game;

// A field with walls every few cells and the player's tank in its middle.
static PlayerController* fieldWithTank(engine::World& w) {
    engine::Log::setQuiet(true);
    LevelScope::level().field.map = Grid(26, 26);
    LevelScope::level().field.mapFPlayer = Grid(26, 26);
    for (int r = 0; r < 26; r += 3)
        for (int c = 0; c < 26; c += 2) LevelScope::level().field.map(r, c) = 1 + (r + c) % 9;
    engine::GameObject* tank = w.createObject("Tank");
    auto* pc = tank->addComponent<PlayerController>();
    LevelScope::level().player.weightMapPlayer = Grid(26, 26);
    tank->setPosition({384, 384, 0});
    LevelScope::level().player.playerX = 12;
    LevelScope::level().player.playerY = 12;
    return pc;
}

static void BM_PlayerFrameGridWork(benchmark::State& state) {
    engine::World w;
    PlayerController* pc = fieldWithTank(w);
    bench::CountedRegion counted(state);
    for (auto _ : state) {
        pc->gridStep();
        const bool open = LevelScope::level().player.weightMapPlayer(13, 12) != PlayerController::kBlocked &&
                          LevelScope::level().player.weightMapPlayer(13, 13) != PlayerController::kBlocked;
        benchmark::DoNotOptimize(open);
        benchmark::DoNotOptimize(LevelScope::level().field.map.cells.data());
    }
}
BENCHMARK(BM_PlayerFrameGridWork);

static void BM_PlayerFrameGridWorkBusy(benchmark::State& state) {
    engine::World w;
    PlayerController* pc = fieldWithTank(w);
    int frame = 0;
    auto enemy = [](int r, int c, int32_t anchor, int32_t rest) {
        LevelScope::level().field.map(r, c) = anchor;
        LevelScope::level().field.map(r, c + 1) = rest;
        LevelScope::level().field.map(r - 1, c) = rest;
        LevelScope::level().field.map(r - 1, c + 1) = rest;
    };
    bench::CountedRegion counted(state);
    for (auto _ : state) {
        // Four enemies a cell on every 8 frames (as at 64 units a second),
        // the tank driving to and fro along its row at 128 units a second.
        const int at = (frame / 8) % 20;
        for (int e = 0; e < 4; ++e) enemy(2 + 6 * e, 2 + (at + 19) % 20, cell::kFree, cell::kFree);
        for (int e = 0; e < 4; ++e) enemy(2 + 6 * e, 2 + at, cell::kSpawn, cell::kEnemy);
        const float x = 256.f + 2.56f * static_cast<float>(frame % 100 < 50 ? frame % 50 : 50 - frame % 50);
        pc->gameObject()->setPosition({x, 384, 0});
        ++frame;
        pc->gridStep();
        const bool open = LevelScope::level().player.weightMapPlayer(13, 12) != PlayerController::kBlocked &&
                          LevelScope::level().player.weightMapPlayer(13, 13) != PlayerController::kBlocked;
        benchmark::DoNotOptimize(open);
        benchmark::DoNotOptimize(LevelScope::level().field.map.cells.data());
    }
}
BENCHMARK(BM_PlayerFrameGridWorkBusy);
