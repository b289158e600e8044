// Progress kept across processes: a second process that wins a level adds it
// to the stored count instead of counting from nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(ProgressScenario, AStoredPassedCountGrowsByTheLevelWon) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("progress_kept_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    // As an earlier process left it: five levels passed, a record of 25000.
    std::ofstream(dir / "prefs/prefs.json")
        << R"({"values": {"PassedLevelsInt": {"int": 5}, "HiScore": {"int": 25000}}, "version": 1})";
    const std::string d = dir.string();
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --seed 1 --world 1 --level 1 --until 112 --input " STEEL_SOURCE_DIR
                            "/tests/scenario/golden/won_level.txt --dump " + d + "/d.jsonl --prefs-dir " + d +
                            "/prefs > " + d + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    std::ifstream in(dir / "prefs/prefs.json");
    const auto prefs = nlohmann::json::parse(in);
    EXPECT_EQ(prefs["values"]["PassedLevelsInt"]["int"], 6) << "level 1 of world 1 won once more";
    EXPECT_EQ(prefs["values"]["11"]["int"], 1);
    std::ifstream dump(dir / "d.jsonl");
    std::string line, last;
    while (std::getline(dump, line)) last = line;
    const auto j = nlohmann::json::parse(last);
    EXPECT_EQ(j["match"]["gameHiScore"], 25000) << "the stored record is read too";
}
