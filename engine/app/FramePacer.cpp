#include "engine/app/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

const char* FramePacer::modeName(Mode m) { return m == Mode::Timed ? "timed" : "vsync"; }

void FramePacer::configure(bool vsync, int refreshHz) {
    refresh_ = refreshHz > 0 ? refreshHz : 60;
    claimedVsync_ = vsync;
    mode_ = vsync && refresh_ >= 59 ? Mode::Vsync : Mode::Timed;
    // 60 Hz and its multiples (59 is SDL's 59.94) keep to 60 a second; any
    // other rate shows every refresh it can.
    const int k = static_cast<int>(std::lround(refresh_ / 60));
    minDivider_ = std::fabs(refresh_ - 60.0 * k) < 1.5 ? k : 1;
    divider_ = minDivider_;
    deadline_ = -1;
    pendingSteps_ = 1;
    checkCount_ = 0;
    lateRun_ = lateCount_ = 0;
    lastInterval_ = -1;
}

double FramePacer::step() const { return mode_ == Mode::Vsync ? divider_ / refresh_ : kTarget; }

double FramePacer::frameTime() {
    if (mode_ == Mode::Timed) return pendingSteps_ * kTarget;
    // What the display really showed last: a whole number of refreshes.
    if (lastInterval_ < 0) return step();
    const double refresh = 1 / refresh_;
    const int n = std::clamp(static_cast<int>(std::lround(lastInterval_ / refresh)), 1,
                             kMaxSteps * std::max(1, minDivider_));
    return n * refresh;
}

void FramePacer::beforePresent() {
    if (mode_ == Mode::Timed) {
        if (deadline_ < 0) deadline_ = clock_.now();
        clock_.sleepUntil(deadline_);
    } else if (divider_ > 1 && lastFirstPresent_ >= 0) {
        // Handed over after the refreshes the last picture still has, so the
        // display does not take it a refresh early.
        clock_.sleepUntil(lastFirstPresent_ + (divider_ - 1 + 0.3) / refresh_);
    }
    const double t = clock_.now();
    if (lastHandover_ >= 0) handovers_.push_back(t - lastHandover_);
    lastHandover_ = t;
}

void FramePacer::presented() {
    const double t = clock_.now();
    if (lastFirstPresent_ >= 0) {
        lastInterval_ = t - lastFirstPresent_;
        intervals_.push_back(lastInterval_);
    }
    lastFirstPresent_ = t;
    if (mode_ == Mode::Timed) return;
    // A slow machine: shown late often in the last 60 pictures; a longer step
    // as long as that still makes 60 a second.
    if (lastInterval_ > 0 && lastInterval_ > (divider_ + 0.5) / refresh_) ++lateCount_;
    if (++lateRun_ >= 60) {
        if (lateCount_ > 3 && (divider_ + 1) / refresh_ <= kTarget + 1e-6) {
            ++divider_;
            char buf[120];
            std::snprintf(buf, sizeof buf, "frames take longer than the display's refresh: every %d of %.0f Hz",
                          divider_, refresh_);
            Log::info(buf);
        }
        lateRun_ = lateCount_ = 0;
    }
    // A vsync that does not wait for the display (a virtual one, some
    // drivers) would run the game as fast as it can draw: pictures that come
    // faster than the refresh allows give it away.
    constexpr int kCheck = 30;
    if (checkCount_ == 0) checkStart_ = t;
    if (++checkCount_ <= kCheck) return;
    const double perPresent = (t - checkStart_) / kCheck;
    checkCount_ = 0;
    if (perPresent < 0.97 * divider_ / refresh_) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "vsync at %.0f Hz does not wait (%.2f ms a present): frames timed at 60 Hz instead", refresh_,
                      perPresent * 1000);
        Log::info(buf);
        mode_ = Mode::Timed;
        deadline_ = t + kTarget;
        pendingSteps_ = 1;
    }
}

void FramePacer::endFrame() {
    if (mode_ != Mode::Timed) return;
    const double t = clock_.now();
    if (deadline_ < 0) deadline_ = t;
    deadline_ += kTarget;
    pendingSteps_ = 1;
    if (t <= deadline_) return;
    // Late: the deadlines already gone are skipped, and the world makes up
    // the time in one longer frame (up to a bound; after a long stall, such
    // as a dragged window, the schedule starts again from now).
    const int late = static_cast<int>(std::floor((t - deadline_) / kTarget)) + 1;
    if (late >= kMaxSteps) {
        deadline_ = t;
        pendingSteps_ = kMaxSteps;
    } else {
        deadline_ += late * kTarget;
        pendingSteps_ = 1 + late;
    }
}

FramePacer::Stats FramePacer::statsOf(const std::vector<double>& v) const {
    Stats s;
    s.frames = v.size();
    if (v.empty()) return s;
    double sum = 0, worst = 0;
    for (double x : v) {
        sum += x;
        worst = std::max(worst, x);
    }
    const double mean = sum / static_cast<double>(s.frames);
    double var = 0;
    for (double x : v) var += (x - mean) * (x - mean);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const size_t p99 =
        std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1);
    // A hitch: shown later than the pace by more than half a step.
    const double pace = step();
    for (double x : v)
        if (x > pace * 1.5) ++s.hitches;
    s.meanMs = mean * 1000;
    s.sdMs = std::sqrt(var / static_cast<double>(s.frames)) * 1000;
    s.p99Ms = sorted[p99] * 1000;
    s.worstMs = worst * 1000;
    return s;
}

std::string FramePacer::report() const {
    const Stats s = stats(), h = handoverStats();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "frame pacing (%s, display %.0f Hz%s, every %d): %zu frames, mean %.3f ms, sd %.3f ms, p99 %.3f ms, "
                  "worst %.3f ms, %zu late; handed over: sd %.3f ms, p99 %.3f ms, %zu late",
                  modeName(mode_), refresh_, claimedVsync_ ? ", vsync" : "", divider(), s.frames, s.meanMs, s.sdMs,
                  s.p99Ms, s.worstMs, s.hitches, h.sdMs, h.p99Ms, h.hitches);
    return buf;
}

} // namespace engine
