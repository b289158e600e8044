// What the engine itself costs per frame, before any game code does work:
// the behaviour passes over a crowded scene, the sequence scheduler with many
// sequences waiting a frame, and the time from exec to exit of a short
// headless run. Each group has a baseline in the same run, so quote ratios:
// the machine is shared and noisy.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"

extern char** environ;

namespace {

using engine::Behaviour;
using engine::Sequence;
using engine::World;

constexpr double kFrame = 1.0 / 60.0;

struct Idle : Behaviour {
    void update() override {}
};

struct Spinner : Behaviour {
    Sequence spin() {
        for (;;) co_await engine::nextFrame();
    }
};

// N objects, one behaviour each, every callback empty: the price of walking
// the passes (start queue, fixedUpdate, update, lateUpdate) per frame.
void BM_Frame_IdleBehaviours(benchmark::State& state) {
    World w;
    for (int64_t i = 0; i < state.range(0); ++i) w.createObject("o")->addComponent<Idle>();
    w.runFrame(kFrame); // starts run once, outside the measurement
    for (auto _ : state) w.runFrame(kFrame);
    state.counters["objects"] = static_cast<double>(state.range(0));
}

// N sequences on one behaviour, each resumed every frame and waiting again.
void BM_Frame_SequencesWaitingAFrame(benchmark::State& state) {
    World w;
    auto* s = w.createObject("spinner")->addComponent<Spinner>();
    for (int64_t i = 0; i < state.range(0); ++i) s->startSequence(s->spin());
    w.runFrame(kFrame);
    for (auto _ : state) w.runFrame(kFrame);
    if (w.sequenceCount() != static_cast<size_t>(state.range(0))) state.SkipWithError("sequences ended");
    state.counters["sequences"] = static_cast<double>(state.range(0));
}

// Spawns a program with no display and waits for it; false if it did not
// exit with status 0.
bool spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("SDL_", 0) != 0)
            env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Start { TrueBaseline, Version, OneFrame };

// From exec to exit. The baseline is the cost of spawning any program here;
// --version adds loading our binary and its libraries; one frame adds SDL,
// assets, the preference store and the demo scene.
void BM_ColdStart(benchmark::State& state, Start what) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "steel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::vector<std::string> args;
    switch (what) {
    case Start::TrueBaseline: args = {"/bin/true"}; break;
    case Start::Version: args = {STEEL_BINARY, "--version"}; break;
    case Start::OneFrame:
        args = {STEEL_BINARY, "--headless", "--prefs-dir", tmpl, "--scene", "demo", "--until", "0.0167"};
        break;
    }
    for (auto _ : state)
        if (!spawnAndWait(args)) {
            state.SkipWithError("the program failed");
            break;
        }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

} // namespace

BENCHMARK(BM_Frame_IdleBehaviours)->Arg(0)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_SequencesWaitingAFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ColdStart, true_baseline, Start::TrueBaseline)
    ->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStart, version, Start::Version)
    ->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStart, one_frame_demo, Start::OneFrame)
    ->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
