// Memory of the game's own allocations while a level plays: every C++
// allocation of this program is counted (operator new and delete replaced
// below; SDL's and the drivers' own mallocs are not ours and not counted).
// Reported, not timed: "peak_MB", the most bytes live at once from before the
// level is built until it has played (built, then up to 240 simulated
// seconds by the game's own rules, the player idle, as in enemy_bench's whole
// level, then one full-HD frame drawn and encoded as a screenshot), less what
// was live before; "after_MB", what is still live once the
// world is gone (the process-wide caches: sprite sheets, fonts).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Textures.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

namespace {

std::atomic<int64_t> gLive{0}, gPeak{0};

// Each block carries its size in front, so delete knows what it frees.
constexpr size_t kHeader = alignof(std::max_align_t);

void* counted(size_t n) {
    void* p = std::malloc(n + kHeader);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    const int64_t live = gLive.fetch_add(static_cast<int64_t>(n)) + static_cast<int64_t>(n);
    int64_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + kHeader;
}

void uncounted(void* q) {
    if (!q) return;
    void* p = static_cast<char*>(q) - kHeader;
    gLive.fetch_sub(static_cast<int64_t>(*static_cast<size_t*>(p)));
    std::free(p);
}

} // namespace

void* operator new(size_t n) { return counted(n); }
void* operator new[](size_t n) { return counted(n); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

using namespace engine;
using G = game::GameLevelProgress;

static void BM_LevelPeakMemory(benchmark::State& state) {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    const std::string world = std::to_string(state.range(0));
    double peakMB = 0, afterMB = 0, seconds = 0;
    for (auto _ : state) {
        const int64_t before = gLive.load();
        gPeak.store(before);
        {
            G::resetToProcessStart();
            game::LevelScope::resetProcess();
            G::match().at.currWorld = game::WorldNo::fromText(world).value();
            G::match().at.currLevel = static_cast<int>(state.range(1));
            G::match().LevelSelected = true;
            Random::seed(7);
            auto w = std::make_unique<World>();
            game::registerContent(*w);
            w->loadSceneNow(2);
            w->runFrame(1.0 / 60);
            for (GameObject* o : w->allObjects())
                if (o->name() == "Scripts") o->setActive(true);
            double t = 0;
            while (!G::match().gameOverState && t < 240) {
                w->runFrame(1.0 / 60);
                t += 1.0 / 60;
            }
            seconds = t;
            // And one frame drawn as a screenshot draws it: every sprite sheet
            // decoded, the full-HD target and the PNG in memory.
            const DrawList list = w->system<RenderSystem>().buildDrawList(*w);
            Image target;
            SoftwareRenderer().render(list, Textures::instance(), target);
            const std::vector<uint8_t> png = encodePng(target);
            benchmark::DoNotOptimize(png.data());
        }
        game::LevelScope::resetProcess();
        peakMB = static_cast<double>(gPeak.load() - before) / (1024.0 * 1024.0);
        afterMB = static_cast<double>(gLive.load() - before) / (1024.0 * 1024.0);
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["after_MB"] = afterMB;
    state.counters["seconds"] = seconds;
}
// The first iteration pays for the process-wide caches too (sprite sheets,
// fonts): one iteration, so the peak includes them.
BENCHMARK(BM_LevelPeakMemory)
    ->ArgNames({"world", "level"})
    ->Args({1, 1})
    ->Args({3, 35})
    ->Args({5, 35})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
