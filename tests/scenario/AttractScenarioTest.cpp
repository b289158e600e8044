// The main menu's demonstration through the binary: twenty idle seconds on
// the menu start a level played by the computer player under a "DEMO" label;
// the first key, button or touch gives the menu back; and the preference
// store comes out of it byte for byte as it went in.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

using steel_test::GameRun;
using steel_test::lines;
using steel_test::slurp;

namespace {

struct Line {
    double t;
    int scene;
    bool label;
};

std::vector<Line> sceneLines(const std::string& dump) {
    std::vector<Line> out;
    for (const std::string& l : lines(dump)) {
        const auto j = nlohmann::json::parse(l);
        bool label = false;
        for (const auto& t : j["ui"]["texts"]) label = label || (t["name"] == "DemoLabel" && !t["text"].get<std::string>().empty());
        out.push_back({j["t"].get<double>(), j["scene"].is_number() ? j["scene"].get<int>() : -1, label});
    }
    return out;
}

// A player who has been here before: progress, a record and settings stored.
const char* kStore =
    R"({"values": {"PassedLevelsInt": {"int": 5}, "HiScore": {"int": 25000}, "11": {"int": 1}, "Sound": {"string": "01"}}, "version": 1})";

TEST(AttractScenario, IdleMenuPlaysTheDemoAndTheFirstInputBringsTheMenuBack) {
    struct Case {
        const char* what;
        const char* input; // at 30 s, ten seconds into the demonstration
    } cases[] = {
        {"a key", "30 key down Return\n30.1 key up Return\n"},
        {"a pad button", "30 pad down South\n30.1 pad up South\n"},
        {"a touch", "30 pointer down 900 500\n30.05 pointer up 900 500\n"},
        {"the stick", "30 stick 0.8 0\n30.2 stick 0 0\n"},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.writeFile("in.txt", c.input);
        ASSERT_EQ(run("--seed 3 --scene 1 --until 36 --input in.txt --dump d.jsonl --dump-every 0.1 --dump-sections ui").status, 0)
            << c.what;
        const auto ls = sceneLines(slurp(run.dir / "d.jsonl"));
        bool demoSeen = false, back = false;
        for (const Line& l : ls) {
            if (l.t < 19.9) {
                EXPECT_EQ(l.scene, 1) << c.what << ": the menu before 20 idle seconds, t " << l.t;
            }
            if (l.t > 20.5 && l.t < 29.95) {
                EXPECT_EQ(l.scene, 2) << c.what << ": the demonstration, t " << l.t;
                EXPECT_TRUE(l.label) << c.what << ": the DEMO label, t " << l.t;
                demoSeen = true;
            }
            // The input comes in the frame at 30 s; the menu is there the frame after.
            if (l.t >= 30.05) {
                EXPECT_EQ(l.scene, 1) << c.what << ": back at the menu, t " << l.t;
                EXPECT_FALSE(l.label) << c.what;
                back = true;
            }
        }
        EXPECT_TRUE(demoSeen && back) << c.what;
        // The key that ended it did not start a game from the menu either.
        EXPECT_EQ(ls.back().scene, 1) << c.what;
    }
}

TEST(AttractScenario, TheDemoLeavesTheStoreByteForByteAsItWas) {
    // Run to the end of a whole demonstration level (won or lost, it ends
    // itself and the menu comes back) and on into a second one.
    GameRun run;
    run.writeFile("prefs/prefs.json", kStore);
    ASSERT_EQ(run("--seed 7 --scene 1 --until 19 --dump before.jsonl").status, 0);
    const std::string before = slurp(run.dir / "prefs/prefs.json");

    GameRun demo;
    demo.writeFile("prefs/prefs.json", kStore);
    ASSERT_EQ(demo("--seed 7 --scene 1 --until 400 --dump d.jsonl --dump-every 1 --dump-sections ui,match").status, 0);
    const auto ls = sceneLines(slurp(demo.dir / "d.jsonl"));
    int demos = 0;
    for (size_t i = 1; i < ls.size(); ++i) demos += ls[i].scene == 2 && ls[i - 1].scene == 1;
    EXPECT_GE(demos, 2) << "a demonstration, the menu again, and another one";
    EXPECT_EQ(slurp(demo.dir / "prefs/prefs.json"), before) << "the demonstrations changed the store";
    // The menu still shows the stored record and progress.
    const auto last = nlohmann::json::parse(lines(slurp(demo.dir / "d.jsonl")).back());
    EXPECT_EQ(last["match"]["passedLevels"], 5);
    EXPECT_EQ(last["match"]["gameHiScore"], 25000);
}

TEST(AttractScenario, InputHeldDownIsNoIdleMenuUntilItIsStuck) {
    // A finger resting on the screen, a key held: somebody is there, though no
    // event comes. But a key stuck for good must not hold the demonstration
    // off for ever: a minute after the last event, holding counts as idle.
    struct Case {
        const char* what;
        const char* input;
        double firstDemo; // the demonstration comes in about 20 s after this
    } cases[] = {
        {"a finger held for 30 s", "2 pointer down 40 40\n32 pointer up 40 40\n", 32},
        {"a key held for 30 s", "2 key down Right\n32 key up Right\n", 32},
        {"a key stuck down", "2 key down Right\n", 2 + 60},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.writeFile("in.txt", c.input);
        ASSERT_EQ(run("--seed 3 --scene 1 --until 90 --input in.txt --dump d.jsonl --dump-every 0.5 --dump-sections ui").status, 0)
            << c.what;
        double demoAt = -1;
        for (const Line& l : sceneLines(slurp(run.dir / "d.jsonl")))
            if (l.scene == 2 && demoAt < 0) demoAt = l.t;
        EXPECT_GE(demoAt, c.firstDemo + 19.5) << c.what;
        EXPECT_LE(demoAt, c.firstDemo + 21) << c.what;
    }
}

TEST(AttractScenario, TheControlsPanelHoldsTheDemonstrationOff) {
    GameRun run;
    run.writeFile("in.txt", "2 press ControlsButton\n");
    ASSERT_EQ(run("--seed 3 --scene 1 --until 30 --input in.txt --dump d.jsonl --dump-every 1 --dump-sections ui").status, 0);
    const auto ls = sceneLines(slurp(run.dir / "d.jsonl"));
    ASSERT_FALSE(ls.empty());
    for (const Line& l : ls) EXPECT_EQ(l.scene, 1) << "no demonstration over the controls panel, t " << l.t;
    const auto last = nlohmann::json::parse(lines(slurp(run.dir / "d.jsonl")).back());
    bool panel = false;
    for (const auto& t : last["ui"]["texts"]) panel = panel || t["name"] == "ControlsMessage";
    EXPECT_TRUE(panel) << "the panel is still up, waiting for the player";
}

} // namespace
