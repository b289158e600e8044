// The level editor's costs against the frame: a full-field flood fill and its
// undo, the rules over the densest shipped levels, a save (the file made and
// written safely, flushed to the disk), and the Workshop page's listing of
// 500 levels. docs/performance.md states them against the 1 % budget.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DensestLevels.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/editor/ShareCode.h"
#include "game/editor/Workshop.h"

using namespace game::editor;
namespace fs = std::filesystem;

namespace {

void setUp() {
    static bool done = false;
    if (done) return;
    std::string err;
    engine::sdl::initCore(err);
    engine::Assets::setReader(std::make_shared<engine::FolderAssetReader>(STEEL_SOURCE_ASSETS));
    engine::Assets::setDecoder(engine::sdl::makeImageDecoder());
    engine::Log::setQuiet(true);
    done = true;
}

fs::path scratch(const char* stem) {
    std::string t = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) return {};
    return t;
}

EditorLevel densest() {
    const bench::DenseLevel& d = bench::kDensestLevels[0];
    return *EditorLevel::shipped(d.world, d.level);
}

// A fill of the whole empty field (647 cells) with the press and release, then its undo.
void BM_FloodFill_FullField(benchmark::State& state) {
    setUp();
    EditorDocument doc(EditorLevel::blank());
    doc.setTool(Tool::Fill);
    doc.setMaterial(Material::Brick);
    for (auto _ : state) {
        doc.paintAt({13, 13});
        doc.undo();
        benchmark::DoNotOptimize(doc.level().grid().cells.data());
    }
}
BENCHMARK(BM_FloodFill_FullField);

// The rules over each of the densest shipped levels: what the editor runs after a change.
void BM_Validate_Densest(benchmark::State& state) {
    setUp();
    const bench::DenseLevel& d = bench::kDensestLevels[static_cast<size_t>(state.range(0))];
    const EditorLevel level = *EditorLevel::shipped(d.world, d.level);
    for (auto _ : state) benchmark::DoNotOptimize(checkLevel(level.grid()));
    state.SetLabel(std::to_string(d.world) + "-" + std::to_string(d.level));
}
BENCHMARK(BM_Validate_Densest)->DenseRange(0, 2);

// The file's bytes alone, and the whole save: made, written beside the old
// one, flushed to the disk and renamed over it.
void BM_Save_Encode(benchmark::State& state) {
    setUp();
    const EditorLevel level = densest();
    for (auto _ : state) benchmark::DoNotOptimize(encodeLevelFile(level));
}
BENCHMARK(BM_Save_Encode);

void BM_Save_Write(benchmark::State& state) {
    setUp();
    const EditorLevel level = densest();
    const fs::path dir = scratch("steel-save-bench");
    for (auto _ : state) benchmark::DoNotOptimize(writeLevelFile(dir / "level-0001.png", level).ok());
    fs::remove_all(dir);
}
BENCHMARK(BM_Save_Write)->Unit(benchmark::kMicrosecond);

void BM_ShareCode_RoundTrip(benchmark::State& state) {
    setUp();
    const EditorLevel level = densest();
    for (auto _ : state) benchmark::DoNotOptimize(decodeShareCode(*encodeShareCode(level)));
}
BENCHMARK(BM_ShareCode_RoundTrip);

// The Workshop page opening on 500 levels: the folder listed and every file read and checked.
void BM_Workshop_List500(benchmark::State& state) {
    setUp();
    const fs::path dir = scratch("steel-workshop-bench");
    Workshop shop(dir);
    for (int w = 1; w <= 5; ++w)
        for (int n = 1; n <= 35; ++n) {
            EditorLevel l = *EditorLevel::shipped(w, n);
            for (int copy = 0; copy < 3 && shop.entries().size() < 500; ++copy) {
                std::string file;
                l.setName("Level " + std::to_string(w) + "-" + std::to_string(n) + " " + std::to_string(copy));
                shop.saveNew(l, file);
            }
        }
    for (auto _ : state) benchmark::DoNotOptimize(shop.refresh().size());
    state.counters["levels"] = static_cast<double>(shop.entries().size());
    fs::remove_all(dir);
}
BENCHMARK(BM_Workshop_List500)->Unit(benchmark::kMillisecond);

} // namespace
