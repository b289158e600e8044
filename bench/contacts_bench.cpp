// Contact detection per physics step on a battle field: 26 x 26 cells of 32
// units, each split into four 16 x 16 wall parts (2,704 static boxes), with
// 10 tanks (64 x 64) and 20 bullets (8 x 8) moving a few units per step.
// Grid step against the all-pairs reference, on the same motion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/physics/ContactSolver.h"

namespace {

using engine::Aabb;
using engine::ContactEvent;
using engine::ContactSolver;

constexpr int kCells = 26;
constexpr float kCell = 32.f;
constexpr float kField = kCells * kCell;

struct Mover {
    uint32_t id;
    float x, y, size, vx, vy;
};

struct Scene {
    std::vector<std::pair<uint32_t, Aabb>> walls;
    std::vector<Mover> movers;

    Scene() {
        uint32_t id = 1;
        for (int cy = 0; cy < kCells; ++cy)
            for (int cx = 0; cx < kCells; ++cx)
                for (int part = 0; part < 4; ++part) {
                    const float x = static_cast<float>(cx) * kCell + static_cast<float>(part % 2) * 16.f;
                    const float y = static_cast<float>(cy) * kCell + static_cast<float>(part / 2) * 16.f;
                    walls.push_back({id++, Aabb{x, y, x + 16.f, y + 16.f}});
                }
        // Fixed pseudo-random starts and headings: the same run every time.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.f;
        };
        for (int i = 0; i < 30; ++i) {
            const bool tank = i < 10;
            const float size = tank ? 64.f : 8.f;
            const float speed = tank ? 1.5f : 5.f;
            const bool horizontal = next() < 0.5f;
            const float sign = next() < 0.5f ? -1.f : 1.f;
            movers.push_back({id++, next() * (kField - size), next() * (kField - size), size,
                              horizontal ? sign * speed : 0.f, horizontal ? 0.f : sign * speed});
        }
    }

    void advance() {
        for (Mover& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            if (m.x < 0 || m.x + m.size > kField) m.vx = -m.vx;
            if (m.y < 0 || m.y + m.size > kField) m.vy = -m.vy;
        }
    }

    void submit(ContactSolver& s, bool walls_too) const {
        if (walls_too)
            for (const auto& [id, box] : walls) s.upsert(id, box, false);
        for (const Mover& m : movers) s.upsert(m.id, Aabb{m.x, m.y, m.x + m.size, m.y + m.size}, true);
    }
};

enum class Variant { Grid, GridResubmitWalls, AllPairs };

void run(benchmark::State& state, Variant v, float cellSize) {
    Scene scene;
    ContactSolver solver(cellSize);
    scene.submit(solver, true);
    std::vector<ContactEvent> out;
    size_t events = 0;
    for (auto _ : state) {
        scene.advance();
        scene.submit(solver, v == Variant::GridResubmitWalls);
        if (v == Variant::AllPairs) solver.stepAllPairs(out);
        else solver.step(out);
        events += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

void BM_Step_Grid(benchmark::State& s) { run(s, Variant::Grid, static_cast<float>(s.range(0))); }
void BM_Step_GridResubmitWalls(benchmark::State& s) {
    run(s, Variant::GridResubmitWalls, static_cast<float>(s.range(0)));
}
void BM_Step_AllPairs(benchmark::State& s) { run(s, Variant::AllPairs, 64.f); }

} // namespace

BENCHMARK(BM_Step_Grid)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_GridResubmitWalls)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_AllPairs)->Unit(benchmark::kMicrosecond);
