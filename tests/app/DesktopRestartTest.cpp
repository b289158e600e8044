// The desktop window (dummy video driver) comes back after the process ends
// as the player left it: size, place, fullscreen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

using namespace steel_test;

// The platform's "window WxH at X,Y[, fullscreen]" line.
std::string windowLine(const Result& r) {
    // rfind with position 0 tests for a prefix, and substr(7) cuts off "[info] ", so the result
    // begins with "window". The first such line wins.
    for (const std::string& l : lines(r.err))
        if (l.rfind("[info] window ", 0) == 0) return l.substr(7);
    return "(no window line)";
}

// Each case starts the game twice: the first run stores a window, and the second one's log line
// shows what came back.
TEST(DesktopRestart, TheWindowComesBackOnTheNextStart) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* want;
    };
    // want is a piece to be found in the second run's line, not the whole line, as the position is
    // checked separately below.
    const Case cases[] = {
        {"nothing said: the default window", "", "", "window 1280x720"},
        {"a size chosen once is kept", "--window 900x500", "", "window 900x500"},
        {"fullscreen is kept", "--window 900x500 --fullscreen", "", ", fullscreen"},
        {"the command line wins over the store", "--window 900x500", "--window 700x400", "window 700x400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both runs of a case share this GameRun and its prefs folder, because the second must
        // read what the first one stored.
        GameRun run;
        const std::string common = " --prefs-dir prefs --until 0.2 ";
        const Result a = run(common + c.first, false);
        ASSERT_EQ(a.status, 0) << a.err;
        const Result b = run(common + c.second, false);
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_NE(windowLine(b).find(c.want), std::string::npos) << windowLine(b);
        // Fullscreen must not turn up by itself in the three cases that never ask for it.
        if (std::string(c.first).find("--fullscreen") == std::string::npos) {
            EXPECT_EQ(windowLine(b).find("fullscreen"), std::string::npos) << windowLine(b);
        }
        // Where it was, it is again (the dummy display is big enough).
        const std::string at = windowLine(a).substr(windowLine(a).find(" at "));
        // Position is compared just where the second run gives no arguments and the first was not
        // fullscreen, which is the first two cases. A line "window 900x500 at 190,110" is cut to "
        // at 190,110" for this.
        if (std::string(c.second).empty() && std::string(c.first).find("--fullscreen") == std::string::npos) {
            EXPECT_NE(windowLine(b).find(at), std::string::npos) << windowLine(a) << " then " << windowLine(b);
        }
    }
}

} // namespace

namespace {

using nlohmann::json;

// The text a UI label showed in the last dump line.
std::string shown(const json& line, const std::string& name) {
    for (const json& t : line["ui"]["texts"])
        if (t["name"] == name) return t["text"].get<std::string>();
    // A missing label gives a text that names it, so the failed comparison tells which one was not
    // there.
    return "(no " + name + ")";
}

// Reads the state at the end of a run: the dump holds one JSON object a line, and the last line is
// the latest. An empty dump gives an empty object.
json lastLine(const GameRun& run, const char* file) {
    const auto ls = lines(slurp(run.dir / file));
    return ls.empty() ? json::object() : json::parse(ls.back());
}

TEST(DesktopRestart, AKeyMapComesBackAndAClashIsRefusedNamed) {
    GameRun run;
    // Fire's first key becomes J; then W is offered for Pause, and Up has it.
    run.writeFile("first.txt", "4.00 press ControlsButton\n"
                               "4.50 press ControlsFire0\n"
                               "4.70 raw key J\n"
                               "5.00 press ControlsPause0\n"
                               "5.20 raw key W\n");
    const Result a = run("--until 5.5 --input first.txt --dump first.jsonl");
    ASSERT_EQ(a.status, 0) << a.err;
    const json first = lastLine(run, "first.jsonl");
    EXPECT_EQ(shown(first, "ControlsFire0Text"), "J");
    EXPECT_EQ(shown(first, "ControlsPause0Text"), "P") << "the clash changed nothing";
    EXPECT_EQ(shown(first, "ControlsMessage"), "W is already used for Up");

    run.writeFile("second.txt", "4.00 press ControlsButton\n");
    // This run opens the panel and sets no key, so the J it shows can come from nowhere but the
    // stored map.
    const Result b = run("--until 4.5 --input second.txt --dump second.jsonl");
    ASSERT_EQ(b.status, 0) << b.err;
    const json second = lastLine(run, "second.jsonl");
    EXPECT_EQ(shown(second, "ControlsFire0Text"), "J") << "the map came back with the next process";
    // Up keeps W in its second slot, so the refused offer took nothing away from it in the store
    // either.
    EXPECT_EQ(shown(second, "ControlsUp1Text"), "W");
    EXPECT_TRUE(second["errors"].empty()) << second["errors"].dump();
}

// The in-game menu's vsync switches the window at once, and the next start
// opens the window as it was left. The renderer line says "(vsync)" while it
// presents in step with the display.
TEST(DesktopRestart, VsyncFromTheMenuIsAppliedAtOnceAndComesBack) {
    GameRun run;
    // Searches the whole log of a run, so a negative check means the text never appeared from
    // start to end.
    const auto has = [](const Result& r, const std::string& what) { return r.err.find(what) != std::string::npos; };
    const std::string common = "--prefs-dir prefs --world 1 --level 1 --input s.txt ";
    run.writeFile("s.txt", "2.50 press MenuButton\n3.00 press VsyncToogle\n");
    const Result off = run(common + "--until 3.5", false);
    ASSERT_EQ(off.status, 0) << off.err;
    ASSERT_TRUE(has(off, "(vsync)")) << "vsync is on until switched: " << off.err;
    EXPECT_TRUE(has(off, "[info] vsync off, frames timed")) << off.err;

    // The script is rewritten under the same name that common passes. This time it opens the menu
    // and switches nothing, so the label in the dump shows the stored setting.
    run.writeFile("s.txt", "2.50 press MenuButton\n");
    const Result again = run(common + "--until 3 --dump d.jsonl", false);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(has(again, "(vsync)")) << "the next start opens without vsync: " << again.err;
    EXPECT_EQ(shown(lastLine(run, "d.jsonl"), "VsyncToogleText"), "VSync: Off");

    // The same press as in the first run now has to switch vsync on, since this run starts from
    // the stored "off".
    run.writeFile("s.txt", "2.50 press MenuButton\n3.00 press VsyncToogle\n");
    const Result on = run(common + "--until 3.5", false);
    EXPECT_TRUE(has(on, "[info] vsync on")) << on.err;
}

TEST(ControlsFromTheMainMenu, EscapeClosesThePanelAndOnlyThePanel) {
    GameRun run;
    run.writeFile("run.txt", "4.00 press ControlsButton\n"
                             "4.50 key down Escape\n"
                             "4.60 key up Escape\n"
                             "5.50 key down Escape\n"
                             "5.60 key up Escape\n");
    const Result r = run("--until 6 --input run.txt --dump d.jsonl --dump-every 0.25");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> d;
    for (const auto& l : lines(slurp(run.dir / "d.jsonl"))) d.push_back(json::parse(l));
    // Gives the first dump line at or after t, or the last line if the run ended sooner. The slack
    // of 1e-6 accepts a 4.25 that was stored a hair below 4.25.
    auto at = [&](double t) -> const json& {
        for (const json& j : d)
            if (j["t"].get<double>() >= t - 1e-6) return j;
        return d.back();
    };
    // A label counts as live when it is listed among the dump's texts, whatever it says.
    auto live = [](const json& line, const std::string& name) {
        for (const json& t : line["ui"]["texts"])
            if (t["name"] == name) return true;
        return false;
    };
    // Has to come before the first at(), which calls back() on d, and that is undefined for an
    // empty vector.
    ASSERT_FALSE(d.empty());
    // The sampled times lie between the events: 4.25 after the panel opens at 4.00, 5.25 after the
    // first Escape at 4.50, and 6 after the second at 5.50.
    EXPECT_TRUE(live(at(4.25), "ControlsMessage")) << "the panel is up";
    EXPECT_FALSE(live(at(5.25), "ControlsMessage")) << "Escape closed it";
    EXPECT_FALSE(live(at(5.25), "ExitQuestion")) << "and asked nothing";
    EXPECT_TRUE(live(at(6), "ExitQuestion")) << "the next Escape is the menu's again";
}

} // namespace
