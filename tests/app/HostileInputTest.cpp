// Input a hostile or careless user hands the game binary: bytes that are not
// UTF-8 in places that reach the log, numbers past float range in a script,
// pictures that are not files. Each must end in a clear refusal or a run that
// goes on, never an abort or a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

using namespace steel_test;

// Every line parses as strict JSON; returns the last one.
nlohmann::json lastDumpLine(const fs::path& file) {
    const auto ls = lines(slurp(file));
    if (ls.empty()) return {};
    nlohmann::json last;
    for (const auto& l : ls) {
        last = nlohmann::json::parse(l, nullptr, false);
        if (last.is_discarded()) return {};
    }
    return last;
}

bool errorsMention(const nlohmann::json& line, const std::string& needle) {
    if (!line.is_object() || !line["errors"].is_array()) return false;
    for (const auto& e : line["errors"])
        if (e.get<std::string>().find(needle) != std::string::npos) return true;
    return false;
}

TEST(HostileInput, BytesThatAreNotUtf8ReachTheDumpAsReplacementCharacters) {
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::pair<std::string, std::string>> files; // written first: name, bytes
        std::string logged; // a piece of the error line that must be in the dump
    };
    const Case cases[] = {
        {"a store of one byte 0xff", "", {{"prefs/prefs.json", "\xff"}}, "prefs: cannot read"},
        {"an asset folder named with 0xff", "--assets 'bad\xff'", {}, "bad\xEF\xBF\xBD"},
        // Under a plain file, so the folder cannot be made and its name is logged.
        {"a preference folder named with 0xff", "--prefs-dir 'file/p\xff'", {{"file", "x"}},
         "file/p\xEF\xBF\xBD"},
        {"a script naming an object 0xff 0xfe", "--input in.txt", {{"in.txt", "0.1 press \xff\xfe\n"}},
         "no UI object named \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        for (const auto& [name, bytes] : c.files) run.writeFile(name, bytes);
        const Result r = run("--scene demo --until 0.3 --dump d.jsonl " + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        const nlohmann::json last = lastDumpLine(run.dir / "d.jsonl");
        ASSERT_TRUE(last.is_object()) << "the dump is strict JSON: " << slurp(run.dir / "d.jsonl");
        EXPECT_EQ(last["frame"], 18);
        EXPECT_TRUE(errorsMention(last, c.logged)) << last["errors"].dump();
    }
}

TEST(HostileInput, ScriptCoordinatesPastFloatRangeStopTheRunWithTheLine) {
    GameRun run;
    run.writeFile("in.txt", "0.1 pointer down 10 10\n0.2 pointer drag 1" + std::string(39, '0') + " 10\n");
    const Result r = run("--scene demo --until 1 --input in.txt --dump d.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("in.txt:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("out of range"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(run.dir / "d.jsonl"));
}

TEST(HostileInput, ALevelPictureThatIsAPipeOrADeviceIsRefusedAndTheLevelStillOpens) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe with no writer" : "a link to /dev/zero");
        GameRun run;
        // The shipped assets, linked, with level 1's picture swapped.
        const fs::path src = STEEL_SOURCE_ASSETS, dst = run.dir / "assets";
        fs::create_directories(dst / "Levels");
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().filename() != "Levels") fs::create_symlink(e.path(), dst / e.path().filename());
        for (const auto& e : fs::directory_iterator(src / "Levels"))
            if (e.path().filename() != "1.png") fs::create_symlink(e.path(), dst / "Levels" / e.path().filename());
        if (pipe) {
            ASSERT_EQ(::mkfifo((dst / "Levels/1.png").c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", dst / "Levels/1.png");
        }
        const Result r = run("--assets assets --world 1 --level 1 --until 1 --dump d.jsonl");
        EXPECT_EQ(r.status, 0) << r.err;
        const nlohmann::json last = lastDumpLine(run.dir / "d.jsonl");
        ASSERT_TRUE(last.is_object());
        EXPECT_TRUE(errorsMention(last, "\"Levels/1.png\" refused: not a regular file")) << last["errors"].dump();
        EXPECT_EQ(last["scene"], 2);
    }
}

} // namespace
