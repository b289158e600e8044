// A drawn frame as a window pays for it: the densest levels at 1920x1080 with
// the in-game menu open and the banner shown, the state the game is in after
// the real binary's loop (the runner, the simulated ad network filling, an
// input script pressing the menu button at 3 s) has run 3.5 s of it.
//
// Densest: world 4 level 32 has the most colliders of all levels (the most
// walls and so the most sprites to draw); world 3 level 35 ties with others
// on filled cells and is the level the screenshot benchmark draws. Both run.
//
// Timed, per frame: the game's own part of drawing, building the draw list
// from the world and handing every command to a back end. The counting back
// end makes the calls the SDL back end would (a copy or a fill each) and
// counts, without a device behind it, so the time is the game's alone:
//   calls           copies and fills handed to the renderer
//   tex_switches    quads whose texture differs from the quad before
//   batches         runs a batching renderer could draw in one call: same
//                   texture, no fill or clip change between
// The software renderer's variant also rasterises the frame (what a phone
// without a GPU, or --screenshot, pays).
#include <benchmark/benchmark.h>

#include "bench/Instructions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/app/Dump.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Textures.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

using namespace engine;

namespace {

struct Counts {
    int calls = 0, texSwitches = 0, batches = 0;
};

// What SdlPlatform::draw hands SDL, counted.
Counts submit(const DrawList& list) {
    Counts n;
    int bound = -1;
    bool batchOpen = false;
    for (const DrawCmd& c : list.cmds) {
        switch (c.kind) {
        case DrawCmd::Kind::Quad:
            if (c.texture < 0) break;
            ++n.calls;
            if (c.texture != bound) {
                ++n.texSwitches;
                bound = c.texture;
                batchOpen = false;
            }
            if (!batchOpen) ++n.batches;
            batchOpen = true;
            break;
        case DrawCmd::Kind::Fill:
            ++n.calls;
            ++n.batches;
            batchOpen = false;
            break;
        case DrawCmd::Kind::Clip:
        case DrawCmd::Kind::ClipReset: batchOpen = false; break;
        }
    }
    return n;
}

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

void report(benchmark::State& state, const DrawList& list, const Counts& n) {
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
    state.counters["calls"] = n.calls;
    state.counters["tex_switches"] = n.texSwitches;
    state.counters["batches"] = n.batches;
    state.counters["width"] = list.width;
    state.counters["height"] = list.height;
}

// Timed: building the draw list and handing it to the counting back end.
void BM_DrawnFrame(benchmark::State& state) {
    World& w = Level::get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& render = w.system<RenderSystem>();
    // The first list after the set-up lays out what the menu shows new (its
    // texts' glyphs): a frame's cost once, not every frame's, so it is drawn
    // before the timed loop.
    DrawList last = render.buildDrawList(w);
    Counts n = submit(last);
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) {
            DrawList list = render.buildDrawList(w);
            n = submit(list);
            benchmark::DoNotOptimize(n);
            last = std::move(list);
        }
    }
    report(state, last, n);
}

// Timed: the same, and the software renderer drawing it into a 1080p image.
void BM_DrawnFrameSoftware(benchmark::State& state) {
    World& w = Level::get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto& render = w.system<RenderSystem>();
    SoftwareRenderer software;
    Image target;
    DrawList last = render.buildDrawList(w);
    Counts n = submit(last);
    software.render(last, Textures::instance(), target);
    {
        bench::CountedRegion counted(state);
        for (auto _ : state) {
            DrawList list = render.buildDrawList(w);
            n = submit(list);
            software.render(list, Textures::instance(), target);
            benchmark::DoNotOptimize(target.rgba.data());
            last = std::move(list);
        }
    }
    report(state, last, n);
}

} // namespace

BENCHMARK(BM_DrawnFrame)->Args({4, 32})->Args({3, 35})->ArgNames({"world", "level"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrameSoftware)->Args({4, 32})->Args({3, 35})->ArgNames({"world", "level"})->Unit(benchmark::kMillisecond);
