// Cold start: the game binary from exec to its first presented frame. The
// binary opens its 1920x1080 window, runs one frame and quits (--until one
// frame's clock: the loop stops once the clock reaches it), so the time is
// start-up, the first frame drawn and presented, and the exit after it (the
// settings written, SDL shut down): an upper bound of the start.
//
// The window is whatever SDL_VIDEODRIVER gives (a real one under
// `xvfb-run -a`; the dummy driver's framebuffer otherwise, drawn by SDL's
// software renderer). Each run has a fresh settings folder, as a first start
// after installing does. Timed: wall clock from spawn to exit (manual time);
// the "cpu_ms" counter is the child's own processor time, which a busy
// machine moves less.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void coldStart(benchmark::State& state, std::vector<std::string> extra) {
    const fs::path dir = fs::temp_directory_path() / ("startup_" + std::to_string(getpid()));
    double cpuMs = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::string> args = {STEEL_BINARY, "--window", "1920x1080", "--until", "0.001",
                                         "--ads",      "fill",     "--prefs-dir", dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("could not start the game binary");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto t1 = std::chrono::steady_clock::now();
        posix_spawn_file_actions_destroy(&quiet);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game binary failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        cpuMs += (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    }
    fs::remove_all(dir);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// What a player sees first: the splash scene.
void BM_ColdStartToFirstPresent(benchmark::State& state) { coldStart(state, {}); }
// Straight into the level with the most colliders (--world 4 --level 32).
void BM_ColdStartToFirstPresentDensestLevel(benchmark::State& state) {
    coldStart(state, {"--world", "4", "--level", "32"});
}

} // namespace

BENCHMARK(BM_ColdStartToFirstPresent)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToFirstPresentDensestLevel)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
