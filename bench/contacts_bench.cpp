// Contact detection per physics step, 2,704 static 16 x 16 wall parts and
// 30 moving boxes (10 tanks of 64 x 64, 20 bullets of 8 x 8) moving a few
// units per step; the grid step against the all-pairs reference on the same
// motion, in one run.
//   Packed: 26 x 26 cells of 32 units, each split into four wall parts, the
//     movers crossing them: every tank overlaps some 25 walls, ~310 events a
//     step. The worst case: diffing the pairs against the last step is the
//     same work for both.
//   Corridors: the same walls as every third row of a 26 x 78 field, tanks
//     driving along the 64-unit corridors touching the walls (no contact),
//     bullets flying along and across them. Few events, as in play.
// Timed in the solver benchmarks: moving the boxes, handing them to the
// solver and its step. The Engine benchmarks time the same scenes as the
// game runs them: one frame of one physics step (fixedUpdate of the movers,
// the physics system's walk over the colliders, the solver, and the delivery
// of every enter/stay/exit to a behaviour on each side), so the cost of the
// engine around the solver shows; BM_PackedEngine_GridVsAllPairs and
// BM_CorridorsEngine_GridVsAllPairs time that step with the grid against the
// same step with the broad phase switched to all pairs, in one run, and
// compare the callbacks both deliver one for one; BM_PackedMovers_Engine
// takes the grid step from 30 to 1,000 movers. Not timed: building the scene.
// Every benchmark runs the same fixed number of steps, so the variants see
// the same motion (and the same events) and bench/instructions.sh counts one
// run only: its count is exact, not mixed with the library's trial runs.
#include <benchmark/benchmark.h>

#include "bench/Instructions.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

using engine::Aabb;
using engine::ContactEvent;
using engine::ContactSolver;

constexpr int kCells = 26;
constexpr float kCell = 32.f;
constexpr float kWidth = kCells * kCell;

enum class Layout { Packed, Corridors };

struct Mover {
    uint32_t id;
    float x, y, size, vx, vy;
};

struct Scene {
    std::vector<std::pair<uint32_t, Aabb>> walls;
    std::vector<Mover> movers;
    float height;

    // A third of the movers tanks, the rest bullets.
    explicit Scene(Layout layout, int moverCount = 30) {
        const int rowStep = layout == Layout::Packed ? 1 : 3;
        height = static_cast<float>(kCells * rowStep) * kCell;
        uint32_t id = 1;
        for (int row = 0; row < kCells; ++row)
            for (int cx = 0; cx < kCells; ++cx)
                for (int part = 0; part < 4; ++part) {
                    const float x = static_cast<float>(cx) * kCell + static_cast<float>(part % 2) * 16.f;
                    const float y = static_cast<float>(row * rowStep) * kCell + static_cast<float>(part / 2) * 16.f;
                    walls.push_back({id++, Aabb{x, y, x + 16.f, y + 16.f}});
                }
        // Fixed pseudo-random starts and headings: the same run every time.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.f;
        };
        for (int i = 0; i < moverCount; ++i) {
            const bool tank = i < moverCount / 3;
            const float size = tank ? 64.f : 8.f;
            const float speed = tank ? 1.5f : 5.f;
            const float sign = next() < 0.5f ? -1.f : 1.f;
            Mover m{id++, next() * (kWidth - size), next() * (height - size), size, 0, 0};
            bool horizontal = next() < 0.5f;
            if (layout == Layout::Corridors) {
                // Tanks and half the bullets in a corridor; tanks fill its height.
                const int corridor = static_cast<int>(next() * kCells) % kCells;
                const float floorY = static_cast<float>(corridor * 3 + 1) * kCell;
                horizontal = tank || i % 2 == 0;
                if (horizontal) m.y = tank ? floorY : floorY + next() * (2 * kCell - size);
            }
            (horizontal ? m.vx : m.vy) = sign * speed;
            movers.push_back(m);
        }
    }

    void advance() {
        for (Mover& m : movers) {
            m.x += m.vx;
            m.y += m.vy;
            if (m.x < 0 || m.x + m.size > kWidth) m.vx = -m.vx;
            if (m.y < 0 || m.y + m.size > height) m.vy = -m.vy;
        }
    }

    void submit(ContactSolver& s, bool walls_too) const {
        if (walls_too)
            for (const auto& [id, box] : walls) s.upsert(id, box, false);
        for (const Mover& m : movers) s.upsert(m.id, Aabb{m.x, m.y, m.x + m.size, m.y + m.size}, true);
    }
};

enum class Variant { Grid, GridResubmitWalls, AllPairs };

void run(benchmark::State& state, Layout layout, Variant v, float cellSize) {
    Scene scene(layout);
    ContactSolver solver(cellSize);
    scene.submit(solver, true);
    std::vector<ContactEvent> out;
    size_t events = 0;
    bench::CountedRegion counted;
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

float cell(const benchmark::State& s) { return static_cast<float>(s.range(0)); }

// Grid (the engine's 32-unit cells) against all pairs as one benchmark:
// 80 rounds, each a block of 25 grid steps and then the same block on all
// pairs (two solvers, two copies of the scene, the same motion), each block
// after an untimed step of its own, timed block by block. Blocks a few
// milliseconds apart see the same machine, so the median of the 80 ratios
// holds when the machine's load moves between runs, which the ratio of two
// benchmarks run seconds apart does not. Counters: the median ratio, the
// median step time of each (µs) and the spread of the ratios (the rounds'
// 10th and 90th percentiles). Timed: the blocks; not timed: the warming
// steps and each solver's first step (its pairs built from nothing).
// The rounds' all-pairs over grid ratios (median and the 10th and 90th
// percentiles) and the median times of each, as the side-by-side runs report them.
void reportRatios(benchmark::State& state, const std::vector<double>& ratios, const std::vector<double>& gridUs,
                  const std::vector<double>& allUs) {
    auto quantile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
    };
    state.counters["ratio"] = quantile(ratios, 0.5);
    state.counters["ratio_p10"] = quantile(ratios, 0.1);
    state.counters["ratio_p90"] = quantile(ratios, 0.9);
    state.counters["grid_us"] = quantile(gridUs, 0.5);
    state.counters["allpairs_us"] = quantile(allUs, 0.5);
}

void ratioRun(benchmark::State& state, Layout layout) {
    constexpr int kRounds = 80, kBlock = 25;
    std::vector<double> ratios, gridUs, allUs;
    for (auto _ : state) {
        Scene gridScene(layout), allScene(layout);
        ContactSolver grid(32.f), all(32.f);
        gridScene.submit(grid, true);
        allScene.submit(all, true);
        std::vector<ContactEvent> gridOut, allOut;
        grid.step(gridOut);
        all.stepAllPairs(allOut);
        ratios.clear();
        gridUs.clear();
        allUs.clear();
        auto gridStep = [&] {
            gridScene.advance();
            gridScene.submit(grid, false);
            grid.step(gridOut);
            benchmark::DoNotOptimize(gridOut.data());
        };
        auto allStep = [&] {
            allScene.advance();
            allScene.submit(all, false);
            all.stepAllPairs(allOut);
            benchmark::DoNotOptimize(allOut.data());
        };
        for (int r = 0; r < kRounds; ++r) {
            using Clock = std::chrono::steady_clock;
            // Each block after an untimed step of its own, so it starts with
            // its data in the caches rather than the other variant's.
            gridStep();
            const auto t0 = Clock::now();
            for (int i = 0; i < kBlock; ++i) gridStep();
            const auto t1 = Clock::now();
            allStep();
            const auto t2 = Clock::now();
            for (int i = 0; i < kBlock; ++i) allStep();
            const auto t3 = Clock::now();
            const double g = std::chrono::duration<double, std::micro>(t1 - t0).count() / kBlock;
            const double a = std::chrono::duration<double, std::micro>(t3 - t2).count() / kBlock;
            gridUs.push_back(g);
            allUs.push_back(a);
            ratios.push_back(a / g);
            if (gridOut.size() != allOut.size()) {
                state.SkipWithError("grid and all pairs disagree on the events");
                return;
            }
        }
    }
    reportRatios(state, ratios, gridUs, allUs);
}

void BM_Packed_GridVsAllPairs(benchmark::State& s) { ratioRun(s, Layout::Packed); }
void BM_Corridors_GridVsAllPairs(benchmark::State& s) { ratioRun(s, Layout::Corridors); }

void BM_Packed_Grid(benchmark::State& s) { run(s, Layout::Packed, Variant::Grid, cell(s)); }
// As the engine calls it: every wall re-submitted unchanged each step.
void BM_Packed_GridResubmitWalls(benchmark::State& s) {
    run(s, Layout::Packed, Variant::GridResubmitWalls, cell(s));
}
void BM_Packed_AllPairs(benchmark::State& s) { run(s, Layout::Packed, Variant::AllPairs, 64.f); }
void BM_Corridors_Grid(benchmark::State& s) { run(s, Layout::Corridors, Variant::Grid, cell(s)); }
void BM_Corridors_AllPairs(benchmark::State& s) { run(s, Layout::Corridors, Variant::AllPairs, 64.f); }

// The scene as game objects: walls with a collider and a contact handler
// (as a wall part has), movers carrying a Body, moved by their fixedUpdate.
// Each handler knows its box's place in the scene, so two worlds built alike
// can compare what they heard (contact ids differ between worlds).
struct Heard {
    uint32_t self, other;
    uint8_t phase;
    bool operator==(const Heard&) const = default;
};

class Counter : public engine::Behaviour {
public:
    static inline uint64_t events = 0;
    // Set for the untimed steps whose callbacks are compared.
    static inline std::vector<Heard>* record = nullptr;
    uint32_t index = 0;
    void onTriggerEnter(engine::Collider& o) override { hear(o, 0); }
    void onTriggerStay(engine::Collider& o) override { hear(o, 1); }
    void onTriggerExit(engine::Collider& o) override { hear(o, 2); }

private:
    void hear(engine::Collider& o, uint8_t phase) {
        ++events;
        if (record) [[unlikely]]
            record->push_back({index, o.gameObject()->getComponent<Counter>()->index, phase});
    }
};

class MoverBehaviour : public Counter {
public:
    Scene* scene = nullptr;
    size_t mover = 0;
    void fixedUpdate() override {
        // The first mover advances the scene for all; each puts its box there.
        if (mover == 0) scene->advance();
        const Mover& m = scene->movers[mover];
        gameObject()->setPosition({m.x + m.size / 2, m.y + m.size / 2, 0});
    }
};

using BroadPhase = engine::PhysicsSystem::BroadPhase;

// A world holding the scene, started (its first frame run, untimed).
std::unique_ptr<engine::World> buildWorld(Scene& scene, BroadPhase broad) {
    auto w = std::make_unique<engine::World>();
    w->system<engine::PhysicsSystem>().setBroadPhase(broad);
    uint32_t index = 0;
    for (const auto& [id, box] : scene.walls) {
        engine::GameObject* o = w->createObject("part");
        o->setPosition({(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0});
        o->addComponent<engine::Collider>(engine::Vec2{box.maxX - box.minX, box.maxY - box.minY});
        o->addComponent<Counter>()->index = index++;
    }
    for (size_t i = 0; i < scene.movers.size(); ++i) {
        const Mover& m = scene.movers[i];
        engine::GameObject* o = w->createObject("mover");
        o->setPosition({m.x + m.size / 2, m.y + m.size / 2, 0});
        o->addComponent<engine::Body>();
        o->addComponent<engine::Collider>(engine::Vec2{m.size, m.size});
        auto* b = o->addComponent<MoverBehaviour>();
        b->scene = &scene;
        b->mover = i;
        b->index = index++;
    }
    w->time().fixedDeltaTime = 0.02;
    w->runFrame(0.02); // starts the behaviours
    return w;
}

void engineRun(benchmark::State& state, Layout layout, BroadPhase broad = BroadPhase::Grid, int movers = 30) {
    Scene scene(layout, movers);
    auto w = buildWorld(scene, broad);
    Counter::events = 0;
    const uint64_t steps0 = w->time().stepCount;
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) w->runFrame(0.02); // one physics step a frame
    }
    const double steps = static_cast<double>(w->time().stepCount - steps0);
    // Two callbacks per event: one to each side.
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(Counter::events) / 2 / steps);
    state.counters["steps/frame"] = steps / static_cast<double>(state.iterations());
}

void BM_Packed_Engine(benchmark::State& s) { engineRun(s, Layout::Packed); }
void BM_Corridors_Engine(benchmark::State& s) { engineRun(s, Layout::Corridors); }
// The engine's physics step (a frame of one step: the movers' fixedUpdate,
// the handover of the boxes, the solver and the delivery of every callback)
// with the broad phase switched to all pairs, for instructions beside
// BM_Packed_Engine's; BM_PackedEngine_GridVsAllPairs times the two together.
void BM_Packed_EngineAllPairs(benchmark::State& s) { engineRun(s, Layout::Packed, BroadPhase::AllPairs); }
// The grid step against the number of moving boxes on the packed field (a
// third of them tanks): 30, 100, 300, 1,000. The events grow a little faster
// than the movers, as they meet each other more often on the same field.
void BM_PackedMovers_Engine(benchmark::State& s) {
    engineRun(s, Layout::Packed, BroadPhase::Grid, static_cast<int>(s.range(0)));
}

// The engine's step, grid against all pairs, as ratioRun does it for the
// solver: two worlds on two copies of the scene, 80 rounds, each a block of
// 25 grid frames and then the same 25 on all pairs, each block after an
// untimed frame of its own whose callbacks (each side, the other side, the
// phase, in order) are compared one for one with the other world's.
void engineRatioRun(benchmark::State& state, Layout layout) {
    constexpr int kRounds = 80, kBlock = 25;
    std::vector<double> ratios, gridUs, allUs;
    for (auto _ : state) {
        Scene gridScene(layout), allScene(layout);
        auto grid = buildWorld(gridScene, BroadPhase::Grid);
        auto all = buildWorld(allScene, BroadPhase::AllPairs);
        std::vector<Heard> gridHeard, allHeard;
        size_t compared = 0;
        ratios.clear();
        gridUs.clear();
        allUs.clear();
        for (int r = 0; r < kRounds; ++r) {
            using Clock = std::chrono::steady_clock;
            gridHeard.clear();
            Counter::record = &gridHeard;
            grid->runFrame(0.02);
            Counter::record = nullptr;
            const auto t0 = Clock::now();
            for (int i = 0; i < kBlock; ++i) grid->runFrame(0.02);
            const auto t1 = Clock::now();
            allHeard.clear();
            Counter::record = &allHeard;
            all->runFrame(0.02);
            Counter::record = nullptr;
            const auto t2 = Clock::now();
            for (int i = 0; i < kBlock; ++i) all->runFrame(0.02);
            const auto t3 = Clock::now();
            if (gridHeard != allHeard || gridHeard.empty()) {
                state.SkipWithError("grid and all pairs delivered different callbacks");
                return;
            }
            compared += gridHeard.size();
            const double g = std::chrono::duration<double, std::micro>(t1 - t0).count() / kBlock;
            const double a = std::chrono::duration<double, std::micro>(t3 - t2).count() / kBlock;
            gridUs.push_back(g);
            allUs.push_back(a);
            ratios.push_back(a / g);
        }
        state.counters["compared_callbacks"] = static_cast<double>(compared);
    }
    reportRatios(state, ratios, gridUs, allUs);
}

void BM_PackedEngine_GridVsAllPairs(benchmark::State& s) { engineRatioRun(s, Layout::Packed); }
void BM_CorridorsEngine_GridVsAllPairs(benchmark::State& s) { engineRatioRun(s, Layout::Corridors); }

} // namespace

constexpr benchmark::IterationCount kSteps = 2000;
BENCHMARK(BM_Packed_Engine)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corridors_Engine)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Packed_EngineAllPairs)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
// Fewer steps: a thousand movers under callgrind take a while.
BENCHMARK(BM_PackedMovers_Engine)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PackedEngine_GridVsAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorridorsEngine_GridVsAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Packed_Grid)->Arg(32)->Arg(64)->Arg(128)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Packed_GridResubmitWalls)->Arg(64)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Packed_AllPairs)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corridors_Grid)->Arg(32)->Arg(64)->Arg(128)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Corridors_AllPairs)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Packed_GridVsAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Corridors_GridVsAllPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
