// The computer player's cost: one decision (reading the field and deciding)
// per frame on the densest level, and a whole frame of the game with and
// without it, so the share it adds to a headless run can be read off.
#include <benchmark/benchmark.h>

#include <chrono>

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

std::unique_ptr<World> openDensest() {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
    G::resetToProcessStart();
    LevelScope::resetProcess();
    // World 3, level 35: the most wall parts of any level.
    G::match().at.currWorld = game::WorldNo::shipped(3).value();
    G::match().at.currLevel = 35;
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

// A fixed stretch of play: the same frames on every run, so two builds'
// instruction counts compare exactly (a timed run would play a different
// number of frames into a different fight).
constexpr int kFrames = 1800;

} // namespace

// One decision: the field read into a view, the plan, the answer fed to the input.
// Timed and counted: Autopilot::frame alone. Not timed: the game's frame after
// it, and a level built anew after a lost game.
static void BM_AutoplayDecision(benchmark::State& state) {
    auto w = openDensest();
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
        if (G::match().gameOverState || w->sceneIndex() != 2) {
            w = openDensest();
            Autopilot::engage(static_cast<AutoplaySkill>(state.range(0)), 7);
            playInto(*w, 12);
        }
    }
    Autopilot::engage(AutoplaySkill::Off, 0);
}
BENCHMARK(BM_AutoplayDecision)->Arg(1)->Arg(2)->Arg(3)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole frame of play on the densest level, with the computer player
// (argument 1..3: easy, middle, hard) and without it (0): the ratio is what it adds.
// Timed and counted: the decision and the frame. Not timed: a level built
// anew after a lost game.
static void BM_FrameWithAutoplay(benchmark::State& state) {
    auto w = openDensest();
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
        if (G::match().gameOverState || w->sceneIndex() != 2) {
            state.PauseTiming();
            w = openDensest();
            Autopilot::engage(skill, 7);
            playInto(*w, 12);
            state.ResumeTiming();
        }
    }
    state.counters["alive"] = G::match().AIAlive;
    state.counters["scene"] = w->sceneIndex();
    Autopilot::engage(AutoplaySkill::Off, 0);
}
BENCHMARK(BM_FrameWithAutoplay)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
