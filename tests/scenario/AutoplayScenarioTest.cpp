// The computer player through the binary: --autoplay plays the game the same
// way every time, wins the first level of every world at the middle skill,
// answers the rewarded offer, and --record writes a script that replays its
// run byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

using steel_test::GameRun;
using steel_test::lines;
using steel_test::slurp;

namespace {

std::string lastLine(const std::string& text) {
    const auto ls = lines(text);
    return ls.empty() ? std::string() : ls.back();
}

TEST(AutoplayScenario, SameSeedSameRunAndItReallyPlays) {
    GameRun run;
    const std::string flags = "--seed 4 --world 1 --level 1 --until 40 --dump-every 2 --autoplay";
    ASSERT_EQ(run(flags + " --dump a.jsonl").status, 0) << run(flags).err;
    ASSERT_EQ(run(flags + " --dump b.jsonl").status, 0);
    const std::string a = slurp(run.dir / "a.jsonl");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, slurp(run.dir / "b.jsonl"));

    // Beside an idle run of the same seed: it drove off the start and shot enemies.
    ASSERT_EQ(run("--seed 4 --world 1 --level 1 --until 40 --dump idle.jsonl").status, 0);
    const auto played = nlohmann::json::parse(lastLine(a));
    const auto idle = nlohmann::json::parse(lastLine(slurp(run.dir / "idle.jsonl")));
    EXPECT_LT(played["match"]["aiCount"].get<int>(), idle["match"]["aiCount"].get<int>());
    EXPECT_GT(played["match"]["score"].get<int>(), 0);
}

TEST(AutoplayScenario, ABadSkillIsRefused) {
    GameRun run;
    const auto r = run("--autoplay medium --until 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
    // The skill is optional: the next flag is not taken for one.
    EXPECT_EQ(run("--autoplay --until 0.1").status, 0);
    EXPECT_EQ(run("--autoplay hard --until 0.1").status, 0);
}

// Middle skill, the first level of each world, a fixed set of seeds: won, as
// the dump's match section tells (the level counted as passed). The seeds are
// the first ones, the same for every world. The last life lost is not the
// end: the middle player takes the rewarded offer of one more.
TEST(AutoplayScenario, MiddleSkillWinsTheFirstLevelOfEveryWorld) {
#ifdef STEEL_SANITIZED
    const std::vector<int> seeds = {8}; // a whole game per world is what the sanitizers need to see
#else
    const std::vector<int> seeds = {1, 2, 3};
#endif
    for (int world = 1; world <= 5; ++world) {
        for (int seed : seeds) {
            GameRun run;
            const std::string flags = "--seed " + std::to_string(seed) + " --world " + std::to_string(world) +
                                      " --level 1 --until 300 --autoplay middle --dump d.jsonl --dump-every 5";
            ASSERT_EQ(run(flags).status, 0);
            bool won = false;
            std::string how = "not over by 300 s";
            for (const std::string& l : lines(slurp(run.dir / "d.jsonl"))) {
                const auto j = nlohmann::json::parse(l);
                if (j["match"]["passedLevels"].get<int>() > 0) {
                    won = true;
                    break;
                }
                if (j["match"]["playerLifes"].get<int>() < 0) { how = "game over at " + j["t"].dump() + " s"; break; }
            }
            EXPECT_TRUE(won) << "world " << world << ", seed " << seed << ": " << how;
        }
    }
}

// The first level of every world is where a new player starts: one who only
// watches keeps a tank on the field for a minute (the keep round the start
// holds the enemies off; it once fell in about 32 s).
TEST(AutoplayScenario, AnIdlePlayerKeepsALifeForAMinuteOnTheFirstLevels) {
    for (int world = 1; world <= 5; ++world) {
        for (int seed : {1, 2, 3}) {
            GameRun run;
            const std::string flags = "--seed " + std::to_string(seed) + " --world " + std::to_string(world) +
                                      " --level 1 --until 60 --dump d.jsonl --dump-every 0.5 --dump-sections match,player";
            ASSERT_EQ(run(flags).status, 0);
            const auto ls = lines(slurp(run.dir / "d.jsonl"));
            ASSERT_FALSE(ls.empty());
            for (const std::string& l : ls) {
                const auto j = nlohmann::json::parse(l);
                if (j["t"].get<double>() < 3) continue; // the tank appears after the start screen
                const auto& m = j["match"];
                const bool alive = !m["gameOverState"].get<bool>() && m["playerLifes"].get<int>() >= 0 &&
                                   (m["playerLifes"].get<int>() > 0 || j["player"]["active"].get<bool>());
                ASSERT_TRUE(alive) << "world " << world << ", seed " << seed << ": every life gone at " << j["t"]
                                   << " s";
            }
            EXPECT_GE(nlohmann::json::parse(ls.back())["t"].get<double>(), 60.0);
        }
    }
}

// Through the binary, headless: the last life lost, the rewarded offer comes
// up and waits with time stopped; the easy player (it loses its lives on the
// ice of the last Glacier level, which the golden runs hold as it is) takes it
// with a tap, sits out the video the headless viewer closes, lets go of the pause the reward leaves, and plays on. Declining (the
// hard player, a demonstration) is in AutopilotOfferTest.
TEST(AutoplayScenario, TheRewardedOfferIsTakenAndTheGamePlaysOn) {
    GameRun run;
    ASSERT_EQ(run("--seed 1 --world 3 --level 35 --until 120 --autoplay easy --dump d.jsonl --dump-every 0.25 "
                  "--dump-sections match,ads,menu")
                  .status,
              0);
    std::vector<nlohmann::json> ls;
    for (const std::string& l : lines(slurp(run.dir / "d.jsonl"))) ls.push_back(nlohmann::json::parse(l));
    size_t offer = 0;
    while (offer < ls.size() && !ls[offer]["ads"]["offer"]["shown"].get<bool>()) ++offer;
    ASSERT_LT(offer, ls.size()) << "the last life goes and the offer comes";
    EXPECT_EQ(ls[offer]["match"]["playerLifes"], 0);
    size_t answered = offer;
    while (answered < ls.size() && ls[answered]["ads"]["offer"]["shown"].get<bool>()) ++answered;
    ASSERT_LT(answered, ls.size()) << "the offer is still up at the end";
    EXPECT_LE(ls[answered]["t"].get<double>() - ls[offer]["t"].get<double>(), 2.0) << "answered in a moment";
    size_t resumed = answered;
    while (resumed < ls.size() && !(ls[resumed]["ads"]["adsCount"] == 2 && ls[resumed]["menu"]["paused"] == false &&
                                    ls[resumed]["menu"]["timeScale"] == 1))
        ++resumed;
    ASSERT_LT(resumed, ls.size()) << "the video's life bought and the game resumed";
    EXPECT_EQ(ls[resumed]["match"]["playerLifes"], 1);
    EXPECT_GT(ls.back()["t"].get<double>(), ls[resumed]["t"].get<double>() + 10) << "and it plays on";
}

TEST(AutoplayScenario, ARecordingReplaysTheRunByteForByte) {
    GameRun run;
    // Autoplay and a person's script at once: keys, the stick, a tap, the
    // menu, a lost focus; every kind of input ends up in the recording.
    run.writeFile("person.txt",
                  "3.0 key down Left\n3.4 key up Left\n4.0 stick 0.5 -0.75\n4.5 stick 0 0\n"
                  "6.0 pointer down 100 100\n6.1 pointer up 100 100\n8.0 press MenuButton\n"
                  "9.0 press ButtonContinue\n10.0 focus lost\n10.5 focus gained\n11.0 click PauseButton\n"
                  "11.5 click PauseButton\n");
    const auto rec = run("--seed 9 --world 2 --level 3 --until 30 --autoplay --input person.txt --record rec.txt "
                         "--dump a.jsonl --dump-every 0.5");
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::string script = slurp(run.dir / "rec.txt");
    ASSERT_EQ(script.rfind("# seed 9", 0), 0u) << "the seed is in the first comment line:\n" << script.substr(0, 200);
    for (const char* kind : {" key down Left", " stick 0.5 -0.75", " pointer down", " id 99", " focus lost",
                             " click PauseButton", " axis ", " key down Space", " quit"})
        EXPECT_NE(script.find(kind), std::string::npos) << kind;

    // Replayed without the computer player, without --until: the quit line ends it.
    const auto again = run("--seed 9 --world 2 --level 3 --input rec.txt --dump b.jsonl --dump-every 0.5");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string a = slurp(run.dir / "a.jsonl"), b = slurp(run.dir / "b.jsonl");
    ASSERT_GT(lines(a).size(), 50u);
    EXPECT_EQ(a, b);
}

// The flags of a recording's "# replay:" line, as the test's runner takes
// them (it adds --headless itself), with the recording's file put in.
std::string replayFlags(const std::string& recording, const std::string& file) {
    for (const std::string& l : lines(recording)) {
        const std::string head = "# replay: steel-bastion --headless ";
        if (l.rfind(head, 0) != 0) continue;
        std::string flags = l.substr(head.size());
        const auto at = flags.find("THIS_FILE");
        if (at != std::string::npos) flags.replace(at, 9, file);
        return flags;
    }
    ADD_FAILURE() << "no replay line in:\n" << recording.substr(0, 300);
    return "";
}

// What a person did, and only that: from the splash through the idle menu,
// the demonstration (its computer player's input is the game's own), a key
// that ends it, then presses and a click that miss their objects and one that
// hits. The header's own command replays it to the same dump, error lines
// and all; the demonstration's input replayed as a person's would end it at
// once.
TEST(AutoplayScenario, ARecordingThroughTheDemonstrationAndMissedPressesReplaysByteForByte) {
    GameRun run;
    run.writeFile("person.txt",
                  "30 key down Return\n30.1 key up Return\n32 press NoSuchButton\n32.5 click NoSuchButton\n"
                  "33 click PassedLabel\n34 press SoundButton\n");
    const auto rec = run("--seed 3 --until 40 --input person.txt --record rec.txt --dump a.jsonl --dump-every 0.25");
    ASSERT_EQ(rec.status, 0) << rec.err;
    ASSERT_NE(rec.err.find("demonstration: no input for 20 s"), std::string::npos) << "the demonstration ran";
    const std::string script = slurp(run.dir / "rec.txt");
    EXPECT_EQ(script.find(" axis "), std::string::npos) << "the demonstration's stick is not a person's:\n" << script;
    EXPECT_NE(script.find(" press NoSuchButton"), std::string::npos) << script;
    EXPECT_NE(script.find(" click NoSuchButton"), std::string::npos) << script;

    // In a fresh folder: the press on the sound button changed the store.
    GameRun replay;
    replay.writeFile("rec.txt", script);
    const auto again = replay(replayFlags(script, "rec.txt") + " --dump b.jsonl --dump-every 0.25");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string a = slurp(run.dir / "a.jsonl"), b = slurp(replay.dir / "b.jsonl");
    ASSERT_EQ(lines(a).size(), 161u) << "a line every 0.25 s and one at the end";
    for (const char* error : {"no UI object named NoSuchButton", "PassedLabel is not a button"})
        EXPECT_NE(lines(a).back().find(error), std::string::npos) << error << " in " << lines(a).back();
    for (size_t i = 0; i < lines(a).size() && i < lines(b).size(); ++i)
        ASSERT_EQ(lines(a)[i], lines(b)[i]) << "dumps part at line " << i + 1;
    EXPECT_EQ(a, b);
}

// An --autoplay run from the splash idles on the main menu into the
// demonstration, which a key ends; the level then chosen is played by the
// run's own computer player, and the run's recording still replays it.
TEST(AutoplayScenario, TheRunsOwnComputerPlayerIsBackAfterTheDemonstration) {
    GameRun run;
    run.writeFile("person.txt", "30 key down Return\n30.1 key up Return\n33 press 1\n36 press ChooseBtn_forPeople\n");
    const std::string dump = " --dump-every 1 --dump-sections player,match,errors";
    const auto rec = run("--seed 3 --until 75 --autoplay --input person.txt --record rec.txt --dump a.jsonl" + dump);
    ASSERT_EQ(rec.status, 0) << rec.err;
    ASSERT_NE(rec.err.find("demonstration: input, back to the menu"), std::string::npos) << "the demonstration ran";
    std::vector<nlohmann::json> d;
    for (const auto& l : lines(slurp(run.dir / "a.jsonl"))) d.push_back(nlohmann::json::parse(l));
    const nlohmann::json* begun = nullptr;
    for (const auto& j : d)
        if (!begun && j["t"].get<double>() > 36 && j["scene"] == 2 && j["player"]["active"] == true) begun = &j;
    ASSERT_NE(begun, nullptr) << "the chosen level began";
    EXPECT_EQ((*begun)["match"]["currWorld"], "1");
    const nlohmann::json& end = d.back();
    EXPECT_EQ(end["scene"], 2);
    EXPECT_TRUE(end["player"]["x"] != (*begun)["player"]["x"] || end["player"]["y"] != (*begun)["player"]["y"])
        << "the tank drove off its start";
    EXPECT_GT(end["match"]["score"].get<int>(), 0) << "and shot enemies";
    EXPECT_TRUE(end["errors"].empty()) << end["errors"].dump();

    const std::string script = slurp(run.dir / "rec.txt");
    GameRun replay;
    replay.writeFile("rec.txt", script);
    ASSERT_EQ(replay(replayFlags(script, "rec.txt") + " --dump b.jsonl" + dump).status, 0);
    EXPECT_EQ(slurp(run.dir / "a.jsonl"), slurp(replay.dir / "b.jsonl"));
}

// A run killed while it records leaves no quit line: the header's command
// still ends the replay where the run was to end, with the same dump.
TEST(AutoplayScenario, ARecordingCutBeforeItsQuitLineStillEndsWhereTheRunDid) {
    GameRun run;
    ASSERT_EQ(run("--seed 2 --world 1 --level 1 --until 12.5 --autoplay --record rec.txt --dump a.jsonl").status, 0);
    std::string script = slurp(run.dir / "rec.txt");
    const std::string flags = replayFlags(script, "cut.txt");
    ASSERT_NE(flags.find("--until 12.5"), std::string::npos) << flags;
    ASSERT_EQ(script.substr(script.size() - 12), "12.500 quit\n");
    GameRun replay;
    replay.writeFile("cut.txt", script.substr(0, script.size() - 12));
    ASSERT_EQ(replay(flags + " --dump b.jsonl").status, 0);
    EXPECT_EQ(slurp(run.dir / "a.jsonl"), slurp(replay.dir / "b.jsonl"));
}

TEST(AutoplayScenario, ARecordingThatCannotBeWrittenIsRefused) {
    GameRun run;
    const auto r = run("--record no/such/folder/rec.txt --until 1 --dump d.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
}

} // namespace
