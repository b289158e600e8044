// The player's per-frame grid work: footprint out, anchor, the 676-cell
// weight map with the stale-footprint sweep, footprint in, and one move test.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/map/Map.h"
#include "game/player/PlayerController.h"

using namespace game;

static void BM_PlayerFrameGridWork(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::World w;
    Map::map = Grid(26, 26);
    Map::mapFPlayer = Grid(26, 26);
    for (int r = 0; r < 26; r += 3)
        for (int c = 0; c < 26; c += 2) Map::map(r, c) = 1 + (r + c) % 9;
    engine::GameObject* tank = w.createObject("Tank");
    auto* pc = tank->addComponent<PlayerController>();
    PlayerController::weightMapPlayer = Grid(26, 26);
    tank->setPosition({384, 384, 0});
    PlayerController::playerX = 12;
    PlayerController::playerY = 12;
    for (auto _ : state) {
        pc->gridStep();
        const bool open = PlayerController::weightMapPlayer(13, 12) != PlayerController::kBlocked &&
                          PlayerController::weightMapPlayer(13, 13) != PlayerController::kBlocked;
        benchmark::DoNotOptimize(open);
        benchmark::DoNotOptimize(Map::map.cells.data());
    }
}
BENCHMARK(BM_PlayerFrameGridWork);
