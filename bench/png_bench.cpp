// Writing a screenshot: a real 1920x1080 frame of the densest level (world 3
// level 35, four seconds into play), drawn by the software renderer exactly as
// --screenshot draws it, then packed into a PNG under each encoder setting;
// and the whole --screenshot, its first use in a run and its file included
// (BM_ScreenshotFirstUseAndWrite, the figure the 30 ms goal is held to).
// The settings run side by side in one run, so their ratio holds even when the
// machine is busy; the "bytes" counter is the file's size.
#include <benchmark/benchmark.h>

#include "bench/Instructions.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Fonts.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Textures.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using G = game::GameLevelProgress;

namespace {

// The level, built once for every benchmark here: building it is not timed.
World& level() {
    static std::unique_ptr<World> w = [] {
        std::string err;
        sdl::initCore(err);
        Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
        Assets::setDecoder(sdl::makeImageDecoder());
        // Texts drawn as the binary draws them.
        Fonts::setBackend(std::make_shared<SdlFontBackend>());
        Log::setQuiet(true);
        G::resetToProcessStart();
        game::LevelScope::resetProcess();
        G::match().at.currWorld = game::WorldNo::shipped(3).value();
        G::match().at.currLevel = 35;
        G::match().LevelSelected = true;
        Random::seed(7);
        auto world = std::make_unique<World>();
        game::registerContent(*world);
        world->loadSceneNow(2);
        world->runFrame(1.0 / 60);
        // Past the start screen, as a chosen level leaves it, and four
        // seconds in: the curtain is open and the first tanks are out.
        for (GameObject* o : world->allObjects())
            if (o->name() == "Scripts") o->setActive(true);
        for (int i = 0; i < 240; ++i) world->runFrame(1.0 / 60);
        return world;
    }();
    return *w;
}

Image drawFrame() {
    World& w = level();
    const DrawList list = w.system<RenderSystem>().buildDrawList(w);
    Image target;
    SoftwareRenderer().render(list, Textures::instance(), target);
    return target;
}

const Image& screenshot() {
    static const Image shot = drawFrame();
    return shot;
}

// Timed: filtering and compressing the frame, nothing else (the frame is
// drawn once, before; the file is not written).
void BM_EncodeScreenshot(benchmark::State& state, PngSettings settings) {
    const Image& shot = screenshot();
    size_t bytes = 0;
    bench::CountedRegion counted;
    for (auto _ : state) {
        const std::vector<uint8_t> png = encodePng(shot, settings);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pixels"] = static_cast<double>(shot.width) * shot.height;
}

// Timed: what a --screenshot costs the frame that takes it, less the file
// write: the draw list, the software renderer and the encoder.
void BM_ScreenshotDrawAndEncode(benchmark::State& state, PngSettings settings) {
    level();
    for (auto _ : state) {
        const Image shot = drawFrame();
        const std::vector<uint8_t> png = encodePng(shot, settings);
        benchmark::DoNotOptimize(png.data());
    }
}

// Timed: the draw list of the level's frame and the software renderer
// drawing it with the game's own sprite sheets, as --screenshot does before
// encoding.
void BM_DrawScreenshot(benchmark::State& state) {
    level();
    bench::CountedRegion counted;
    for (auto _ : state) {
        const Image shot = drawFrame();
        benchmark::DoNotOptimize(shot.rgba.data());
    }
}

// Timed: a --screenshot as the binary takes it, the first of its run: the
// render system's own path (cull, draw list, software renderer, encoder) and
// the file written. Before each one the font back end is made anew, as a run
// that has drawn nothing yet has it (headless runs draw only for
// screenshots): the fonts are opened and every label on screen is laid out
// again, the first use.
void BM_ScreenshotFirstUseAndWrite(benchmark::State& state) {
    World& w = level();
    auto& render = w.system<RenderSystem>();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("png_bench_" + std::to_string(getpid()) + ".png")).string();
    bench::CountedRegion counted(state);
    for (auto _ : state) {
        Fonts::setBackend(std::make_shared<SdlFontBackend>());
        render.requestScreenshot(path);
        render.render(w);
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}

// The same taken again in the run: the labels are laid out already.
void BM_ScreenshotAgainAndWrite(benchmark::State& state) {
    World& w = level();
    auto& render = w.system<RenderSystem>();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("png_bench_" + std::to_string(getpid()) + ".png")).string();
    render.requestScreenshot(path);
    render.render(w);
    bench::CountedRegion counted(state);
    for (auto _ : state) {
        render.requestScreenshot(path);
        render.render(w);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// The encoder until this change: all five filters tried on every row, zlib 6.
const PngSettings kOld = PngSettings::smallest();
const PngSettings kNew = {};

} // namespace

BENCHMARK_CAPTURE(BM_EncodeScreenshot, old_each_row_best_z6, kOld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeScreenshot, new_up_z1, kNew)->Unit(benchmark::kMillisecond);
// Other single filters and levels, to show why the new setting was chosen.
BENCHMARK_CAPTURE(BM_EncodeScreenshot, paeth_z1, PngSettings{PngFilter::Paeth, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeScreenshot, sub_z1, PngSettings{PngFilter::Sub, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeScreenshot, up_z6, PngSettings{PngFilter::Up, 6})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScreenshot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenshotDrawAndEncode, old_each_row_best_z6, kOld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenshotDrawAndEncode, new_up_z1, kNew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotFirstUseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotAgainAndWrite)->Unit(benchmark::kMillisecond);
