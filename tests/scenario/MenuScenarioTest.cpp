// Through the real binary: pause and resume, open the menu, replay the level,
// lose the game, see the game-over picture and land in the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Drives one scripted game in a child process and checks the menu state at fixed moments, then the
// order and spacing of the end screens. The whole dump is read into a vector in time order. A
// small lookup picks the line for a given time, and a later pass over all lines finds when the
// game-over picture and the main menu first appear. The fixed checks depend on the times in the
// script, the later ones on the enemies winning before the run ends.
bool hasObject(const json& line, const std::string& name) {
    for (const json& o : line["objects"])
        if (o["name"] == name) return true;
    return false;
}
} // namespace

TEST(MenuScenario, PauseMenuReplayLoseGameOverAndTheMainMenu) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("menu_run_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    std::ofstream(dir / "run.txt") << R"(2.50 press PauseButton
3.00 press PauseButton
3.50 press MenuButton
4.00 press PlayAgainThisLevel
4.50 press menuPlayLevelAgainYes
# the tank neither moves nor fires: the enemies win, here by its last life
)";
    // Level 2: the keep round the start of level 1 holds an idle tank for minutes.
    // No video fills, so losing the last life is the end: no offer to answer.
    const std::string d = dir.string();
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --seed 1 --ads nofill --world 1 --level 2 --until 80 --dump-every 0.5 --input " + d +
                            "/run.txt --dump " + d + "/d.jsonl --prefs-dir " + d + "/prefs > " + d + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    std::vector<json> lines;
    std::ifstream in(dir / "d.jsonl");
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    auto at = [&](double t) -> const json& {
        for (const json& j : lines)
            if (j["t"].get<double>() >= t - 1e-6) return j;
        return lines.back();
    };
    EXPECT_EQ(at(3.0)["menu"]["paused"], true);
    EXPECT_EQ(at(3.0)["menu"]["timeScale"], 0);
    EXPECT_EQ(at(3.5)["menu"]["paused"], false);
    EXPECT_EQ(at(4.0)["menu"]["panels"]["menuUI"], true);
    EXPECT_EQ(at(4.5)["menu"]["panels"]["menuPlayLevelAgain"], true);
    EXPECT_FALSE(hasObject(at(5.0), "Scripts")) << "the level starts again with its start screen";
    EXPECT_EQ(at(5.0)["menu"]["timeScale"], 1);
    double gameOverSeen = -1, menuSeen = -1;
    for (const json& j : lines) {
        if (gameOverSeen < 0 && j["menu"]["gameOver"]["active"] == true) {
            gameOverSeen = j["t"];
            EXPECT_GT(j["menu"]["gameOver"]["blocks"], 100) << "the words of the picture in blocks";
            EXPECT_TRUE(hasObject(j, "GameOver"));
        }
        if (menuSeen < 0 && j["scene"] == 1) menuSeen = j["t"];
    }
    ASSERT_GT(gameOverSeen, 0) << "the game-over screen";
    EXPECT_NEAR(menuSeen - gameOverSeen, 3 + 1 + 0.5, 0.51) << "the main menu follows it";
    EXPECT_EQ(lines.back()["scene"], 1);
    EXPECT_EQ(lines.back()["match"]["score"], 0);
    // The only errors: the network's empty answers.
    for (const json& e : lines.back()["errors"]) {
        const std::string s = e.get<std::string>();
        EXPECT_TRUE(s.find("failed to load an ad with error : No fill") != std::string::npos) << s;
    }
}
