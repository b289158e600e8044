// Cold start: the game binary from exec to its first presented frame. The
// binary opens its 1920x1080 window and runs one frame (--until less than a
// frame's clock: the loop stops once the clock reaches it); its log line
// "first frame presented" (headless: "first frame done") comes the moment
// that frame has been handed to the screen, and is what is timed: the exit
// after it (the settings written, SDL shut down) is not a player's wait.
//
// The window is whatever SDL_VIDEODRIVER gives: a real X window when the
// benchmark runs under `xvfb-run -a` with SDL_VIDEODRIVER unset, the dummy
// driver's framebuffer (drawn by SDL's software renderer) with
// SDL_VIDEODRIVER=dummy. The headless variants start without a window.
// Each run has a fresh settings folder, as a first start after installing.
// Timed: wall clock from spawn to the line (manual time). Counters:
//   cpu_ms       the child's processor time up to the line (its own count,
//                which a busy machine moves less than the wall clock)
//   exit_ms      wall clock from spawn to the child's exit
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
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

// Reads the child's log until the first frame's line; false at the end of
// the log without one. `cpuMs` gets the processor time the line gives.
bool waitForFirstFrame(int fd, double& cpuMs) {
    std::string buf;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
        for (const char* what : {"first frame presented: ", "first frame done: "}) {
            const size_t at = buf.find(what);
            if (at == std::string::npos) continue;
            const size_t end = buf.find('\n', at);
            if (end == std::string::npos) break; // the rest of the line is still coming
            cpuMs = std::atof(buf.c_str() + at + std::string(what).size());
            return true;
        }
    }
}

void coldStart(benchmark::State& state, std::vector<std::string> extra) {
    const fs::path dir = fs::temp_directory_path() / ("startup_" + std::to_string(getpid()));
    double cpuMs = 0, exitMs = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::string> args = {STEEL_BINARY, "--window", "1920x1080", "--until", "0.001",
                                         "--ads",      "fill",     "--prefs-dir", dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int log[2];
        if (pipe(log) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&io, log[1], 2);
        posix_spawn_file_actions_addclose(&io, log[0]);
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&io);
        close(log[1]);
        if (spawned != 0) {
            close(log[0]);
            state.SkipWithError("could not start the game binary");
            break;
        }
        double cpu = 0;
        const bool seen = waitForFirstFrame(log[0], cpu);
        const auto t1 = std::chrono::steady_clock::now();
        // The rest of the log, so the child never waits on a full pipe.
        char sink[4096];
        while (read(log[0], sink, sizeof sink) > 0) {}
        close(log[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto t2 = std::chrono::steady_clock::now();
        if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(seen ? "the game binary failed" : "the game binary logged no first frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        cpuMs += cpu;
        exitMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
    }
    fs::remove_all(dir);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["exit_ms"] = benchmark::Counter(exitMs, benchmark::Counter::kAvgIterations);
}

// What a player sees first: the splash scene.
void BM_ColdStartToFirstPresent(benchmark::State& state) { coldStart(state, {}); }
// Straight into the level with the most colliders (--world 4 --level 32).
void BM_ColdStartToFirstPresentDensestLevel(benchmark::State& state) {
    coldStart(state, {"--world", "4", "--level", "32"});
}
// The same without a window: the runner, the tests and the soak runs.
void BM_ColdStartToFirstFrameHeadless(benchmark::State& state) { coldStart(state, {"--headless"}); }
void BM_ColdStartToFirstFrameHeadlessDensestLevel(benchmark::State& state) {
    coldStart(state, {"--headless", "--world", "4", "--level", "32"});
}

} // namespace

BENCHMARK(BM_ColdStartToFirstPresent)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToFirstPresentDensestLevel)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToFirstFrameHeadless)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartToFirstFrameHeadlessDensestLevel)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
