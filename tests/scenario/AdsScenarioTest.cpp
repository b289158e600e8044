// Through the real binary, once per --ads mode: the densest level with the
// tank standing still loses its last life, the offer (when a video came) is
// taken or declined, and the dump shows the game going on: revived and
// paused, or over and back in the main menu, never stuck. The first run of
// each case finds when the offer comes; the second answers it then (same
// flags and seed: the same game up to that moment).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Dumped {
    std::vector<json> lines;
    std::string out;
    const json& at(double t) const {
        for (const json& j : lines)
            if (j["t"].get<double>() >= t - 1e-6) return j;
        return lines.back();
    }
    double first(bool (*pred)(const json&)) const {
        for (const json& j : lines)
            if (pred(j)) return j["t"].get<double>();
        return -1;
    }
};

// Only the sections the test reads: the full dump of this busy level every
// tenth of a second costs far more than the game itself.
Dumped play(const std::string& name, const std::string& mode, const std::string& script, double until) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("ads_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    std::ofstream(dir / "run.txt") << "2.40 pointer down 1610 890 id 1\n" << script;
    const std::string d = dir.string();
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --seed 1 --ads " + mode + " --world 3 --level 35 --until " +
                            std::to_string(until) + " --dump-every 0.1 --dump-sections match,player,menu,ads --input " + d + "/run.txt --dump " + d +
                            "/d.jsonl --prefs-dir " + d + "/prefs > " + d + "/out.txt 2>&1";
    Dumped r;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    std::ifstream in(dir / "d.jsonl");
    for (std::string l; std::getline(in, l);) r.lines.push_back(json::parse(l));
    std::ifstream o(dir / "out.txt");
    r.out.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
    return r;
}

bool offerShown(const json& j) { return j["scene"] == 2 && j["ads"]["offer"]["shown"] == true; }
bool lastLifeGone(const json& j) { return j["scene"] == 2 && j["match"]["playerLifes"].get<int>() <= 0; }
bool inMainMenu(const json& j) { return j["scene"] == 1; }

struct Case {
    const char* mode;
    const char* answer;   // "adsYes", "adsNo", or "" when no offer comes
    bool revived;
    const char* logLine;  // expected in the run's log
};

// gtest prints a parameter with this instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.mode << " " << c.answer; }

class AdsScenario : public ::testing::TestWithParam<Case> {};

TEST_P(AdsScenario, LoseTheLastLifeAnswerTheOfferAndPlayOn) {
    const Case c = GetParam();
    const std::string name = std::string(c.mode) + "_" + (*c.answer ? c.answer : "none");
    const Dumped probe = play(name + "_probe", c.mode, "", 45);
    const double lost = probe.first(lastLifeGone);
    ASSERT_GT(lost, 0) << "the enemies take the last life";
    const double offer = probe.first(offerShown);
    if (!*c.answer) {
        EXPECT_LT(offer, 0) << "no video, no offer";
        const Dumped r = play(name, c.mode, "", lost + 30);
        EXPECT_GT(r.first(inMainMenu), 0) << "the game over leads to the main menu";
        EXPECT_NE(r.out.find(c.logLine), std::string::npos) << c.logLine;
        EXPECT_EQ(r.lines.back()["ads"]["page"]["open"], false);
        return;
    }
    ASSERT_GT(offer, 0) << "the video was there: the offer";
    const json& up = probe.at(offer);
    EXPECT_EQ(up["menu"]["timeScale"], 0) << "time stops under the offer";
    EXPECT_EQ(up["ads"]["adsPermission"], false);
    EXPECT_EQ(up["ads"]["rewarded"], "held");
    EXPECT_EQ(probe.at(offer + 5)["ads"]["offer"]["shown"], true) << "the offer waits for its answer";

    const double answer = offer + 0.3;
    // Taken and rewarded: the video is 10 s and the headless viewer closes it
    // a second later; the player then resumes the paused match.
    const double resume = answer + 12;
    char lines[128];
    std::snprintf(lines, sizeof lines, "%.2f press %s\n%.2f press PauseButton\n", answer, c.answer, resume);
    const Dumped r = play(name, c.mode, lines, answer + 32);
    EXPECT_NE(r.out.find(c.logLine), std::string::npos) << c.logLine;
    if (c.revived) {
        const json& back = r.at(answer + 11.5);
        EXPECT_EQ(back["match"]["playerLifes"], 1);
        EXPECT_EQ(back["ads"]["adsCount"], 2);
        EXPECT_EQ(back["menu"]["paused"], true) << "the reward pauses the match";
        const json& playing = r.at(resume + 1);
        EXPECT_EQ(playing["menu"]["paused"], false);
        EXPECT_EQ(playing["menu"]["timeScale"], 1);
        // The next video loads after the close (slow: 6 to 9 s).
        EXPECT_EQ(r.at(resume + 9)["ads"]["rewarded"], "held") << "the next video is ready";
        EXPECT_TRUE(playing["player"]["active"].get<bool>() || playing["match"]["playerLifes"] == 0);
        return;
    }
    // Declined, or the video did not pay: the game is over, with time and
    // sound running, and the main menu comes.
    const double over = r.first([](const json& j) { return j["scene"] == 2 && j["match"]["playerLifes"] == -1; });
    ASSERT_GT(over, answer);
    const json& o = r.at(over);
    EXPECT_EQ(o["match"]["currWorld"], "0");
    EXPECT_EQ(o["match"]["lastWorld"], "3");
    EXPECT_EQ(o["ads"]["adsCount"], 3);
    EXPECT_EQ(o["menu"]["timeScale"], 1) << "not left frozen";
    EXPECT_EQ(o["ads"]["offer"]["accepted"], false);
    EXPECT_GT(r.first(inMainMenu), over) << "the game over leads to the main menu";
}

// Every way a lost game ends: the offer declined, its video not paying (closed
// early, or failing to open) and no video at all. From the moment the game is
// over to the main menu, the menu and pause buttons are pressed every second
// by every means a player has; none of it may open the menu or pause the game
// over, whose screens come as they would untouched. (While a video plays its
// page has the screen: a touch there may close it, which is the player's
// answer, not a press of ours.)
TEST(AdsScenario, TheMenuAndPauseStayLockedThroughTheGameOver) {
    struct Path {
        const char* mode;
        const char* answer; // "" when no offer comes
    };
    const Path paths[] = {{"fill", "adsNo"}, {"noreward", "adsYes"}, {"failopen", "adsYes"}, {"nofill", ""}};
    const char* presses[] = {"key down M",      "key up M",       "pad down North",     "pad up North",
                             "press MenuButton", "key down P",     "key up P",           "pad down Start",
                             "pad up Start",     "press PauseButton"};
    for (const Path& p : paths) {
        const std::string name = std::string("locked_") + p.mode;
        SCOPED_TRACE(name);
        const Dumped probe = play(name + "_probe", p.mode, "", 45);
        const double from = *p.answer ? probe.first(offerShown) + 0.3 : probe.first(lastLifeGone);
        ASSERT_GT(from, 0.3) << "the game is lost";
        char line[96] = "";
        if (*p.answer) std::snprintf(line, sizeof line, "%.2f press %s\n", from, p.answer);
        const Dumped calm = play(name + "_calm", p.mode, line, from + 30);
        const double menu = calm.first(inMainMenu);
        ASSERT_GT(menu, from) << "the game over leads to the main menu";
        ASSERT_GT(calm.first([](const json& j) { return j["menu"]["gameOver"]["active"] == true; }), from);
        const double over = calm.first([](const json& j) { return j["scene"] == 2 && j["match"]["playerLifes"] == -1; });
        ASSERT_GE(over, from);
        std::string script = line;
        for (double t = over; t < menu; t += 1)
            for (int i = 0; i < 10; ++i) {
                char at[96];
                std::snprintf(at, sizeof at, "%.2f %s\n", t + 0.08 * i, presses[i]);
                script += at;
            }
        const Dumped restless = play(name + "_restless", p.mode, script, from + 30);
        ASSERT_EQ(restless.lines.size(), calm.lines.size());
        for (size_t i = 0; i < calm.lines.size(); ++i) {
            const json &a = restless.lines[i], &b = calm.lines[i];
            if (a["scene"] == b["scene"] && a["menu"] == b["menu"] && a["match"] == b["match"]) continue;
            ADD_FAILURE() << "at t=" << b["t"] << " pressed:\n" << a["menu"].dump() << "\n" << a["match"].dump()
                          << "\nuntouched:\n" << b["menu"].dump() << "\n" << b["match"].dump();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdsScenario,
    ::testing::Values(Case{"fill", "adsYes", true, "Rewarded ad rewarded the user. Type: life, amount: 1."},
                      Case{"fill", "adsNo", false, "GameOver!"},
                      Case{"nofill", "", false, "Rewarded ad failed to load an ad with error : No fill"},
                      Case{"slow", "adsYes", true, "Rewarded Ad full screen content closed."},
                      Case{"failopen", "adsYes", false, "Rewarded ad failed to open full screen content with error"},
                      Case{"noreward", "adsYes", false, "rewarded video closed before its end"}),
    [](const ::testing::TestParamInfo<Case>& i) {
        return std::string(i.param.mode) + "_" + (*i.param.answer ? i.param.answer : "none");
    });

} // namespace
