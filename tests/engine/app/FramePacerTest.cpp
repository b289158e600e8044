// The frame pacer against a simulated display: 60 frames a second without
// vsync and with vsync at 60, 120 and 144 Hz, evenly spaced, the world's time
// keeping up with the clock, a stall made up, and a vsync that does not wait
// found out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/app/FramePacer.h"

using namespace engine;
using Mode = FramePacer::Mode;

namespace {

// Time moves only when the loop works, sleeps or waits for the display.
class SimClock : public FramePacer::Clock {
public:
    double t = 0;
    double now() override { return t; }
    void sleepUntil(double until) override { t = std::max(t, until); }
};

struct Display {
    bool vsync = false;
    double hz = 60;
    bool waits = true; // a vsync that really blocks
    double lastRefresh = -1;
    // A present shows at the next refresh after now, never two in one.
    void present(SimClock& c) {
        if (!vsync || !waits) return;
        const double period = 1 / hz;
        double next = std::ceil(c.t / period - 1e-9) * period;
        if (lastRefresh >= 0 && next < lastRefresh + period - 1e-9) next = lastRefresh + period;
        c.t = next;
        lastRefresh = next;
    }
};

struct Played {
    double worldTime = 0, elapsed = 0;
    FramePacer::Stats stats;
    Mode mode = Mode::Timed;
    int divider = 1;
    std::vector<double> intervals;
};

// `work(frame)`: seconds the frame takes to build before its first present.
Played play(Display d, int frames, const std::function<double(int)>& work) {
    SimClock clock;
    clock.t = 1.0;
    FramePacer pacer(clock);
    pacer.configure(d.vsync, static_cast<int>(d.hz));
    Played r;
    const double start = clock.t;
    for (int f = 0; f < frames; ++f) {
        r.worldTime += pacer.frameTime();
        clock.t += work(f);
        pacer.beforePresent();
        d.present(clock);
        pacer.presented();
        pacer.endFrame();
    }
    r.elapsed = clock.t - start;
    r.stats = pacer.stats();
    r.mode = pacer.mode();
    r.divider = pacer.divider();
    r.intervals = pacer.intervals();
    return r;
}

// Frames that take 1 to 5 ms to build, unevenly.
double uneven(int f) { return 0.001 + 0.004 * std::fabs(std::sin(f * 12.9898)); }

} // namespace

TEST(FramePacer, EvenFramesOnEveryKindOfDisplay) {
    struct Case {
        const char* what;
        Display display;
        Mode mode;
        int divider;       // refreshes each picture stays
        double intervalMs; // between new pictures
    };
    const Case cases[] = {
        {"no vsync", {false, 60}, Mode::Timed, 1, 1000.0 / 60},
        {"no vsync on a 144 Hz display", {false, 144}, Mode::Timed, 1, 1000.0 / 60},
        {"vsync at 60 Hz", {true, 60}, Mode::Vsync, 1, 1000.0 / 60},
        {"vsync at 59 Hz (SDL's 59.94): every refresh", {true, 59}, Mode::Vsync, 1, 1000.0 / 59},
        {"vsync at 120 Hz: every picture twice", {true, 120}, Mode::Vsync, 2, 1000.0 / 60},
        {"vsync at 240 Hz: every picture four times", {true, 240}, Mode::Vsync, 4, 1000.0 / 60},
        {"vsync at 144 Hz: a new picture every refresh", {true, 144}, Mode::Vsync, 1, 1000.0 / 144},
        {"vsync at 75 Hz", {true, 75}, Mode::Vsync, 1, 1000.0 / 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played r = play(c.display, 3600, uneven);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.divider, c.divider);
        EXPECT_NEAR(r.stats.meanMs, c.intervalMs, 0.01);
        EXPECT_LT(r.stats.sdMs, 0.01) << "no judder: every picture on screen equally long";
        EXPECT_EQ(r.stats.hitches, 0u);
        // The game's clock keeps to the wall's, within a frame.
        EXPECT_NEAR(r.worldTime, r.elapsed, 0.02);
        // 60 new pictures a second or more (as many as a 59.94 Hz display has).
        EXPECT_NEAR(static_cast<double>(r.stats.frames) / r.elapsed, 1000 / c.intervalMs, 0.1);
    }
}

TEST(FramePacer, PicturesSlowerThanA144HzRefreshGoEvenlyAt72) {
    // 8 to 10 ms a picture: one refresh of 6.9 ms is too short, two are not.
    const Played r = play({true, 144}, 3600, [](int f) { return 0.008 + 0.002 * std::fabs(std::sin(f * 7.1)); });
    EXPECT_EQ(r.divider, 2);
    const std::vector<double> settled(r.intervals.begin() + 200, r.intervals.end());
    for (double v : settled) EXPECT_NEAR(v * 1000, 2000.0 / 144, 0.01);
    EXPECT_NEAR(r.worldTime, r.elapsed, 0.02);
}

TEST(FramePacer, AStallIsMadeUpAndTheScheduleGoesOn) {
    struct Case {
        const char* what;
        Display display;
        double stall; // seconds, in frame 100
        size_t hitches;
    };
    const Case cases[] = {
        {"timed, a 40 ms frame", {false, 60}, 0.040, 1},
        {"timed, a 2 s stall (a dragged window)", {false, 60}, 2.0, 1},
        {"vsync at 120 Hz, a 30 ms frame", {true, 120}, 0.030, 1},
        {"vsync at 144 Hz, a 20 ms frame", {true, 144}, 0.020, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played r = play(c.display, 600, [&](int f) { return f == 100 ? c.stall : 0.004; });
        EXPECT_EQ(r.stats.hitches, c.hitches);
        // The world makes up the time (a long stall only up to the bound, as
        // the world bounds its frame time anyway).
        if (c.stall < FramePacer::kMaxSteps * FramePacer::kTarget)
            EXPECT_NEAR(r.worldTime, r.elapsed, 0.02);
        else
            EXPECT_LT(r.worldTime, r.elapsed - 1.5);
    }
}

TEST(FramePacer, AVsyncThatDoesNotWaitIsTimedInstead) {
    Display d{true, 60, false};
    const Played r = play(d, 600, [](int) { return 0.001; });
    EXPECT_EQ(r.mode, Mode::Timed);
    // After the few frames it took to notice, the pace is 60 a second.
    EXPECT_NEAR(r.elapsed, 600 / 60.0, 0.6);
}
