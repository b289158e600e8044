// Clearing a scene of N wall parts, each with a sprite and a collider: the
// cost must grow with N, not N squared (a removal used to scan the whole list
// of sprites and of colliders). Compare the time per object across N.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"

namespace {

void BM_Teardown_WallParts(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<engine::World>();
        std::vector<engine::GameObject*> parts;
        for (int64_t i = 0; i < n; ++i) {
            engine::GameObject* o = w->createObject("part");
            o->setLocalPosition({static_cast<float>(i % 256) * 16, static_cast<float>(i / 256) * 16, 0});
            o->addComponent<engine::Sprite>();
            o->addComponent<engine::Collider>(engine::Vec2{16, 16});
            parts.push_back(o);
        }
        w->runFrame(1.0 / 60.0);
        state.ResumeTiming();
        // As a level clear does: every part marked, then gone at the frame's end.
        for (engine::GameObject* o : parts) w->destroy(o);
        w->runFrame(1.0 / 60.0);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Teardown_WallParts)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();
