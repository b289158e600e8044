// A drawn frame as a window pays for it: the densest levels at 1920x1080 with
// the in-game menu open and the banner shown, the state the game is in after
// the real binary's loop (the runner, the simulated ad network filling, an
// input script pressing the menu button at 3 s) has run 3.5 s of it.
//
// Densest: the three levels of bench/DensestLevels.h (the most colliders on
// the field as built, so the most wall sprites to draw). All three run.
//
// Timed, per frame: the game's own part of drawing, building the draw list
// from the world and handing every command to a back end. The counting back
// end places the pictures as the SDL back end does (its TextureAtlas pages,
// or with atlas=0 a texture per picture, as before they were packed) and
// counts the calls it would make, without a device behind it, so the time is
// the game's alone:
//   calls           copies and fills handed to the renderer
//   tex_switches    copies bound to another texture than the copy before
//   batches         runs a batching renderer could draw in one call: same
//                   texture, no fill or clip change between
//   textures        distinct textures (pages or pictures) bound
// The label says whether the frame meets its goals: at most 20 switches and
// (for BM_DrawnFrame) under 1 ms of this thread's processor time.
// BM_DrawnFrameSoftware also rasterises the frame with our software renderer
// (what --screenshot pays); BM_DrawnFrameSdlSoftware hands it to SDL's own
// software renderer through the window's drawing code (what a window on a
// device without a graphics processor pays), with the drawer's own counts.
#include <benchmark/benchmark.h>

#include "bench/DensestLevels.h"
#include "bench/Instructions.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/app/Runner.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/Textures.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

using namespace engine;

namespace {

// The atlas of the SDL back end, or none (a texture per picture, as before
// the pictures were packed): the variants run side by side.
TextureAtlas& atlasFor(bool packed) {
    static TextureAtlas pages;
    static TextureAtlas none(TextureAtlas::Options{.pageSize = 0});
    return packed ? pages : none;
}

// What SdlDrawer::draw hands SDL, counted.
DrawStats submit(const DrawList& list, bool packed) { return countDraws(list, Textures::instance(), atlasFor(packed)); }

// One level held at a time: the game keeps process-wide state, so a level is
// let go before the next is built. Building it is not timed.
class Level {
public:
    static World& get(int worldNo, int levelNo) {
        static std::unique_ptr<Level> held;
        if (!held || held->world_ != worldNo || held->level_ != levelNo) {
            held.reset();
            held = std::make_unique<Level>(worldNo, levelNo);
        }
        return held->runner_->world();
    }

    Level(int worldNo, int levelNo) : world_(worldNo), level_(levelNo) {
        Log::setQuiet(true);
        game::GameLevelProgress::resetToProcessStart();
        game::LevelScope::resetProcess();
        dir_ = std::filesystem::temp_directory_path() / ("drawn_frame_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "prefs");
        std::ofstream(dir_ / "menu.txt") << "3.00 press MenuButton\n";
        RunOptions o;
        o.headless = true;
        o.windowWidth = 1920;
        o.windowHeight = 1080;
        o.windowGiven = true;
        o.world = worldNo;
        o.level = levelNo;
        o.ads = "fill";
        o.adsGiven = true;
        o.inputFile = (dir_ / "menu.txt").string();
        o.prefsDir = (dir_ / "prefs").string();
        o.assetsDir = STEEL_SOURCE_ASSETS;
        GameHooks hooks;
        hooks.registerContent = game::registerContent;
        hooks.applyOptions = game::applyOptions;
        hooks.inPlay = game::inPlay;
        runner_ = std::make_unique<Runner>(o, hooks);
        int status = 0;
        if (!runner_->init(status)) {
            std::fprintf(stderr, "drawn_frame_bench: the runner did not start (%d)\n", status);
            std::abort();
        }
        while (runner_->clock() < 3.5)
            if (!runner_->frame()) break;
        // The frame measured is the one named: say so loudly if it is not.
        const auto dump = nlohmann::json::parse(Dump::text(runner_->world(), runner_->clock()));
        if (dump["menu"]["panels"]["menuUI"] != true || dump["ads"]["banner"]["state"] != "shown") {
            std::fprintf(stderr, "drawn_frame_bench: level %d-%d without the menu open and the banner shown\n",
                         worldNo, levelNo);
            std::abort();
        }
    }
    ~Level() {
        runner_.reset();
        std::filesystem::remove_all(dir_);
    }

private:
    int world_, level_;
    std::filesystem::path dir_;
    std::unique_ptr<Runner> runner_;
};

// The goals a drawn frame is held to: the game's own part under 1 ms, at
// most 20 texture switches.
constexpr double kGoalSeconds = 1e-3;
constexpr int kGoalSwitches = 20;

void report(benchmark::State& state, const DrawList& list, const DrawStats& n, double seconds = -1) {
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
    state.counters["calls"] = n.calls;
    state.counters["tex_switches"] = n.texSwitches;
    state.counters["batches"] = n.batches;
    state.counters["textures"] = n.textures;
    state.counters["width"] = list.width;
    state.counters["height"] = list.height;
    std::string label = n.texSwitches <= kGoalSwitches ? "switches met" : "switches NOT met";
    if (seconds >= 0) label += seconds < kGoalSeconds ? ", time met" : ", time NOT met";
    state.SetLabel(label);
}

// This thread's processor time, which a busy machine moves less than the
// wall clock.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Timed: building the draw list and handing it to the counting back end.
void BM_DrawnFrame(benchmark::State& state) {
    World& w = Level::get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& render = w.system<RenderSystem>();
    // The first list after the set-up lays out what the menu shows new (its
    // texts' glyphs): a frame's cost once, not every frame's, so it is drawn
    // before the timed loop.
    const bool packed = state.range(2) != 0;
    DrawList last = render.buildDrawList(w);
    DrawStats n = submit(last, packed);
    const double t0 = cpuSeconds();
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) {
            DrawList list = render.buildDrawList(w);
            n = submit(list, packed);
            benchmark::DoNotOptimize(n);
            last = std::move(list);
        }
    }
    report(state, last, n, (cpuSeconds() - t0) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
}

// Timed: the same, and the software renderer drawing it into a 1080p image.
void BM_DrawnFrameSoftware(benchmark::State& state) {
    World& w = Level::get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& render = w.system<RenderSystem>();
    SoftwareRenderer software;
    Image target;
    DrawList last = render.buildDrawList(w);
    DrawStats n = submit(last, true);
    software.render(last, Textures::instance(), target);
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) {
            DrawList list = render.buildDrawList(w);
            n = submit(list, true);
            software.render(list, Textures::instance(), target);
            benchmark::DoNotOptimize(target.rgba.data());
            last = std::move(list);
        }
    }
    report(state, last, n);
}

// Timed: the draw list handed to SDL's own software renderer over a 1080p
// surface, through the window's drawing code (SdlDrawer, its atlas pages or a
// texture per picture): the SDL calls and their rasterising, what a window on
// a device without a graphics processor pays. The counters are the drawer's.
void BM_DrawnFrameSdlSoftware(benchmark::State& state) {
    World& w = Level::get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& render = w.system<RenderSystem>();
    TextureAtlas::Options pages;
    if (state.range(2) == 0) pages.pageSize = 0;
    auto drawer = sdl::makeSoftwareDrawer(1920, 1080, pages);
    if (!drawer) {
        state.SkipWithError("SDL's software renderer could not be made");
        return;
    }
    DrawList last = render.buildDrawList(w);
    drawer->draw(last);
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) {
            DrawList list = render.buildDrawList(w);
            drawer->draw(list);
            last = std::move(list);
        }
    }
    report(state, last, drawer->stats());
}

} // namespace

// Each densest level (bench/DensestLevels.h) with the atlas pages and without.
void onDensest(benchmark::internal::Benchmark* b, std::vector<int> atlas) {
    for (const bench::DenseLevel& l : bench::kDensestLevels)
        for (int a : atlas) b->Args({l.world, l.level, a});
    b->ArgNames({"world", "level", "atlas"});
}

BENCHMARK(BM_DrawnFrame)->Apply([](auto* b) { onDensest(b, {0, 1}); })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameSoftware)->Apply([](auto* b) { onDensest(b, {1}); })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameSdlSoftware)->Apply([](auto* b) { onDensest(b, {0, 1}); })->Unit(benchmark::kMillisecond);
