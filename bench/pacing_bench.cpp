// Frame pacing: how evenly pictures reach the screen.
//
// Simulated/<display>: the pacer on a simulated display with frames that take
// 1 to 5 ms to make (8 to 10 ms for the slow case), 3600 frames; counters are
// the spread of the intervals between pictures. Exact and quick.
//
// MinuteUnderXvfb: the real game in a real X window (xvfb-run, software
// OpenGL, no real vsync), a minute of play on level 1 (driving and firing),
// the pacing line the game logs at exit turned into counters: the intervals
// between presents' returns, and (handover_*) between the moments pictures
// were handed over, which is what the pacer controls; the present after it
// is Xvfb and software OpenGL drawing. Slow (a minute) and as noisy as the
// machine: run it alone,
//   build/release/bench-pacing_bench --benchmark_filter=Xvfb
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/FramePacer.h"

namespace {

using namespace engine;

class SimClock : public FramePacer::Clock {
public:
    double t = 1;
    double now() override { return t; }
    void sleepUntil(double until) override { t = std::max(t, until); }
};

void simulated(benchmark::State& state, bool vsync, double hz, double workMin, double workMax) {
    FramePacer::Stats s;
    for (auto _ : state) {
        SimClock clock;
        FramePacer pacer(clock);
        pacer.configure(vsync, static_cast<int>(hz));
        double lastRefresh = -1;
        for (int f = 0; f < 3600; ++f) {
            benchmark::DoNotOptimize(pacer.frameTime());
            clock.t += workMin + (workMax - workMin) * std::fabs(std::sin(f * 12.9898));
            pacer.beforePresent();
            if (vsync) {
                const double period = 1 / hz;
                double next = std::ceil(clock.t / period - 1e-9) * period;
                if (lastRefresh >= 0 && next < lastRefresh + period - 1e-9) next = lastRefresh + period;
                clock.t = lastRefresh = next;
            }
            pacer.presented();
            pacer.endFrame();
        }
        s = pacer.stats();
    }
    state.counters["mean_ms"] = s.meanMs;
    state.counters["sd_ms"] = s.sdMs;
    state.counters["p99_ms"] = s.p99Ms;
    state.counters["late"] = static_cast<double>(s.hitches);
}

BENCHMARK_CAPTURE(simulated, NoVsync, false, 60, 0.001, 0.005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(simulated, Vsync60, true, 60, 0.001, 0.005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(simulated, Vsync120, true, 120, 0.001, 0.005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(simulated, Vsync144, true, 144, 0.001, 0.005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(simulated, Vsync144Slow, true, 144, 0.008, 0.010)->Unit(benchmark::kMicrosecond);

// "frame pacing (...): N frames, mean A ms, sd B ms, p99 C ms, worst D ms, E late"
// "...; handed over: sd F ms, p99 G ms, H late"
bool parse(const std::string& line, double& frames, double& mean, double& sd, double& p99, double& worst,
           double& late, double& handSd, double& handP99, double& handLate) {
    const auto at = line.find("): ");
    if (at == std::string::npos) return false;
    return std::sscanf(line.c_str() + at,
                       "): %lf frames, mean %lf ms, sd %lf ms, p99 %lf ms, worst %lf ms, %lf late; handed over: sd %lf "
                       "ms, p99 %lf ms, %lf late",
                       &frames, &mean, &sd, &p99, &worst, &late, &handSd, &handP99, &handLate) == 9;
}

void MinuteUnderXvfb(benchmark::State& state) {
    namespace fs = std::filesystem;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed (apt-get install xvfb)");
        return;
    }
    std::string tmpl = (fs::temp_directory_path() / "steel-pacing-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = tmpl;
    // Driving round and firing, so the field changes every frame.
    std::ofstream(dir / "play.txt") << "3 key down Up\n5 key up Up\n5 key down Left\n5 pointer down 1610 890 id 1\n"
                                       "9 key up Left\n9 key down Right\n14 key up Right\n14 key down Down\n"
                                       "16 key up Down\n20 key down Up\n24 key up Up\n";
    const std::string window = std::to_string(state.range(0)) + "x" + std::to_string(state.range(0) * 9 / 16);
    double frames = 0, mean = 0, sd = 0, p99 = 0, worst = 0, late = 0, handSd = 0, handP99 = 0, handLate = 0;
    for (auto _ : state) {
        const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                STEEL_BINARY + "' --prefs-dir prefs --world 1 --level 1 --window " + window +
                                " "
                                "--dt 0.0166667 --until 60 --input play.txt 2>err.txt >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("the game did not run under Xvfb (see its log)");
            break;
        }
        std::ifstream err(dir / "err.txt");
        bool found = false;
        for (std::string l; std::getline(err, l);)
            if (l.find("frame pacing") != std::string::npos) found = parse(l, frames, mean, sd, p99, worst, late, handSd, handP99, handLate);
        if (!found) state.SkipWithError("no frame pacing line in the game's log");
    }
    state.counters["frames"] = frames;
    state.counters["mean_ms"] = mean;
    state.counters["sd_ms"] = sd;
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = worst;
    state.counters["late"] = late;
    state.counters["handover_sd_ms"] = handSd;
    state.counters["handover_p99_ms"] = handP99;
    state.counters["handover_late"] = handLate;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The window's width (16:9): software OpenGL's share of a frame grows with it.
BENCHMARK(MinuteUnderXvfb)->Arg(1280)->Arg(640)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
