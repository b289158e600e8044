// Every committed fuzz corpus input, and every input a fuzzer ever found a
// fault with (fuzz/regressions/TARGET/), replayed through the same target
// functions in the ordinary builds: a fault once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "fuzz/targets/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryCommittedInputRunsCleanlyThroughItsTarget) {
    const fs::path root = fs::path(STEEL_SOURCE_ASSETS).parent_path() / "fuzz";
    size_t total = 0;
    for (const auto& t : steel_fuzz::targets()) {
        size_t inputs = 0;
        for (const char* kind : {"corpus", "regressions"}) {
            const fs::path dir = root / kind / t.name;
            if (!fs::is_directory(dir)) continue;
            for (const auto& e : fs::directory_iterator(dir)) {
                if (!e.is_regular_file()) continue;
                SCOPED_TRACE(e.path().string());
                std::ifstream f(e.path(), std::ios::binary);
                const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
                EXPECT_EQ(t.fn(bytes.data(), bytes.size()), 0);
                ++inputs;
            }
        }
        EXPECT_GT(inputs, 0u) << t.name << " has no corpus";
        total += inputs;
    }
    engine::Assets::setReader(nullptr);
    engine::Assets::setDecoder(nullptr);
    engine::Log::setQuiet(false);
    EXPECT_GE(total, 5u);
}

} // namespace
