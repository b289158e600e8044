// The game binary as a test or a soak run meets it: flags, exit statuses,
// the dump and screenshots, each run in a fresh folder with no display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

using namespace steel_test;

// Runs one command line per case and requires both exit status 2 and every word of `named` on
// stderr, so a flag turned down for the wrong reason fails too. GameRun reports a signal death as
// -1 or as the shell's own status, so a crash cannot pass for a refusal.
TEST(Runner, BadFlagsExitWithTwoAndNameTheFlag) {
    struct Case {
        std::string args;
        std::vector<std::string> named; // all must appear on stderr
    };
    // `args` goes through a shell, so 'Eng lish' arrives as one value with a space and '' as an
    // empty value, which is a different case from a flag with nothing after it. Limits may depend
    // on another flag: 0.05 is longer than the default frame of 1/60 s, so `--dump-every 0.05` is
    // refused only because `--dt 0.1` makes a frame longer than the interval.
    const Case cases[] = {
        {"--bogus", {"--bogus"}},
        {"--dt abc", {"--dt", "abc"}},
        {"--dt 0", {"--dt"}},
        {"--dt 2", {"--dt"}},
        // Below a millisecond a run of a few seconds takes millions of frames
        // (1e-300 never ended); --until 0 keeps a run that is let through short.
        {"--dt 0.0009 --until 0", {"--dt", "0.0009", "0.001"}},
        {"--dt 1e-300 --until 0", {"--dt", "1e-300"}},
        {"--until -1", {"--until"}},
        {"--until", {"--until"}}, // value missing at the end
        {"--seed x", {"--seed"}},
        {"--dump-every 0", {"--dump-every"}},
        // Below the frame time the dump schedule could never keep up (it hung).
        {"--dump-every 1e-12 --until 1", {"--dump-every", "1e-12"}},
        {"--dump-every 0.05 --dt 0.1 --until 1", {"--dump-every", "0.05"}},
        {"--screenshot 1", {"--screenshot"}},
        {"--screenshot x:a.png", {"--screenshot"}},
        {"--scene 7", {"--scene"}},
        {"--world 9 --level 1", {"--world", "9"}},
        {"--world 1 --level 99", {"--level", "99"}},
        {"--world 1", {"--level"}},
        {"--lang 'Eng lish'", {"--lang"}},
        {"--lang Klingon --until 0", {"--lang", "Klingon", "English", "Ukrainian", "Belarusian"}},
        {"--lang english --until 0", {"--lang", "english"}},
        {"--window 10x10", {"--window"}},
        {"--ads sometimes", {"--ads", "sometimes", "fill, nofill, slow, failopen, noreward"}},
        {"--ads", {"--ads"}},
        {"--input missing.txt", {"missing.txt"}},
        {"--dump no/such/folder/d.jsonl --until 0.1", {"--dump"}},
        // Section names are known only once the game registered its own.
        {"--dump-sections player,bogus --until 0.1", {"--dump-sections", "bogus"}},
        {"--dump-sections player,,enemies", {"--dump-sections"}},
        {"--dump-sections ''", {"--dump-sections"}},
        {"--dump-sections", {"--dump-sections"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun run;
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        for (const std::string& n : c.named) EXPECT_NE(r.err.find(n), std::string::npos) << r.err;
    }
}

TEST(Runner, BadInputScriptStopsBeforeTheRunWithFileAndLine) {
    GameRun run;
    run.writeFile("in.txt",
                  "# warm up\n"
                  "0.5 key down Up\n"
                  "\n"
                  "1.0 key sideways Up\n"
                  "2.0 quit\n");
    const Result r = run("--scene demo --until 1 --input in.txt --dump d.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("in.txt:4:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sideways"), std::string::npos) << "the reason names the bad word: " << r.err;
    EXPECT_FALSE(fs::exists(run.dir / "d.jsonl")) << "the run must not have started";
}

TEST(Runner, HelpAndVersionAnswerAndExitZero) {
    GameRun run;
    // With false, GameRun leaves out `--headless --prefs-dir prefs`, so the flag under test is the
    // only argument. With true it comes after those flags and must still be answered. SDL's dummy
    // drivers are set both ways, so the windowed pass needs no display either.
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        const Result help = run("--help", headless);
        EXPECT_EQ(help.status, 0) << help.err;
        for (const char* flag : {"--headless", "--seed", "--dt", "--until", "--input", "--dump", "--dump-every",
                                 "--dump-sections",
                                 "--screenshot", "--prefs-dir", "--assets", "--lang", "--scene", "--world",
                                 "--level", "--ads"})
            EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
        // The languages --lang offers are the string tables there are.
        for (const auto& table : fs::directory_iterator(fs::path(STEEL_SOURCE_ASSETS) / "Localisation"))
            EXPECT_NE(help.out.find(table.path().stem().string()), std::string::npos) << table.path();

        const Result version = run("--version", headless);
        EXPECT_EQ(version.status, 0) << version.err;
        // The whole of stdout is compared, so a single extra log line there would fail the test;
        // stderr is captured in its own file and may hold anything.
        EXPECT_EQ(version.out, std::string("steel-bastion ") + STEEL_VERSION + "\n");
    }
}

// The accepting side of the limits in BadFlagsExitWithTwoAndNameTheFlag: 0.0009 is refused there,
// while 0.001 must pass here, in plain and in exponent form. The runs share one folder, and so one
// preference store; only the exit status is checked.
TEST(Runner, EveryLanguageADeviceReportsAndTheShortestFrameTimeAreTaken) {
    GameRun run;
    for (const char* args : {"--lang English", "--lang German", "--lang Russian", "--lang Chinese", "--lang French",
                             "--lang Spanish", "--lang Italian", "--lang Czech", "--lang Portuguese",
                             "--lang Ukrainian", "--lang Belarusian", "--lang Polish", "--lang ChineseTraditional",
                             "--dt 0.001", "--dt 1e-3"}) {
        SCOPED_TRACE(args);
        const Result r = run(std::string(args) + " --until 0.01");
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// Written as in.txt by the tests that need input. The last event is at 2.80, so a run of 3 s plays
// all of it, while a run of 1 s ends before the later stick and pad events.
const char* const kScript =
    "# tank drives up, turns, fires, and the stick takes over\n"
    "0.10 key down Up\n"
    "0.90 key up Up\n"
    "0.50 key down Space   # out of order on purpose\n"
    "0.60 key up Space\n"
    "1.00 axis Horizontal -1\n"
    "1.70 axis Horizontal 0.5\n"
    "2.00 axis Vertical 1\n"
    "2.50 pad down South\n"
    "2.60 pad up South\n"
    "2.80 axis Horizontal 0\n";

// The caller must write in.txt into the run's folder first. The 0.5 s interval puts states from
// along the way into the dump, so two runs that part and meet again by the end still differ.
const char* const kDumpRun = "--scene demo --seed 42 --until 3 --dump-every 0.5 --input in.txt --dump d.jsonl";

TEST(Runner, SameFlagsSeedAndInputGiveByteIdenticalDumps) {
    // The third run has an empty script: the demo's tank answers the keys and
    // the stick, so its dump must differ, or the first two prove nothing.
    std::string dumps[3];
    for (int i = 0; i < 3; ++i) {
        GameRun run;
        run.writeFile("in.txt", i < 2 ? kScript : "");
        const Result r = run(kDumpRun);
        // Stops at once on a failed run, because the comparisons below mean nothing unless all
        // three dumps come from finished runs.
        ASSERT_EQ(r.status, 0) << r.err;
        dumps[i] = slurp(run.dir / "d.jsonl");
    }
    // slurp returns an empty string for a file it cannot open, so two missing dumps would compare
    // equal without this check.
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0], dumps[2]) << "the input script did not reach the run";
}

// Pins the dump's schedule and the shape of its lines together: how many there are, the time and
// frame of each, the order of the keys and the fields of the objects.
TEST(Runner, DumpLinesComeAtEachIntervalAndAtTheEnd) {
    struct Case {
        std::string args;
        std::vector<double> times;
        std::vector<uint64_t> frames;
    };
    // A line is due at the first frame that reaches each multiple of the interval, and one more is
    // written at the end, even if that repeats the last time. With `--dt 0.1 --dump-every 0.25`
    // the multiples 0.25, 0.5, 0.75 and 1 fall on frames 3, 5, 8 and 10, then the closing line
    // gives frame 10 again. Without an interval only the closing line remains.
    const Case cases[] = {
        {"--until 3 --dump-every 0.5", {0.5, 1, 1.5, 2, 2.5, 3, 3}, {30, 60, 90, 120, 150, 180, 180}},
        {"--until 1 --dump-every 0.3", {0.3, 0.6, 0.9, 1}, {18, 36, 54, 60}},
        {"--until 1", {1}, {60}},
        {"--until 1 --dt 0.1 --dump-every 0.25", {0.3, 0.5, 0.8, 1, 1}, {3, 5, 8, 10, 10}},
        // The frame time itself is the smallest interval: a line every frame.
        {"--until 0.1 --dt 0.02 --dump-every 0.02", {0.02, 0.04, 0.06, 0.08, 0.1, 0.1}, {1, 2, 3, 4, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun run;
        run.writeFile("in.txt", kScript);
        const Result r = run("--scene demo --input in.txt --dump d.jsonl " + c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto ls = lines(slurp(run.dir / "d.jsonl"));
        // Must be an ASSERT: the loop indexes `times` and `frames` by line number, and an extra
        // line would read past their ends.
        ASSERT_EQ(ls.size(), c.times.size());
        for (size_t i = 0; i < ls.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + ls[i]);
            // ordered_json keeps keys as they stand in the text, where plain json would sort them
            // and hide a changed order. With exceptions off, a malformed line yields a discarded
            // value, which the is_object check catches.
            const auto j = nlohmann::ordered_json::parse(ls[i], nullptr, false);
            ASSERT_TRUE(j.is_object());
            std::vector<std::string> keys;
            for (const auto& item : j.items()) keys.push_back(item.key());
            // Four fixed keys lead and `errors` closes; sections in between are allowed and not
            // checked here. The minimum also keeps `begin() + 4` within the vector.
            ASSERT_GE(keys.size(), 5u);
            EXPECT_EQ((std::vector<std::string>(keys.begin(), keys.begin() + 4)),
                      (std::vector<std::string>{"t", "frame", "scene", "objects"}));
            EXPECT_EQ(keys.back(), "errors");
            EXPECT_DOUBLE_EQ(j["t"].get<double>(), c.times[i]);
            EXPECT_EQ(j["frame"].get<uint64_t>(), c.frames[i]);
            EXPECT_EQ(j["scene"], "demo");
            ASSERT_TRUE(j["objects"].is_array());
            ASSERT_FALSE(j["objects"].empty()) << "the demo scene has at least its camera";
            for (const auto& o : j["objects"]) {
                std::vector<std::string> fields;
                for (const auto& item : o.items()) fields.push_back(item.key());
                EXPECT_EQ(fields, (std::vector<std::string>{"name", "tag", "active", "x", "y"}));
                EXPECT_TRUE(o["name"].is_string() && o["tag"].is_string() && o["active"] == true &&
                            o["x"].is_number() && o["y"].is_number());
            }
            EXPECT_TRUE(j["errors"].is_array());
        }
    }
}

TEST(Runner, DumpSectionsKeepOnlyTheNamedSectionsAsTheFullDumpHasThem) {
    // All three runs share these flags and the seed, so their dumps can differ only through
    // `--dump-sections`. Each has its own folder, as they all write d.jsonl.
    const std::string run = "--world 3 --level 35 --seed 7 --until 1 --dump-every 0.5 --dump d.jsonl";
    GameRun fullRun, someRun, bareRun;
    ASSERT_EQ(fullRun(run).status, 0);
    // Listed out of order and with a fixed key: lines keep registration order.
    const Result r = someRun(run + " --dump-sections errors,player,frame,objects");
    ASSERT_EQ(r.status, 0) << r.err;
    // Naming only a fixed key selects no section, which leaves the keys that are written
    // regardless: t, frame and scene.
    ASSERT_EQ(bareRun(run + " --dump-sections t").status, 0);
    const auto full = lines(slurp(fullRun.dir / "d.jsonl"));
    const auto some = lines(slurp(someRun.dir / "d.jsonl"));
    const auto bare = lines(slurp(bareRun.dir / "d.jsonl"));
    // Two interval lines, at 0.5 and 1, and the closing one at 1.
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(some.size(), full.size());
    ASSERT_EQ(bare.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const auto f = nlohmann::ordered_json::parse(full[i]);
        const auto s = nlohmann::ordered_json::parse(some[i]);
        std::vector<std::string> keys;
        for (const auto& item : s.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "frame", "scene", "objects", "player", "errors"}));
        for (const auto& k : keys) EXPECT_EQ(s[k], f[k]) << k;
        EXPECT_FALSE(s["objects"].empty());
        const auto b = nlohmann::ordered_json::parse(bare[i]);
        // Compares the whole object, so a leftover section, even an empty `errors`, would fail.
        EXPECT_EQ(b, (nlohmann::ordered_json{{"t", f["t"]}, {"frame", f["frame"]}, {"scene", f["scene"]}}));
    }
}

TEST(Runner, MissingOrEmptyAssetFolderStillRunsAndSaysSo) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty folder" : "no folder");
        GameRun run;
        if (exists) fs::create_directories(run.dir / "bare");
        const Result r = run("--assets bare --scene demo --until 0.5 --dump d.jsonl");
        EXPECT_EQ(r.status, 0) << r.err;
        const auto ls = lines(slurp(run.dir / "d.jsonl"));
        ASSERT_EQ(ls.size(), 1u);
        const auto j = nlohmann::json::parse(ls[0], nullptr, false);
        ASSERT_TRUE(j.is_object());
        // 0.5 s at the default 60 frames a second: the run went its full length without assets.
        EXPECT_EQ(j["frame"], 30);
        // Only the missing folder has to be reported by name; for the empty one the run itself is
        // the check.
        if (!exists) {
            bool named = false;
            for (const auto& e : j["errors"]) named = named || e.get<std::string>().find("bare") != std::string::npos;
            EXPECT_TRUE(named) << "the dump's errors name the missing folder: " << j["errors"].dump();
        }
    }
}

TEST(Runner, ScreenshotIsDrawnWithNoDisplay) {
    GameRun run;
    const Result r = run("--scene demo --until 1.5 --screenshot 1:shot.png --screenshot 0.5:early.png");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"shot.png", "early.png"}) {
        SCOPED_TRACE(name);
        const std::string png = slurp(run.dir / name);
        // 33 bytes are the 8-byte PNG signature plus a complete IHDR chunk: 4 length, 4 type, 13
        // data and 4 checksum.
        ASSERT_GE(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // PNG stores width and height big-endian at offsets 16 and 20. Bytes 00 00 07 80 give 7 *
        // 256 + 128 = 1920. The cast to uint8_t matters where char is signed: 0x80 would otherwise
        // widen to a negative number and set all the upper bits.
        auto be32 = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(png[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), 1920u);
        EXPECT_EQ(be32(20), 1080u);
    }
    // No half-written temporaries left beside the pictures.
    std::vector<std::string> pngs;
    // Matches "png" anywhere in the name rather than as the extension, so a leftover such as
    // shot.png.tmp would be listed too.
    for (const auto& e : fs::directory_iterator(run.dir))
        if (e.path().filename().string().find("png") != std::string::npos)
            pngs.push_back(e.path().filename().string());
    // directory_iterator gives entries in no particular order.
    std::sort(pngs.begin(), pngs.end());
    EXPECT_EQ(pngs, (std::vector<std::string>{"early.png", "shot.png"}));
}

TEST(Runner, WindowSetsTheHeadlessScreenAndTheScreenshotSize) {
    struct Case {
        const char* window;
        uint32_t w, h;
    };
    // Shapes narrower and wider than the default 1920x1080, and one smaller than it in both
    // directions.
    for (const Case& c : {Case{"1440x1080", 1440, 1080}, Case{"2520x1080", 2520, 1080}, Case{"800x500", 800, 500}}) {
        SCOPED_TRACE(c.window);
        GameRun run;
        const Result r = run(std::string("--scene demo --until 0.2 --screenshot 0.1:shot.png --window ") + c.window);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string png = slurp(run.dir / "shot.png");
        ASSERT_GE(png.size(), 24u);
        auto be32 = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(png[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), c.w);
        EXPECT_EQ(be32(20), c.h);
    }
}

// --play-clock counts the frames of a level in play and no others: not the
// splash and the main menu, not a paused level. The clock is frames x dt, so
// the counts are exact; processor time is only checked to be there.
TEST(Runner, PlayClockCountsOnlyTheFramesInPlay) {
    struct Case {
        const char* what;
        std::string flags, script;
        double playFrom, playTo; // the play clock expected, in seconds
    };
    // The ranges leave a little room around the start of the level and the key press: 5.9 allows
    // up to six frames of 1/60 s out of play, and 3.05 allows three frames after the pause key
    // goes down. The menu case allows none.
    const Case cases[] = {
        {"a level, nobody at the controls", "--world 1 --level 1 --until 6", "", 5.9, 6.0},
        {"a level paused at 3 s", "--world 1 --level 1 --until 6 --input in.txt", "3.0 key down P\n3.1 key up P\n",
         2.9, 3.05},
        {"the splash and the main menu", "--until 6", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        // Written for every case, though only the paused one passes `--input`.
        run.writeFile("in.txt", c.script);
        const Result r = run(c.flags + " --play-clock clock.json");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto j = nlohmann::json::parse(slurp(run.dir / "clock.json"));
        // The overall clock runs on through pause and menus, so it reads 6 s, or 360 frames, in
        // all three cases; only the play figures vary.
        EXPECT_NEAR(j["clock"].get<double>(), 6.0, 1e-9);
        EXPECT_EQ(j["frames"].get<int>(), 360);
        const double play = j["playClock"].get<double>();
        EXPECT_GE(play, c.playFrom - 1e-9);
        EXPECT_LE(play, c.playTo + 1e-9);
        EXPECT_NEAR(play * 60, j["playFrames"].get<double>(), 1e-4);
        EXPECT_GE(j["playCpu"].get<double>(), 0);
        // Time spent in play is part of the run's total, so this order holds on any machine,
        // whatever its speed.
        EXPECT_LE(j["playCpu"].get<double>(), j["cpu"].get<double>());
        if (play > 0) {
            EXPECT_GT(j["playCpu"].get<double>(), 0);
        }
    }
    // A clock file that cannot be created is refused with status 2 and the flag's name, as
    // `--dump` is for a missing folder.
    GameRun run;
    const Result r = run("--until 1 --play-clock no/such/folder/clock.json");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--play-clock"), std::string::npos) << r.err;
}

} // namespace
