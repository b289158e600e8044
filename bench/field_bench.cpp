// The field's start-up work: picture to grid, and the whole build of a level.
#include <benchmark/benchmark.h>

#include "bench/DensestLevels.h"

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/bonuses/BaseManager.h"
#include "game/map/Block.h"
#include "game/map/Loader.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using namespace game;

namespace {
// Each of the densest levels (bench/DensestLevels.h): argument 0 the world,
// 1 the level.
void onDensest(benchmark::internal::Benchmark* b) {
    for (const bench::DenseLevel& l : bench::kDensestLevels) b->Args({l.world, l.level});
    b->ArgNames({"world", "level"});
}

void setUp(const benchmark::State& state) {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    GameLevelProgress::match().at.currWorld = WorldNo::shipped(static_cast<int32_t>(state.range(0))).value();
    GameLevelProgress::match().at.currLevel = static_cast<int>(state.range(1));
}
} // namespace

static void BM_LoadAndConvert(benchmark::State& state) {
    setUp(state);
    World w;
    registerContent(w);
    w.loadSceneNow(2);
    Loader* loader = w.findObjectOfType<Loader>();
    for (auto _ : state) benchmark::DoNotOptimize(loader->GetLevelMap(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_LoadAndConvert)->Apply(onDensest)->Unit(benchmark::kMicrosecond);

// Load, convert and build, as the game scene does at its start (the previous
// build is torn down outside the timing).
static void BM_LoadConvertBuild(benchmark::State& state) {
    setUp(state);
    World w;
    registerContent(w);
    w.loadSceneNow(2);
    for (auto _ : state) {
        state.PauseTiming();
        LevelScope::clear(w);
        w.runFrame(0.0);
        GameObject* old = w.findByName("Map");
        if (old) w.destroy(old);
        w.runFrame(0.0);
        GameObject* mapObj = w.createObject("Map");
        auto* loader = mapObj->addComponent<Loader>();
        for (const char* t : {"Brick", "Steel", "Spawn", "BaseWall", "Woods", "Water", "Ice", "Base"})
            loader->blocks.push_back(w.templateObject(t)->getComponent<Block>());
        w.beginConstruction();
        auto* map = mapObj->addComponent<Map>();
        map->loader = loader;
        state.ResumeTiming();
        w.endConstruction(); // awake: load twice, convert, build
        benchmark::DoNotOptimize(LevelScope::level().field.allObject.size());
    }
    state.counters["objects"] = static_cast<double>(LevelScope::level().field.allObject.size());
}
BENCHMARK(BM_LoadConvertBuild)->Apply(onDensest)->Unit(benchmark::kMicrosecond);
