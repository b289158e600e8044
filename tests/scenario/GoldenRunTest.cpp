// Golden runs: whole scripted games through the real binary, each dump hashed
// and compared with the hash recorded when the run was made. They catch any
// change of behaviour, however small, in a refactoring. A hash changes only
// when the game changes on purpose: then record the new one in the same commit
// and say why in its message. `STEEL_GOLDEN_PRINT=1` prints the hashes a build
// gives. The same hashes hold for optimised and unoptimised builds (CI runs
// this test in the release and the sanitizer build).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct GoldenRun {
    const char* name;
    const char* flags;   // world, level and length of the run
    const char* script;  // in tests/scenario/golden, or "" for none
    uint64_t hash;       // FNV-1a of the whole dump file
};

const GoldenRun kRuns[] = {
    // Level 1 won through its tally into level 2: the keep round the start shot open, twenty kills.
    {"won_level", "--world 1 --level 1 --until 125", "won_level.txt", 0xe40bf74532de6ceb},
    // The tank shoots its own base: the tally counts the lost game, the game-over picture, its interstitial and the
    // main menu.
    {"lost_game", "--world 1 --level 1 --until 30", "shoot_base.txt", 0x0ad94556b1aa6076},
    // The densest level with four tanks hunting at once; it ends on the offer of a video for one more life.
    {"densest_four_hunters", "--world 3 --level 35 --until 40", "hold_fire.txt", 0x88d33259c9882472},
};

// gtest prints a parameter with this instead of its bytes.
void PrintTo(const GoldenRun& r, std::ostream* os) { *os << r.name; }

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class Golden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(Golden, DumpMatchesTheRecordedHash) {
    const GoldenRun& run = GetParam();
    // The process id keeps two test runs on one machine (two builds) apart.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("golden_" + std::string(run.name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    const std::string d = dir.string();
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                      " --headless --seed 1 --dump-every 0.5 " + run.flags + " --dump " + d +
                      "/d.jsonl --prefs-dir " + d + "/prefs";
    if (*run.script)
        cmd += " --input " + std::string(STEEL_SOURCE_DIR) + "/tests/scenario/golden/" + run.script;
    cmd += " > " + d + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    const std::string dump = slurp(dir / "d.jsonl");
    ASSERT_FALSE(dump.empty());
    const uint64_t h = fnv1a(dump);
    if (std::getenv("STEEL_GOLDEN_PRINT")) std::printf("golden %s 0x%016" PRIx64 "\n", run.name, h);
    // What the last line shows, so a failure says where the run ended up.
    const auto lastLine = dump.substr(dump.rfind('\n', dump.size() - 2) + 1);
    const auto last = nlohmann::json::parse(lastLine);
    // A normal game writes no error line (the dump's error list is cumulative).
    EXPECT_EQ(last["errors"], nlohmann::json::array()) << run.name;
    EXPECT_EQ(h, run.hash) << run.name << " ended at t=" << last["t"] << " with match " << last["match"].dump()
                           << "; the dump is " << d << "/d.jsonl";
}

INSTANTIATE_TEST_SUITE_P(Runs, Golden, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& i) { return std::string(i.param.name); });

} // namespace
