// Losing the window's focus or going to the background (a phone's home key)
// through the real binary: while playing it pauses and loses nothing, while
// paused it changes nothing, during a level's ending it is ignored; and the
// game is never left stuck.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

using namespace steel_test;
using nlohmann::json;

struct Dumped {
    std::vector<json> lines;
    // The first line at or after t.
    const json& at(double t) const {
        for (const json& j : lines)
            if (j["t"].get<double>() >= t - 1e-6) return j;
        return lines.back();
    }
};

// `sections`: the dump sections the test reads (a full dump of a busy level
// every tenth of a second costs far more than the game itself).
Dumped play(const std::string& script, double until, const std::string& sections,
            const std::string& level = "--world 1 --level 1", const std::string& every = "0.5") {
    GameRun run;
    run.writeFile("run.txt", script);
    const Result r = run("--seed 1 " + level + " --until " + std::to_string(until) + " --dump-every " + every +
                         " --dump-sections " + sections + " --input run.txt --dump d.jsonl");
    EXPECT_EQ(r.status, 0) << r.err;
    Dumped d;
    for (const auto& l : lines(slurp(run.dir / "d.jsonl"))) d.lines.push_back(json::parse(l));
    if (d.lines.empty()) d.lines.push_back(json::object());
    return d;
}

TEST(FocusScenario, WhilePlayingAFocusLossPausesAndLosesNothing) {
    struct Case {
        const char* what;
        const char* away;
        const char* back;
    };
    const Case cases[] = {
        {"another window takes the focus", "focus lost", "focus gained"},
        {"the phone sends the game to the background", "app background", "app foreground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Dumped d = play("7.00 key down Left\n"
                              "9.00 " + std::string(c.away) + "\n" +
                              "11.00 " + c.back + "\n" +
                              "13.00 press PauseButton  # the player resumes\n",
                              20, "match,player,enemies,menu,errors");
        const json& before = d.at(9.0);
        for (double t : {9.5, 10.5, 11.5, 12.5}) {
            SCOPED_TRACE(t);
            const json& j = d.at(t);
            EXPECT_EQ(j["menu"]["paused"], true);
            EXPECT_EQ(j["menu"]["timeScale"], 0);
            // Nothing moves or is lost while the game is away.
            EXPECT_EQ(j["match"]["score"], before["match"]["score"]);
            EXPECT_EQ(j["match"]["playerLifes"], before["match"]["playerLifes"]);
            EXPECT_EQ(j["player"]["x"], d.at(9.5)["player"]["x"]);
            EXPECT_EQ(j["enemies"], d.at(9.5)["enemies"]);
        }
        const json& resumed = d.at(13.5);
        EXPECT_EQ(resumed["menu"]["paused"], false);
        EXPECT_EQ(resumed["menu"]["timeScale"], 1);
        EXPECT_EQ(resumed["match"]["playerLifes"], before["match"]["playerLifes"]);
        EXPECT_NE(d.at(20)["enemies"], d.at(13.5)["enemies"]) << "the game goes on after the resume";
        EXPECT_TRUE(d.lines.back()["errors"].empty()) << d.lines.back()["errors"].dump();
    }
}

TEST(FocusScenario, WhilePausedFocusAndBackgroundChangeNothing) {
    const Dumped d = play("3.00 press PauseButton\n"
                          "4.00 focus lost\n"
                          "4.50 app background\n"
                          "5.00 app foreground\n"
                          "5.50 focus gained\n"
                          "7.00 press PauseButton\n",
                          10, "player,menu");
    for (double t : {3.5, 4.5, 5.5, 6.5}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(d.at(t)["menu"]["paused"], true);
        EXPECT_EQ(d.at(t)["menu"]["timeScale"], 0);
        EXPECT_EQ(d.at(t)["player"], d.at(3.5)["player"]);
    }
    EXPECT_EQ(d.at(7.5)["menu"]["paused"], false) << "one press resumes, as after any pause";
    EXPECT_EQ(d.at(7.5)["menu"]["timeScale"], 1);
}

TEST(FocusScenario, DuringTheTallyAndTheGameOverFocusIsIgnoredAndTheMenuComes) {
    // The tank turns to its own base and shoots it: the tally counts the lost
    // game, the game-over picture follows, then the main menu.
    const std::string lose = "3.00 key down Right\n3.10 key up Right\n3.20 pointer down 1610 890 id 1\n";
    // The interstitial page on the way to the menu holds the game 6 s more.
    const char* sections = "objects,match,menu";
    const Dumped calm = play(lose, 29, sections);
    const Dumped restless = play(lose +
                                     "8.50 focus lost\n9.50 focus gained\n"
                                     "11.50 app background\n12.50 app foreground\n"
                                     "15.50 focus lost\n16.50 focus gained\n",
                                 29, sections);
    auto menuAt = [](const Dumped& d) {
        for (const json& j : d.lines)
            if (j["scene"] == 1) return j["t"].get<double>();
        return -1.0;
    };
    bool tally = false;
    for (const json& j : restless.lines) {
        for (const json& o : j["objects"]) tally = tally || o["name"] == "ScreenScore";
        if (j["scene"] == 2) {
            EXPECT_EQ(j["menu"]["paused"], false) << "at t=" << j["t"];
        }
    }
    ASSERT_TRUE(tally) << "the tally was shown";
    auto tallyUp = [](const json& j) {
        for (const json& o : j["objects"])
            if (o["name"] == "ScreenScore") return true;
        return false;
    };
    // The changes land where they are meant to: two in the tally, one on the
    // game-over picture.
    EXPECT_TRUE(tallyUp(restless.at(8.5)) && tallyUp(restless.at(11.5)));
    EXPECT_EQ(restless.at(15.5)["menu"]["gameOver"]["active"], true);
    ASSERT_GT(menuAt(calm), 0) << "the main menu came";
    EXPECT_EQ(menuAt(restless), menuAt(calm)) << "focus changes did not hold the ending up";
    EXPECT_EQ(restless.lines.back()["match"], calm.lines.back()["match"]);
}

TEST(FocusScenario, AWindowThatGainsItsFocusAsTheLevelOpensPlaysOn) {
    // A desktop window opened on a level gets its focus in the first frames,
    // before the pause button unlocks: the level still begins.
    const Dumped d = play("0.05 focus gained\n0.50 focus lost\n0.60 focus gained\n", 6, "objects,ui,menu");
    bool began = false;
    for (const json& o : d.at(3.0)["objects"]) began = began || o["name"] == "Scripts";
    EXPECT_TRUE(began);
    EXPECT_EQ(d.at(3.0)["menu"]["paused"], false);
    EXPECT_EQ(d.at(3.0)["menu"]["timeScale"], 1);
    bool pauseUsable = false;
    for (const json& b : d.at(3.0)["ui"]["buttons"])
        if (b["name"] == "PauseButton") pauseUsable = b["interactable"];
    EXPECT_TRUE(pauseUsable);
}

TEST(FocusScenario, AFocusChangeAsTheLevelOpensNeverLocksATouchPlayerOut) {
    // The focus goes, and comes back half a second later, at every tenth of a
    // second of the level's first three: under the start screen (which covers
    // the pause button and lifts two seconds in) and just after it. A game
    // that pauses must be one a finger can resume: the start screen gone, the
    // pause button usable, and a tap on it sets the game going.
    const char* sections = "player,ui,menu,errors";
    struct Change {
        const char* away;
        const char* back;
    };
    for (const Change& c : {Change{"focus lost", "focus gained"}, Change{"app background", "app foreground"}})
        for (int tenth = 0; tenth < 30; ++tenth) {
            const double t = tenth / 10.0;
            SCOPED_TRACE(std::string(c.away) + " at " + std::to_string(t));
            char script[160];
            std::snprintf(script, sizeof script, "%.2f %s\n%.2f %s\n", t, c.away, t + 0.5, c.back);
            const Dumped d = play(script, 3.8, sections, "--world 1 --level 1", "0.1");
            const json& j = d.at(3.4);
            bool startScreen = false;
            for (const json& text : j["ui"]["texts"]) startScreen = startScreen || text["name"] == "LevelText";
            EXPECT_FALSE(startScreen) << "the start screen lifted";
            EXPECT_EQ(j["player"]["active"], true) << "the level began";
            EXPECT_TRUE(d.lines.back()["errors"].empty()) << d.lines.back()["errors"].dump();
            // Back before the level began, it plays on; still away then, the
            // level waits paused for the player.
            if (t + 0.5 < 1.95) {
                EXPECT_EQ(j["menu"]["paused"], false);
            }
            if (t < 1.95 && t + 0.5 > 2.05) {
                EXPECT_EQ(j["menu"]["paused"], true);
            }
            if (j["menu"]["paused"] != true) continue;
            bool pauseUsable = false;
            for (const json& b : j["ui"]["buttons"])
                if (b["name"] == "PauseButton") pauseUsable = b["interactable"];
            EXPECT_TRUE(pauseUsable);
            const Dumped tapped = play(std::string(script) + "3.50 press PauseButton\n", 3.8, sections,
                                       "--world 1 --level 1", "0.1");
            EXPECT_EQ(tapped.at(3.7)["menu"]["paused"], false) << "a tap on the pause button resumes";
            EXPECT_EQ(tapped.at(3.7)["menu"]["timeScale"], 1);
        }
}

TEST(FocusScenario, TheBackKeyAsTheLevelOpensNeverLocksATouchPlayerOut) {
    // The back key at every tenth of a second of the level's first three,
    // under the start screen and just after it, and its question answered by
    // touch. No, then the menu closed: the game waits paused with the start
    // screen gone and a tap on the pause button sets it going. Yes: the main
    // menu comes and runs.
    const char* sections = "player,ui,menu,errors";
    auto stamp = [](double t) {
        char s[16];
        std::snprintf(s, sizeof s, "%.2f ", t);
        return std::string(s);
    };
    struct Answer {
        const char* what;
        const char* answer; // 0.3 s after the back key
        const char* close;  // 0.3 s later, the menu's way out
    };
    const Answer answers[] = {
        {"Yes", "press menuAreUSureYes", nullptr},
        {"No, then Resume", "press menuAreUSureNo", "press ButtonContinue"},
        {"No, then the menu key", "press menuAreUSureNo", "key down M"},
    };
    for (const Answer& a : answers)
        for (int tenth = 0; tenth < 30; ++tenth) {
            const double t = tenth / 10.0;
            SCOPED_TRACE(std::string(a.what) + " after the back key at " + std::to_string(t));
            std::string script = stamp(t) + "key down Back\n" + stamp(t + 0.05) + "key up Back\n" + stamp(t + 0.3) +
                                 a.answer + "\n";
            if (a.close) script += stamp(t + 0.6) + a.close + "\n4.00 key up M\n4.50 press PauseButton\n";
            const Dumped d = play(script, 5.0, sections, "--world 1 --level 1", "0.1");
            EXPECT_TRUE(d.lines.back()["errors"].empty()) << d.lines.back()["errors"].dump();
            if (!a.close) {
                EXPECT_EQ(d.at(4.4)["scene"], 1) << "the main menu came";
                EXPECT_EQ(d.at(4.4)["menu"]["timeScale"], 1);
                continue;
            }
            const json& waiting = d.at(4.4);
            bool startScreen = false;
            for (const json& text : waiting["ui"]["texts"]) startScreen = startScreen || text["name"] == "LevelText";
            EXPECT_FALSE(startScreen) << "the start screen lifted";
            EXPECT_EQ(waiting["player"]["active"], true) << "the level began";
            EXPECT_EQ(waiting["menu"]["paused"], true) << "the closed menu leaves the game paused";
            const json& tapped = d.at(4.8);
            EXPECT_EQ(tapped["menu"]["paused"], false) << "a tap on the pause button resumes";
            EXPECT_EQ(tapped["menu"]["timeScale"], 1);
        }
}

TEST(FocusScenario, UnderTheRewardedOfferFocusAndBackgroundLoseNothing) {
    // The densest level with the tank holding fire 2 in place: the enemies
    // take the last life and the offer of a revive comes, with time stopped.
    const std::string level = "--world 3 --level 35 --ads fill";
    const std::string hold = "2.40 pointer down 1610 890 id 1\n";
    const char* sections = "match,menu,ads,errors";
    const Dumped probe = play(hold, 45, sections, level, "0.1");
    double offer = -1;
    for (const json& j : probe.lines)
        if (j["scene"] == 2 && j["ads"]["offer"]["shown"] == true) {
            offer = j["t"].get<double>();
            break;
        }
    ASSERT_GT(offer, 0) << "the offer came";
    const json& up = probe.at(offer);

    // The player switches away and back twice while thinking, then takes it.
    char script[256];
    std::snprintf(script, sizeof script,
                  "%.2f focus lost\n%.2f focus gained\n%.2f app background\n%.2f app foreground\n"
                  "%.2f press adsYes\n%.2f press PauseButton\n",
                  offer + 0.5, offer + 1.0, offer + 1.5, offer + 2.0, offer + 3.0, offer + 15.0);
    const Dumped d = play(hold + script, offer + 25, sections, level, "0.1");
    for (double t : {offer + 0.7, offer + 1.7, offer + 2.5}) {
        SCOPED_TRACE(t);
        const json& j = d.at(t);
        EXPECT_EQ(j["ads"]["offer"]["shown"], true) << "the offer stays up for its answer";
        EXPECT_EQ(j["menu"]["timeScale"], 0);
        EXPECT_EQ(j["menu"]["paused"], up["menu"]["paused"]) << "no second pause under the offer";
        EXPECT_EQ(j["match"], up["match"]);
    }
    // The revive comes as it would have without the focus changes, and the
    // resumed game runs.
    EXPECT_EQ(d.at(offer + 14.5)["match"]["playerLifes"], 1);
    EXPECT_EQ(d.at(offer + 14.5)["ads"]["adsCount"], 2);
    const json& playing = d.at(offer + 16);
    EXPECT_EQ(playing["menu"]["paused"], false);
    EXPECT_EQ(playing["menu"]["timeScale"], 1);
    EXPECT_TRUE(d.lines.back()["errors"].empty()) << d.lines.back()["errors"].dump();
}

} // namespace
