// The desktop window (dummy video driver) comes back after the process ends
// as the player left it: size, place, fullscreen.
#include <gtest/gtest.h>

#include "tests/app/GameRun.h"

namespace {

using namespace steel_test;

// The platform's "window WxH at X,Y[, fullscreen]" line.
std::string windowLine(const Result& r) {
    for (const std::string& l : lines(r.err))
        if (l.rfind("[info] window ", 0) == 0) return l.substr(7);
    return "(no window line)";
}

TEST(DesktopRestart, TheWindowComesBackOnTheNextStart) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        const char* want;
    };
    const Case cases[] = {
        {"nothing said: the default window", "", "", "window 1280x720"},
        {"a size chosen once is kept", "--window 900x500", "", "window 900x500"},
        {"fullscreen is kept", "--window 900x500 --fullscreen", "", ", fullscreen"},
        {"the command line wins over the store", "--window 900x500", "--window 700x400", "window 700x400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        const std::string common = " --prefs-dir prefs --until 0.2 ";
        const Result a = run(common + c.first, false);
        ASSERT_EQ(a.status, 0) << a.err;
        const Result b = run(common + c.second, false);
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_NE(windowLine(b).find(c.want), std::string::npos) << windowLine(b);
        if (std::string(c.first).find("--fullscreen") == std::string::npos)
            EXPECT_EQ(windowLine(b).find("fullscreen"), std::string::npos) << windowLine(b);
        // Where it was, it is again (the dummy display is big enough).
        const std::string at = windowLine(a).substr(windowLine(a).find(" at "));
        if (std::string(c.second).empty() && std::string(c.first).find("--fullscreen") == std::string::npos)
            EXPECT_NE(windowLine(b).find(at), std::string::npos) << windowLine(a) << " then " << windowLine(b);
    }
}

} // namespace
