// The software renderer's paths, one at a time, on a made-up full-HD frame:
// a tile field at the camera's fractional scale plus a few turned tanks, from
// a generated 8 x 8 sheet. Variants in one run show what each part costs.
// Timed: rendering the draw list into the target, nothing else. The game's
// own frame (the real atlas, a real level) is drawn and encoded in
// png_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr float kCell = 32.f * 1.205f; // a 32-unit cell at the camera's scale: ~38.6 px
constexpr int kTiles = 2500, kTanks = 50;

// An 8x8 atlas of 32x32 sprites: rows 0-3 opaque ground, rows 4-7 walls and
// tanks with transparent and half-transparent texels.
class Atlas : public TextureSource {
public:
    Atlas() : sheet_(Image::filled(256, 256, {})) {
        // Pixel art: a flat colour per sprite, brick mortar lines, a little
        // dither; walls and tanks have transparent borders and soft spots.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t sprite = static_cast<uint32_t>((y / 32) * 8 + x / 32);
                const uint32_t base = sprite * 2654435761u;
                const int lx = x % 32, ly = y % 32;
                const bool mortar = ly % 8 == 0 || (lx + (ly / 8) * 4) % 16 == 0;
                const int shade = (mortar ? 60 : 0) - ((x ^ y) & 1) * 8;
                uint8_t* p = &sheet_.rgba[(static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4];
                p[0] = static_cast<uint8_t>(std::max(0, static_cast<int>(base >> 24) - shade));
                p[1] = static_cast<uint8_t>(std::max(0, static_cast<int>((base >> 16) & 255) - shade));
                p[2] = static_cast<uint8_t>(std::max(0, static_cast<int>((base >> 8) & 255) - shade));
                const bool edge = lx < 3 || ly < 3 || lx > 28 || ly > 28;
                p[3] = y < 128 ? 255 : (edge ? 0 : ((lx + ly) % 7 == 0 ? 128 : 255));
            }
    }
    const Image* image(int texture) const override { return texture == 0 ? &sheet_ : nullptr; }

private:
    Image sheet_;
};

DrawCmd sprite(int index, float x, float y, float cell, float angle) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Quad;
    c.texture = 0;
    c.src = {static_cast<float>(index % 8) * 32, static_cast<float>(index / 8 % 8) * 32, 32, 32};
    c.dst = {x, y, cell, cell};
    c.angle = angle;
    return c;
}

struct Options {
    bool tiles = true, tanks = true;
    float cell = kCell;
    int tileCount = kTiles;
    float tileAngle = 0; // a hair off axis forces every tile down the general path
    bool tintTiles = false;
};

DrawList frame(const Options& o) {
    DrawList list;
    list.width = kWidth;
    list.height = kHeight;
    list.clearColor = Color::black();
    uint32_t s = 777;
    auto next = [&s] { s = s * 1664525u + 1013904223u; return s >> 8; };
    if (o.tiles) {
        // Ground covering the screen edge to edge, then walls on top.
        const float cell = o.cell;
        const int cols = static_cast<int>(kWidth / cell) + 1, rows = static_cast<int>(kHeight / cell) + 1;
        int placed = 0;
        for (int j = 0; j < rows && placed < o.tileCount; ++j)
            for (int i = 0; i < cols && placed < o.tileCount; ++i, ++placed)
                list.cmds.push_back(sprite(static_cast<int>(next() % 32), static_cast<float>(i) * cell - 7.3f,
                                           static_cast<float>(j) * cell - 3.1f, cell, o.tileAngle));
        for (; placed < o.tileCount; ++placed)
            list.cmds.push_back(sprite(32 + static_cast<int>(next() % 32), static_cast<float>(next() % static_cast<uint32_t>(cols)) * cell - 7.3f,
                                       static_cast<float>(next() % static_cast<uint32_t>(rows)) * cell - 3.1f, cell, o.tileAngle));
        if (o.tintTiles)
            for (DrawCmd& c : list.cmds) c.color = {0.9f, 0.7f, 0.5f, 1};
    }
    if (o.tanks)
        for (int k = 0; k < kTanks; ++k) {
            DrawCmd c = sprite(48 + k % 16, static_cast<float>(next() % (kWidth - 40)), static_cast<float>(next() % (kHeight - 40)),
                               kCell, static_cast<float>(next() % 3600) / 10.f);
            c.color = {0.6f, 1, 0.6f, 1}; // armour tint
            list.cmds.push_back(c);
        }
    return list;
}

void renderFrame(benchmark::State& state, const Options& o) {
    const Atlas atlas;
    const DrawList list = frame(o);
    SoftwareRenderer renderer;
    Image target;
    for (auto _ : state) {
        renderer.render(list, atlas, target);
        benchmark::DoNotOptimize(target.rgba.data());
        benchmark::ClobberMemory();
    }
    // Pixels the quads cover on screen (their clipped areas), for ns per pixel.
    double covered = 0;
    for (const DrawCmd& c : list.cmds) {
        const double w = std::min<double>(kWidth, c.dst.x + c.dst.w) - std::max<double>(0, c.dst.x);
        const double h = std::min<double>(kHeight, c.dst.y + c.dst.h) - std::max<double>(0, c.dst.y);
        if (w > 0 && h > 0) covered += w * h;
    }
    state.counters["quads"] = static_cast<double>(list.cmds.size());
    state.counters["Mpx"] = covered / 1e6;
}

void BM_Frame(benchmark::State& state) { renderFrame(state, {}); }
void BM_ClearOnly(benchmark::State& state) { renderFrame(state, {.tiles = false, .tanks = false}); }
void BM_TilesOnly(benchmark::State& state) { renderFrame(state, {.tanks = false}); }
// ~2000 sprites of 32 px at scale 1, no tanks.
void BM_Sprites32px(benchmark::State& state) { renderFrame(state, {.tanks = false, .cell = 32, .tileCount = 2000}); }
void BM_TanksOnly(benchmark::State& state) { renderFrame(state, {.tiles = false}); }
void BM_FrameTintedTiles(benchmark::State& state) { renderFrame(state, {.tintTiles = true}); }
void BM_FrameTilesOffAxis(benchmark::State& state) { renderFrame(state, {.tileAngle = 0.5f}); }

BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites32px)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TanksOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTintedTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTilesOffAxis)->Unit(benchmark::kMillisecond);

} // namespace
