// The computer player's cost: one decision (reading the field and deciding)
// per frame on each of the densest levels (bench/DensestLevels.h), and a
// whole frame of the game with and without it, so the share it adds to a
// headless run can be read off.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/DensestLevels.h"
#include "bench/Instructions.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/autoplay/Autopilot.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using namespace game;
using G = GameLevelProgress;

namespace {

std::unique_ptr<World> openDensest(int world, int level) {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    G::resetToProcessStart();
    LevelScope::resetProcess();
    G::match().at.currWorld = game::WorldNo::shipped(world).value();
    G::match().at.currLevel = level;
    G::match().LevelSelected = true;
    G::match().newGameWithoutMenu = true;
    Random::seed(7);
    Input::clearAll();
    auto w = std::make_unique<World>();
    registerContent(*w);
    w->loadSceneNow(2);
    w->runFrame(1.0 / 60);
    // The gameplay running, as the start screen leaves it.
    for (GameObject* o : w->allObjects())
        if (o->name() == "Scripts") o->setActive(true);
    return w;
}

// Into the fight: enemies on the field.
void playInto(World& w, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        Input::beginFrame();
        Autopilot::frame(w);
        w.runFrame(1.0 / 60);
    }
}

// Every skill (or none, 0) on every one of the densest levels.
void skillsOnDensest(benchmark::internal::Benchmark* b, int firstSkill) {
    for (const bench::DenseLevel& l : bench::kDensestLevels)
        for (int skill = firstSkill; skill <= 3; ++skill) b->Args({skill, l.world, l.level});
    b->ArgNames({"skill", "world", "level"});
}

// A fixed stretch of play: the same frames on every run, so two builds'
// instruction counts compare exactly (a timed run would play a different
// number of frames into a different fight).
constexpr int kFrames = 1800;

} // namespace

// One decision: the field read into a view, the plan, the answer fed to the input.
// Timed and counted: Autopilot::frame alone. Not timed: the game's frame after
// it, and a level built anew after a lost game.
static void BM_AutoplayDecision(benchmark::State& state) {
    auto w = openDensest(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    Autopilot::engage(static_cast<AutoplaySkill>(state.range(0)), 7);
    playInto(*w, 12);
    for (auto _ : state) {
        Input::beginFrame();
        const auto t0 = std::chrono::steady_clock::now();
        {
            bench::CountedRegion counted;
            Autopilot::frame(*w);
        }
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        w->runFrame(1.0 / 60);
        // A lost game leaves nothing to decide: start the level again.
        if (G::match().gameOverState() || w->sceneIndex() != 2) {
            w = openDensest(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
            Autopilot::engage(static_cast<AutoplaySkill>(state.range(0)), 7);
            playInto(*w, 12);
        }
    }
    Autopilot::engage(AutoplaySkill::Off, 0);
}
BENCHMARK(BM_AutoplayDecision)
    ->Apply([](benchmark::internal::Benchmark* b) { skillsOnDensest(b, 1); })
    ->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole frame of play on each of the densest levels, with the computer player
// (argument 1..3: easy, middle, hard) and without it (0): the ratio is what it adds.
// Timed and counted: the decision and the frame. Not timed: a level built
// anew after a lost game.
static void BM_FrameWithAutoplay(benchmark::State& state) {
    auto w = openDensest(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const auto skill = static_cast<AutoplaySkill>(state.range(0));
    Autopilot::engage(skill, 7);
    playInto(*w, 12);
    for (auto _ : state) {
        {
            bench::CountedRegion counted;
            Input::beginFrame();
            Autopilot::frame(*w);
            w->runFrame(1.0 / 60);
        }
        if (G::match().gameOverState() || w->sceneIndex() != 2) {
            state.PauseTiming();
            w = openDensest(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
            Autopilot::engage(skill, 7);
            playInto(*w, 12);
            state.ResumeTiming();
        }
    }
    state.counters["alive"] = G::match().AIAlive;
    state.counters["scene"] = w->sceneIndex();
    Autopilot::engage(AutoplaySkill::Off, 0);
}
BENCHMARK(BM_FrameWithAutoplay)
    ->Apply([](benchmark::internal::Benchmark* b) { skillsOnDensest(b, 0); })
    ->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
