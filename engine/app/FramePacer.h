#pragma once
// Paces the desktop loop at 60 frames a second whatever the display does.
//
//   no vsync (or a vsync that does not wait: software renderers, some
//   virtual displays): each frame waits for its deadline on a fixed 60 Hz
//   schedule (slept, then the last moments spun for precision); a late
//   frame skips the deadlines it missed rather than rushing to catch up.
//   vsync: a new picture every d-th refresh, d as small as the display and
//   the machine allow while the pace stays at 60 or more and even: at 60 Hz
//   every refresh, at 120 Hz every 2nd (the display shows each picture twice
//   by itself; the next one is handed over only after the refresh between),
//   at 144 Hz every refresh (144 a second, each a step of 1/144 s) or, when
//   pictures take longer than a refresh to make, every 2nd (72 a second).
//   Never a mix of 2 and 3 refreshes: that is judder.
//
// The world's frame time is a whole number of steps (deadlines, or
// refreshes), never a noisy measurement; the physics keeps its own fixed step
// inside it. Plain C++ on an injected clock, so tests and benchmarks drive it
// with a simulated display.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FramePacer {
public:
    enum class Mode : uint8_t { Timed, Vsync };
    static constexpr double kTarget = 1.0 / 60;
    // A late frame counts for at most this many steps (the world bounds its
    // own frame time too).
    static constexpr int kMaxSteps = 6;

    class Clock {
    public:
        virtual ~Clock() = default;
        virtual double now() = 0;
        virtual void sleepUntil(double t) = 0;
    };

    explicit FramePacer(Clock& clock) : clock_(clock) {}

    // `vsync`: presenting waits for the display; `refreshHz`: its rate, 0 if
    // unknown (taken as 60).
    void configure(bool vsync, int refreshHz);
    Mode mode() const { return mode_; }
    // Refreshes each picture stays on screen (vsync; 1 when timed).
    int divider() const { return mode_ == Mode::Vsync ? divider_ : 1; }
    double refreshHz() const { return refresh_; }

    // The time the world advances in the frame about to run.
    double frameTime();
    // Just before each present: the timed schedule waits for the deadline
    // here, once the picture is ready, so the time spent drawing it does not
    // move the moment it shows.
    void beforePresent();
    // After each present.
    void presented();
    // Between frames: the timed schedule's wait.
    void endFrame();

    // Intervals between successive presents' returns (on a waiting vsync,
    // the refreshes that showed them), seconds.
    const std::vector<double>& intervals() const { return intervals_; }
    // Intervals between the moments successive pictures were handed over
    // (the wait's end). Timed, the present that follows takes as long as the
    // system takes to show the picture (a virtual display draws it then):
    // this is the part the pacer answers for.
    const std::vector<double>& handoverIntervals() const { return handovers_; }
    struct Stats {
        size_t frames = 0;
        double meanMs = 0, sdMs = 0, p99Ms = 0, worstMs = 0;
        // Frames shown late by more than half a step (a visible hitch).
        size_t hitches = 0;
    };
    Stats stats() const { return statsOf(intervals_); }
    Stats handoverStats() const { return statsOf(handovers_); }
    std::string report() const;
    static const char* modeName(Mode m);

private:
    double step() const;
    Stats statsOf(const std::vector<double>& intervals) const;
    Clock& clock_;
    Mode mode_ = Mode::Timed;
    int divider_ = 1;
    int minDivider_ = 1;
    // Vsync: pictures shown late among the last ones, to give a slow
    // machine a longer step.
    int lateRun_ = 0, lateCount_ = 0;
    double refresh_ = 60;
    bool claimedVsync_ = false;
    // Timed: the next deadline; <0 before the first frame.
    double deadline_ = -1;
    int pendingSteps_ = 1;
    // Checking that a claimed vsync waits.
    int checkCount_ = 0;
    double checkStart_ = 0;
    std::vector<double> intervals_;
    double lastFirstPresent_ = -1;
    double lastInterval_ = -1;
    std::vector<double> handovers_;
    double lastHandover_ = -1;
};

} // namespace engine
