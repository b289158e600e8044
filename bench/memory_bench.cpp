// Memory of everything the process allocates while a level plays: malloc,
// calloc, realloc and the aligned forms are replaced below and forward to the
// C library's own entry points, so C++'s new (which calls malloc), SDL's and
// the image decoder's allocations are all counted; a block's size is what the
// allocator really reserved for it (malloc_usable_size), so the figures are
// what the heap holds, not what was asked for.
// Reported, not timed: "peak_MB", the most bytes live at once from before the
// level is built until it has played (built, then up to 240 simulated
// seconds by the game's own rules with the player idle, so the enemies come,
// hunt and shoot until the game is over, then one full-HD frame drawn and encoded as a screenshot), less what
// was live before; "after_MB", what is still live once the world is gone (the
// process-wide caches: sprite sheets, fonts); "new_peak_MB", the same peak
// counting only what C++'s new asked for, the figure this benchmark gave
// before it counted malloc; "rss_MB", the process's resident peak (the
// kernel's figure: the heap, the code, the libraries and the stacks).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>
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

// glibc's own entry points, which its malloc and free are names for.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<int64_t> gLive{0}, gPeak{0};
std::atomic<int64_t> gNewLive{0}, gNewPeak{0};

void raisePeak(std::atomic<int64_t>& peakOf, int64_t live) {
    int64_t peak = peakOf.load(std::memory_order_relaxed);
    while (live > peak && !peakOf.compare_exchange_weak(peak, live)) {
    }
}

void* taken(void* p) {
    if (p) {
        const auto n = static_cast<int64_t>(malloc_usable_size(p));
        raisePeak(gPeak, gLive.fetch_add(n, std::memory_order_relaxed) + n);
    }
    return p;
}

void given(void* p) {
    if (p) gLive.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

// new's own count rides in front of the block, as before malloc was counted.
constexpr size_t kHeader = alignof(std::max_align_t);

void* newed(size_t n) {
    void* p = malloc(n + kHeader);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    const auto s = static_cast<int64_t>(n);
    raisePeak(gNewPeak, gNewLive.fetch_add(s, std::memory_order_relaxed) + s);
    return static_cast<char*>(p) + kHeader;
}

void deleted(void* q) {
    if (!q) return;
    void* p = static_cast<char*>(q) - kHeader;
    gNewLive.fetch_sub(static_cast<int64_t>(*static_cast<size_t*>(p)), std::memory_order_relaxed);
    free(p);
}

} // namespace

extern "C" {
void* malloc(size_t n) noexcept { return taken(__libc_malloc(n)); }
void* calloc(size_t n, size_t m) noexcept { return taken(__libc_calloc(n, m)); }
void free(void* p) noexcept {
    given(p);
    __libc_free(p);
}
void* realloc(void* p, size_t n) noexcept {
    // The old block's size leaves the count before the call: realloc may free it.
    given(p);
    void* q = __libc_realloc(p, n);
    if (!q && p && n) taken(p); // failed: the old block is still held
    return taken(q);
}
void* memalign(size_t a, size_t n) noexcept { return taken(__libc_memalign(a, n)); }
void* aligned_alloc(size_t a, size_t n) noexcept { return taken(__libc_memalign(a, n)); }
int posix_memalign(void** out, size_t a, size_t n) noexcept {
    void* p = __libc_memalign(a, n);
    if (!p) return ENOMEM;
    *out = taken(p);
    return 0;
}
}

void* operator new(size_t n) { return newed(n); }
void* operator new[](size_t n) { return newed(n); }
void operator delete(void* p) noexcept { deleted(p); }
void operator delete[](void* p) noexcept { deleted(p); }
void operator delete(void* p, size_t) noexcept { deleted(p); }
void operator delete[](void* p, size_t) noexcept { deleted(p); }

using namespace engine;
using G = game::GameLevelProgress;

static void BM_LevelPeakMemory(benchmark::State& state) {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    const std::string world = std::to_string(state.range(0));
    double peakMB = 0, afterMB = 0, newPeakMB = 0, seconds = 0;
    for (auto _ : state) {
        const int64_t before = gLive.load();
        gPeak.store(before);
        const int64_t newBefore = gNewLive.load();
        gNewPeak.store(newBefore);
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
            while (!G::match().gameOverState() && t < 240) {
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
        newPeakMB = static_cast<double>(gNewPeak.load() - newBefore) / (1024.0 * 1024.0);
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["rss_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    state.counters["new_peak_MB"] = newPeakMB;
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
