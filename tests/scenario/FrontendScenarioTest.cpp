// The real binary from a fresh store, the way a player meets it: the splash,
// the main menu, the carousel moved right, a cartridge pressed, the level
// grid of that world, its first level chosen and starting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game as a child process on a timed input script and checks the JSON state it dumps
// twice a second. The test hands the script and extra flags to the runner, which builds a private
// directory, waits for the process to end and returns the dump lines keyed by tenths of a second,
// so 5.5 s is key 55. The test then reads single moments from that map. Script times and keys
// belong together: moving a press means choosing the sampled moments again.
std::map<long, json> run(const std::string& name, const std::string& script, const std::string& flags) {
    const fs::path dir = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the binary starts reading it.
    std::ofstream(dir / "run.txt") << script;
    const std::string d = dir.string();
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --dump-every 0.5 --input " + d + "/run.txt --dump " + d +
                            "/d.jsonl --prefs-dir " + d + "/prefs " + flags + " > " + d + "/out.txt 2>&1";
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
    // After a failed run the code goes on and returns whatever lines were written.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    std::map<long, json> byTenth;
    std::ifstream in(dir / "d.jsonl");
    for (std::string l; std::getline(in, l);) {
        json j = json::parse(l);
        // Rounding absorbs floating-point error in the time: 5.4999999 gives 55, where a plain
        // cast would give 54 and the lookup would miss.
        const long tenth = std::lround(j["t"].get<double>() * 10);
        byTenth[tenth] = std::move(j);
    }
    // The lines are in memory by now, so the directory can go. A failed run keeps it, since the
    // failure message points to out.txt in there.
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    return byTenth;
}

// The line must have an "objects" array, because operator[] on a const json cannot add a missing
// key.
bool hasObject(const json& line, const std::string& name) {
    for (const json& o : line["objects"])
        if (o["name"] == name) return true;
    return false;
}

} // namespace

TEST(FrontendScenario, SplashMenuCarouselCartridgeIntroGridAndTheLevelStarts) {
    const auto d = run("frontend_run", R"(# the menu opens at 3 s
4.00 press RightArrow   # cartridges 2, 3, 4 in view
5.20 press 4            # the right one, once the carousel has settled
7.50 press ChooseBtn_forPeople   # after the intro, the grid's cursor is on level 1
)", "--until 10.5");
    // Stops the test if a sampled moment is missing, as the at() calls below would otherwise
    // throw. Key 105 is the reason for running until 10.5.
    for (long t : {10, 50, 55, 75, 105}) ASSERT_TRUE(d.count(t)) << t;
    EXPECT_EQ(d.at(10)["scene"], 0);
    EXPECT_TRUE(hasObject(d.at(10), "EngSplash"));
    EXPECT_EQ(d.at(10)["frontend"]["language"], "English");
    // 5.0 s lies between the two presses: a second after the arrow and 0.2 s before the cartridge.
    const json& menu = d.at(50);
    EXPECT_EQ(menu["scene"], 1);
    EXPECT_EQ(menu["frontend"]["passedShare"], "0%");
    EXPECT_EQ(menu["frontend"]["hiScore"], "20 000");
    EXPECT_EQ(menu["frontend"]["GameLaunch"], 1);
    EXPECT_EQ(menu["frontend"]["ratePromptShown"], false);
    EXPECT_EQ(menu["frontend"]["currCartridge"], 2);
    // The intro: the cartridge camera instead of the main one, the grid not yet up.
    const json& intro = d.at(55);
    EXPECT_EQ(intro["scene"], 2);
    EXPECT_EQ(intro["match"]["currWorld"], "4");
    EXPECT_EQ(intro["match"]["LevelSelected"], false);
    EXPECT_TRUE(hasObject(intro, "CartridgeCam"));
    EXPECT_FALSE(hasObject(intro, "Main Camera"));
    EXPECT_TRUE(hasObject(intro, "IntroCartridges"));
    EXPECT_EQ(intro["menu"]["panels"]["menuChangeLevel"], false);
    EXPECT_EQ(intro["frontend"]["currCartridge"], 2) << "kept for the process";
    // Then the main camera and the world's level grid.
    const json& grid = d.at(75);
    EXPECT_TRUE(hasObject(grid, "Main Camera"));
    EXPECT_FALSE(hasObject(grid, "CartridgeCam"));
    EXPECT_EQ(grid["menu"]["panels"]["menuChangeLevel"], true) << "the world's level grid";
    EXPECT_FALSE(hasObject(grid, "Scripts"));
    EXPECT_EQ(d.at(105)["match"]["LevelSelected"], true);
    EXPECT_EQ(d.at(105)["match"]["currLevel"], 1);
    EXPECT_TRUE(hasObject(d.at(105), "Scripts")) << "gameplay begins two seconds into the level";
    // The dump's error list is cumulative, so an empty list in this late line covers the splash,
    // menu and intro as well.
    EXPECT_TRUE(d.at(105)["errors"].empty()) << d.at(105)["errors"].dump();
}
