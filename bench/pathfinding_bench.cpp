// The hunters' plans: the wave planner against the literal flood on the same
// requests (outputs checked equal before timing), and the planner's worst case.
// Compare the pairs within one run; the machine is shared.
// The game's own plans come from bench/plans/game_plans.txt (made by
// bench/plan_fixture.py from autoplay runs of every level); the worst plan is
// found by a search over shapes (bench/PlanShapes.h), the game's plans and
// the synthetic sets below, not picked from a list.
// Timed in every benchmark: planning each request of its set once, into a
// grid kept between plans (as a hunter keeps its own). Not timed: loading the
// levels, making the requests and checking both planners agree on them.
// "per_plan" is the time of one plan; "reached" the share of plans whose
// start the flood reaches.
#include <benchmark/benchmark.h>

#include "bench/Instructions.h"
#include "bench/PlanFixture.h"
#include "bench/PlanShapes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "game/enemies/PathFinding.h"
#include "game/scenes/FieldTemplates.h"

using namespace engine;
using namespace game;

namespace {

struct Plan {
    Grid live;
    int startX, startY, targetX, targetY;
    std::string name = {};
};

struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

struct Level {
    Grid grid;                              // the live grid at the start: spawn points free
    std::vector<std::pair<int, int>> spawns;
};

std::vector<Level> loadLevels() {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    std::vector<Level> out;
    for (int n = 1; n <= 175; ++n) {
        const auto img = Assets::loadImage("Levels/" + std::to_string(n));
        if (!img) continue;
        Level l{Grid(img->height, img->width), {}};
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const Color32 p = img->pixel32(x, y);
                int code = 0;
                for (const KeyEntry& k : colourKey())
                    if (k.colour.r == p.r && k.colour.g == p.g && k.colour.b == p.b) {
                        code = k.code;
                        break;
                    }
                if (code == 3) l.spawns.push_back({x, y});
                l.grid(y, x) = code == 3 ? 0 : code;
            }
        out.push_back(std::move(l));
    }
    return out;
}

const std::vector<Level>& levels() {
    static const std::vector<Level> all = loadLevels();
    return all;
}

void putTank(Grid& g, int x, int y, int anchor, int mark) {
    if (g.inside(y, x)) g(y, x) = anchor;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}})
        if (g.inside(y + dy, x + dx)) g(y + dy, x + dx) = mark;
}

bool drivable(const Grid& g, int x, int y) {
    for (auto [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{1, -1}}) {
        const int32_t c = g.at(y + dy, x + dx, 1);
        if (c != 0 && c != 6 && c != 8) return false;
    }
    return true;
}

// Anchors reachable by driving from the spawn points and the player's start.
std::vector<std::pair<int, int>> spots(const Grid& g, std::vector<std::pair<int, int>> from) {
    from.push_back({8, 24});
    from.push_back({8, 3});
    std::vector<char> seen(g.cells.size(), 0);
    std::vector<std::pair<int, int>> out;
    auto visit = [&](int x, int y) {
        if (!g.inside(y, x) || seen[static_cast<size_t>(y * g.cols + x)] || !drivable(g, x, y)) return;
        seen[static_cast<size_t>(y * g.cols + x)] = 1;
        out.push_back({x, y});
    };
    for (auto [x, y] : from) visit(x, y);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto [x, y] = out[i];
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    return out;
}

// Every level a while into play: some bricks shot away, the player and four
// enemies on cells they could have driven to; each enemy plans toward the
// player and toward the base.
std::vector<Plan> midGamePlans() {
    Rng rng{2024};
    std::vector<Plan> plans;
    int levelNo = 0;
    for (const Level& l : levels()) {
        ++levelNo;
        Grid g = l.grid;
        for (int32_t& c : g.cells)
            if (c == 1 && rng.chance(15)) c = 0;
        auto free = spots(g, l.spawns);
        if (free.empty()) continue;
        auto take = [&]() -> std::pair<int, int> {
            for (int tries = 0; tries < 30; ++tries) {
                const auto p = free[static_cast<size_t>(rng.below(static_cast<int>(free.size())))];
                if (drivable(g, p.first, p.second)) return p;
            }
            return {-1, -1};
        };
        const auto player = take();
        if (player.first < 0) continue;
        putTank(g, player.first, player.second, 4, 4);
        std::vector<std::pair<int, int>> enemies;
        for (int k = 0; k < 4; ++k) {
            const auto e = take();
            if (e.first < 0) continue;
            putTank(g, e.first, e.second, 3, 11);
            enemies.push_back(e);
        }
        int hunter = 0;
        for (auto [x, y] : enemies) {
            const std::string who = "mid-game, level " + std::to_string(levelNo) + ", hunter " + std::to_string(++hunter);
            plans.push_back({g, x, y, player.first, player.second, who + " to the player"});
            plans.push_back({g, x, y, kBaseTargetX, kBaseTargetY, who + " to the base"});
        }
    }
    return plans;
}

// Each level with one hunter walled into its own cells: nothing can reach it
// (but a box that happens to take in the base target), so the literal flood
// runs all W*H+1 waves while the rest of the field floods.
std::vector<Plan> unreachablePlans() {
    Rng rng{7};
    std::vector<Plan> plans;
    for (const Level& l : levels()) {
        Grid g = l.grid;
        auto free = spots(g, l.spawns);
        if (free.size() < 2) continue;
        const auto hunter = free[static_cast<size_t>(rng.below(static_cast<int>(free.size())))];
        const auto player = free[static_cast<size_t>(rng.below(static_cast<int>(free.size())))];
        putTank(g, player.first, player.second, 4, 4);
        const auto [x, y] = hunter;
        for (int r = y - 2; r <= y + 1; ++r)
            for (int c = x - 1; c <= x + 2; ++c)
                if (g.inside(r, c) && (r == y - 2 || r == y + 1 || c == x - 1 || c == x + 2)) g(r, c) = 2;
        putTank(g, x, y, 3, 11);
        plans.push_back({g, x, y, kBaseTargetX, kBaseTargetY, "walled-in hunter, level " + std::to_string(plans.size() + 1)});
    }
    return plans;
}

void requireSameOutput(const std::vector<Plan>& plans, const char* what) {
    Grid a, b;
    for (const Plan& p : plans) {
        referenceFlood(p.live, p.startX, p.startY, p.targetX, p.targetY, a);
        planWeights(p.live, p.startX, p.startY, p.targetX, p.targetY, b);
        if (!(a == b)) {
            std::fprintf(stderr, "%s: the planner and the literal flood disagree\n", what);
            std::abort();
        }
    }
}

template <void (*PlanFn)(const Grid&, int, int, int, int, Grid&)>
void runPlans(benchmark::State& state, const std::vector<Plan>& plans) {
    Grid w;
    int reached = 0;
    for (const Plan& p : plans) {
        PlanFn(p.live, p.startX, p.startY, p.targetX, p.targetY, w);
        reached += w(p.startY, p.startX) >= 0;
    }
    bench::CountedRegion counted(state);
    for (auto _ : state) {
        for (const Plan& p : plans) {
            PlanFn(p.live, p.startX, p.startY, p.targetX, p.targetY, w);
            benchmark::DoNotOptimize(w.cells.data());
        }
        benchmark::ClobberMemory();
    }
    const double n = static_cast<double>(plans.size());
    state.counters["per_plan"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["plans"] = n;
    state.counters["reached"] = reached / n;
}

const std::vector<Plan>& midGame() {
    static const std::vector<Plan> p = [] {
        auto v = midGamePlans();
        requireSameOutput(v, "mid-game");
        return v;
    }();
    return p;
}

// The mid-game set split by outcome: a plan that reaches its hunter and one
// that does not cost differently (the second floods all it can), so a mix
// says little about either.
std::vector<Plan> midGameWhere(bool reached) {
    std::vector<Plan> out;
    Grid w;
    for (const Plan& p : midGame()) {
        referenceFlood(p.live, p.startX, p.startY, p.targetX, p.targetY, w);
        if ((w(p.startY, p.startX) >= 0) == reached) out.push_back(p);
    }
    return out;
}

const std::vector<Plan>& midGameReachable() {
    static const std::vector<Plan> p = midGameWhere(true);
    return p;
}

const std::vector<Plan>& midGameUnreachable() {
    static const std::vector<Plan> p = midGameWhere(false);
    return p;
}

const std::vector<Plan>& unreachable() {
    static const std::vector<Plan> p = [] {
        auto v = unreachablePlans();
        requireSameOutput(v, "unreachable");
        return v;
    }();
    return p;
}

// The plans the game asked for (the committed fixture), split by outcome as
// the mid-game set is.
const std::vector<Plan>& gamePlans() {
    static const std::vector<Plan> p = [] {
        std::vector<bench::GamePlan> read;
        std::string error;
        if (!bench::readPlans(bench::gamePlansPath(), read, error)) {
            std::fprintf(stderr, "the game's plans: %s\n", error.c_str());
            std::abort();
        }
        std::vector<Plan> v;
        for (auto& g : read)
            v.push_back({std::move(g.live), g.startX, g.startY, g.targetX, g.targetY,
                         "game plan, world " + g.world + " level " + std::to_string(g.level) + ", #" +
                             std::to_string(v.size() + 1)});
        requireSameOutput(v, "the game's plans");
        return v;
    }();
    return p;
}

std::vector<Plan> gamePlansWhere(bool reached) {
    std::vector<Plan> out;
    Grid w;
    for (const Plan& p : gamePlans()) {
        referenceFlood(p.live, p.startX, p.startY, p.targetX, p.targetY, w);
        if ((w(p.startY, p.startX) >= 0) == reached) out.push_back(p);
    }
    return out;
}

const std::vector<Plan>& gameReachable() {
    static const std::vector<Plan> p = gamePlansWhere(true);
    return p;
}

const std::vector<Plan>& gameUnreachable() {
    static const std::vector<Plan> p = gamePlansWhere(false);
    return p;
}

// The planner's costliest request among open floors, every level with the
// hunter walled in, and a corridor winding across the whole field: its cost
// grows with the waves run times the rows each of them spans, so the
// candidates are floods that reach the whole field, widely or by a long way.
std::vector<Plan> worstCandidates() {
    std::vector<Plan> c = unreachablePlans();
    for (int tx : {0, 12, 24}) {
        Grid open(26, 26);
        putTank(open, 24, 25, 3, 11);
        for (int r = 23; r <= 25; ++r) open(r, 23) = 2;
        for (int x = 23; x <= 25; ++x) open(23, x) = 2;
        c.push_back({open, 24, 25, tx, 1, "open floor, walled-in hunter, target column " + std::to_string(tx)});
        c.push_back({Grid(26, 26), 24, 25, tx, 1, "open floor, target column " + std::to_string(tx)});
    }
    // A winding corridor two cells wide: the most waves a plan can run.
    Grid maze(26, 26);
    std::fill(maze.cells.begin(), maze.cells.end(), 1);
    for (int band = 0; band < 9; ++band) {
        const int r = 1 + band * 3;
        if (r + 1 >= 26) break;
        for (int x = 0; x < 26; ++x) maze(r, x) = maze(r + 1, x) = 0;
        const int door = band % 2 ? 0 : 24;
        if (r + 3 < 26) maze(r + 2, door) = maze(r + 2, door + 1) = 0;
    }
    c.push_back({maze, 0, 23, 24, 2, "winding corridor, end to end"});
    maze(25, 12) = maze(25, 13) = 0;  // a pocket above the top band that nothing reaches
    c.push_back({maze, 12, 25, 24, 2, "winding corridor, unreachable pocket"});
    return c;
}

// Every request the search for the worst plan looks at: the shapes of
// bench/PlanShapes.h (open floors to every target column, spirals, winding
// corridors, combs, random walls), the fixed candidates above, every
// mid-game plan and every plan the game asked for.
std::vector<Plan> allCandidates() {
    std::vector<Plan> c = worstCandidates();
    for (auto& s : bench::searchShapes()) c.push_back({std::move(s.live), s.startX, s.startY, s.targetX, s.targetY, s.name});
    const auto& mid = midGamePlans();
    c.insert(c.end(), mid.begin(), mid.end());
    c.insert(c.end(), gamePlans().begin(), gamePlans().end());
    return c;
}

// One plan's time: the fastest of `runs` timings of `reps` plans each (the
// fastest is the one the machine's other work disturbed least).
template <void (*PlanFn)(const Grid&, int, int, int, int, Grid&)>
double fastestNs(const Plan& p, Grid& w, int runs, int reps) {
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reps; ++i) {
            PlanFn(p.live, p.startX, p.startY, p.targetX, p.targetY, w);
            benchmark::DoNotOptimize(w.cells.data());
        }
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / reps;
        best = std::min(best, ns);
    }
    return best;
}

// The search: every candidate timed briefly, the dearest 40 again more
// closely; the dearest of those is the worst plan. Times, not instruction
// counts, decide (a plan's time is what the frame pays; bench/plan_costs.sh
// gives the counts of the candidates it lists).
template <void (*PlanFn)(const Grid&, int, int, int, int, Grid&)>
Plan searchWorst(const char* what) {
    std::vector<Plan> c = allCandidates();
    requireSameOutput(c, "the search's candidates");
    Grid w;
    std::vector<std::pair<double, size_t>> cost;
    for (size_t i = 0; i < c.size(); ++i) cost.push_back({fastestNs<PlanFn>(c[i], w, 5, 4), i});
    std::sort(cost.begin(), cost.end(), std::greater<>());
    cost.resize(std::min<size_t>(cost.size(), 40));
    for (auto& [ns, i] : cost) ns = fastestNs<PlanFn>(c[i], w, 40, 20);
    std::sort(cost.begin(), cost.end(), std::greater<>());
    std::fprintf(stderr, "the search for the worst plan (%s), of %zu candidates, the dearest:\n", what, c.size());
    for (size_t k = 0; k < std::min<size_t>(cost.size(), 5); ++k)
        std::fprintf(stderr, "  %7.0f ns  %s\n", cost[k].first, c[cost[k].second].name.c_str());
    return c[cost.front().second];
}

const Plan& worst() {
    static const Plan p = searchWorst<planWeights>("planner");
    return p;
}

const Plan& worstPortable() {
    static const Plan p = searchWorst<planWeightsPortable>("portable planner");
    return p;
}

// With STEEL_PLAN_COSTS set (bench/plan_costs.sh sets it, under callgrind),
// plans every candidate once with the instruction count on and dumps the
// count under the plan's name, then exits before any benchmark runs. Of the
// mid-game and the game's plans (thousands), only the 100 whose floods run
// the most waves are counted. STEEL_PLAN_COSTS=portable counts the portable
// planner.
const bool kCostsOnly = [] {
    const char* mode = std::getenv("STEEL_PLAN_COSTS");
    if (!mode) return false;
    const auto plan = std::string(mode) == "portable" ? planWeightsPortable : planWeights;
    std::vector<Plan> counted = worstCandidates();
    for (auto& s : bench::searchShapes())
        counted.push_back({std::move(s.live), s.startX, s.startY, s.targetX, s.targetY, s.name});
    std::vector<Plan> many = midGamePlans();
    many.insert(many.end(), gamePlans().begin(), gamePlans().end());
    std::vector<std::pair<int, size_t>> waves;
    Grid w;
    for (size_t i = 0; i < many.size(); ++i) {
        referenceFlood(many[i].live, many[i].startX, many[i].startY, many[i].targetX, many[i].targetY, w);
        waves.push_back({*std::max_element(w.cells.begin(), w.cells.end()), i});
    }
    std::sort(waves.begin(), waves.end(), std::greater<>());
    for (size_t k = 0; k < std::min<size_t>(100, waves.size()); ++k) counted.push_back(many[waves[k].second]);
    for (const Plan& c : counted) {
        plan(c.live, c.startX, c.startY, c.targetX, c.targetY, w); // warm: scratch grown
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        plan(c.live, c.startX, c.startY, c.targetX, c.targetY, w);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(c.name.c_str());
    }
    std::exit(0);
}();

} // namespace

// Every mid-game plan, reachable or not (about a quarter are not).
static void BM_MidGame_LiteralFlood(benchmark::State& s) { runPlans<referenceFlood>(s, midGame()); }
static void BM_MidGame_Planner(benchmark::State& s) { runPlans<planWeights>(s, midGame()); }
// The same plans, only those whose hunter the flood reaches.
static void BM_MidGameReachable_LiteralFlood(benchmark::State& s) { runPlans<referenceFlood>(s, midGameReachable()); }
static void BM_MidGameReachable_Planner(benchmark::State& s) { runPlans<planWeights>(s, midGameReachable()); }
// The same plans, only those whose hunter nothing reaches (boxed in by walls
// or tanks mid-game).
static void BM_MidGameUnreachable_LiteralFlood(benchmark::State& s) {
    runPlans<referenceFlood>(s, midGameUnreachable());
}
static void BM_MidGameUnreachable_Planner(benchmark::State& s) { runPlans<planWeights>(s, midGameUnreachable()); }
// Each level with one hunter walled in on purpose.
static void BM_Unreachable_LiteralFlood(benchmark::State& s) { runPlans<referenceFlood>(s, unreachable()); }
static void BM_Unreachable_Planner(benchmark::State& s) { runPlans<planWeights>(s, unreachable()); }
// The costliest single request among the candidates, by instruction count
// (found by the search above, each time the program runs).
static void BM_WorstCase_LiteralFlood(benchmark::State& s) {
    runPlans<referenceFlood>(s, {worst()});
    s.SetLabel(worst().name);
}
static void BM_WorstCase_Planner(benchmark::State& s) {
    runPlans<planWeights>(s, {worst()});
    s.SetLabel(worst().name);
}

// The plans the game asked for in autoplay runs of every level (the fixture):
// those whose hunter the flood reaches, and those it does not.
static void BM_GameReachable_LiteralFlood(benchmark::State& s) { runPlans<referenceFlood>(s, gameReachable()); }
static void BM_GameReachable_Planner(benchmark::State& s) { runPlans<planWeights>(s, gameReachable()); }
static void BM_GameReachable_PlannerPortable(benchmark::State& s) { runPlans<planWeightsPortable>(s, gameReachable()); }
static void BM_GameUnreachable_LiteralFlood(benchmark::State& s) { runPlans<referenceFlood>(s, gameUnreachable()); }
static void BM_GameUnreachable_Planner(benchmark::State& s) { runPlans<planWeights>(s, gameUnreachable()); }
static void BM_GameUnreachable_PlannerPortable(benchmark::State& s) {
    runPlans<planWeightsPortable>(s, gameUnreachable());
}
// The portable planner's own worst plan (its search run with it).
static void BM_WorstCase_PlannerPortable(benchmark::State& s) {
    runPlans<planWeightsPortable>(s, {worstPortable()});
    s.SetLabel(worstPortable().name);
}

BENCHMARK(BM_GameReachable_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameReachable_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameReachable_PlannerPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameUnreachable_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameUnreachable_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameUnreachable_PlannerPortable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGame_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGame_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGameReachable_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGameReachable_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGameUnreachable_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidGameUnreachable_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unreachable_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Unreachable_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCase_LiteralFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCase_Planner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCase_PlannerPortable)->Unit(benchmark::kMicrosecond);
