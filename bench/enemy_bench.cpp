// Enemy tanks at play: a whole level simulated headless, one game frame with
// four tanks hunting on the densest levels, and the frame that brings a
// level's twenty tanks into being.
#include <benchmark/benchmark.h>

#include "bench/DensestLevels.h"
#include "bench/Instructions.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/autoplay/Autopilot.h"
#include "game/bonuses/BaseManager.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerController.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using namespace game;
using G = GameLevelProgress;

namespace {

void setUp() {
    std::string err;
    sdl::initCore(err);
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    Log::setQuiet(true);
}

void clearLists() { LevelScope::resetProcess(); }

// Opens a level with the gameplay running (as the start screen leaves it).
std::unique_ptr<World> openLevel(const char* world, int level, uint64_t seed = 7) {
    G::resetToProcessStart();
    clearLists();
    G::match().at.currWorld = game::WorldNo::fromText(world).value();
    G::match().at.currLevel = level;
    G::match().LevelSelected = true;
    Random::seed(seed);
    auto w = std::make_unique<World>();
    registerContent(*w);
    w->loadSceneNow(2);
    w->runFrame(1.0 / 60);
    for (GameObject* o : w->allObjects())
        if (o->name() == "Scripts") o->setActive(true);
    return w;
}

} // namespace

// A whole level played through to its tally, by the game's own rules,
// headless and with no drawing: the computer player at the middle skill (as
// `--autoplay middle` drives it: a decision before each frame, fed to the
// input as a stick and the fire key) plays from the level's first frame until
// the last enemy falls, then the tally counts and hands over to the next
// level; the run ends when the match has moved on to it. Nobody is killed by
// a direct call. A level lost, or not through in 600 simulated seconds, stops
// the benchmark with an error: a figure of a level not played through says
// nothing about one that is. The seed (the game's and the player's) is fixed
// and chosen so every level listed is won with it.
// Timed: every frame of the level and its tally and the player's decisions.
// Not timed: building the level. "seconds" is the game clock of the run,
// "play_seconds" the part before the tally.
// Levels: the first, the one with the most filled cells (world 3 level 35)
// and the last (world 5 level 35).
static void BM_WholeLevelHeadless(benchmark::State& state) {
    setUp();
    const std::string world = std::to_string(state.range(0));
    const int level = static_cast<int>(state.range(1));
    const auto seed = static_cast<uint64_t>(state.range(2));
    double simulated = 0, real = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openLevel(world.c_str(), level, seed);
        Autopilot::engage(AutoplaySkill::Middle, seed);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        double t = 0, play = -1;
        {
            bench::CountedRegion counted;
            while (G::match().at.currLevel == level && !G::match().over() && t < 600) {
                Autopilot::frame(*w);
                w->runFrame(1.0 / 60);
                t += 1.0 / 60;
                if (play < 0 && G::match().aiCount == 0) play = t;
            }
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += t;
        const bool through = G::match().at.currLevel != level && play >= 0;
        state.PauseTiming();
        Autopilot::engage(AutoplaySkill::Off, 0);
        w.reset();
        state.ResumeTiming();
        if (!through) {
            state.SkipWithError(G::match().over() ? "the level was lost: choose another seed"
                                                  : "the level was not through in 600 s");
            return;
        }
        state.counters["seconds"] = t;
        state.counters["play_seconds"] = play;
    }
    state.counters["x_real_time"] = simulated / real;
}
BENCHMARK(BM_WholeLevelHeadless)
    ->ArgNames({"world", "level", "seed"})
    ->Args({1, 1, 1})
    ->Args({3, 35, 1})
    ->Args({5, 35, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same levels played by the computer player at its hardest (--autoplay
// hard, as the runner drives it: a decision before each frame, fed to the
// input as a stick and the fire key), until the level is won or lost or 240
// simulated seconds pass: enemies fall to its shots, by the game's rules.
// Timed: the frames and the computer player's decisions. Not timed: building
// the level.
static void BM_WholeLevelAutoplay(benchmark::State& state) {
    setUp();
    const std::string world = std::to_string(state.range(0));
    const int level = static_cast<int>(state.range(1));
    double simulated = 0, real = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openLevel(world.c_str(), level);
        Autopilot::engage(AutoplaySkill::Hard, 7);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        double t = 0;
        {
            bench::CountedRegion counted;
            while (!G::match().gameOverState() && t < 240) {
                Autopilot::frame(*w);
                w->runFrame(1.0 / 60);
                t += 1.0 / 60;
            }
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += t;
        state.counters["seconds"] = t;
        state.counters["enemies_left"] = G::match().aiCount;
        state.PauseTiming();
        Autopilot::engage(AutoplaySkill::Off, 0);
        w.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = simulated / real;
}
BENCHMARK(BM_WholeLevelAutoplay)
    ->ArgNames({"world", "level"})
    ->Args({1, 1})
    ->Args({3, 35})
    ->Args({5, 35})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One frame (logic and physics, headless) with four tanks hunting the player
// on each of the densest levels (bench/DensestLevels.h). Not timed: building
// the level, the tanks' arrival and 45 s of hunt before the measurement. The
// player stands still under the shield flag that the helmet bonus and the
// respawn shield set (`invul`, set again before every frame, since the
// respawn shield clears it when it runs out), and the base stands behind the
// steel ring of the base-defence bonus: nobody dies, the level never ends and
// no tank spawns inside the timed loop.
// Hunting: a tank whose state is to hunt the player (it plans toward the
// player, or roams a step when stuck, as the hunt does). Each tank's own
// timer turns it to the base once, 12 to 40 s after it came in, so the set-up
// sends the tanks hunting again every frame until every such timer has run
// out (45 s), and then every timed frame starts and ends with all four
// hunting. A frame that ends otherwise, with fewer than four tanks, a life
// lost or the game over stops the benchmark with an error.
static void BM_FrameFourHunters(benchmark::State& state) {
    setUp();
    const std::string world = std::to_string(state.range(0));
    auto w = openLevel(world.c_str(), static_cast<int>(state.range(1)));
    auto* player = w->findObjectOfType<PlayerController>();
    auto* base = w->findObjectOfType<BaseManager>();
    if (!player || !base) {
        state.SkipWithError("no player or no base ring in the level");
        return;
    }
    base->ToggleBaseFortifications(true);
    auto frame = [&] {
        player->invul = true;
        w->runFrame(1.0 / 60);
    };
    auto hunters = [&] {
        int n = 0;
        for (AIMovement* m : w->findObjectsOfType<AIMovement>()) n += m->AIState == AIMovement::targetPlayer;
        return n;
    };
    double t = 0;
    // Let four tanks in, then send them all hunting, again every frame until
    // their timers toward the base have all run out.
    while (G::match().AIAlive < 4 && t < 60) {
        frame();
        t += 1.0 / 60;
    }
    for (int i = 0; i < 45 * 60; ++i) {
        for (AIMovement* m : w->findObjectsOfType<AIMovement>()) m->AIState = AIMovement::targetPlayer;
        frame();
    }
    const int32_t lives = G::match().livesShown();
    // The four, held for the loop's check: a search of the world each frame
    // would be timed with it. The tank count is checked first, so a tank
    // gone is seen before its pointer is read.
    const std::vector<AIMovement*> four = w->findObjectsOfType<AIMovement>();
    auto allHunting = [&] {
        return four.size() == 4 && std::all_of(four.begin(), four.end(), [](const AIMovement* m) {
                   return m->AIState == AIMovement::targetPlayer;
               });
    };
    int64_t frames = 0;
    {
        bench::CountedRegion counted;
        for (auto _ : state) {
            frame();
            ++frames;
            if (G::match().AIAlive != 4 || !allHunting() || G::match().gameOverState() ||
                G::match().livesShown() != lives) {
                const std::string why = "the hunt changed inside the measurement, frame " + std::to_string(frames) +
                                        ": tanks " + std::to_string(G::match().AIAlive) + ", hunting " +
                                        std::to_string(hunters()) + ", lives " + std::to_string(G::match().livesShown()) +
                                        (G::match().gameOverState() ? ", game over" : "");
                state.SkipWithError(why.c_str());
                break;
            }
        }
    }
    state.counters["hunting"] = hunters();
    state.counters["frames"] = static_cast<double>(frames);
}
// A fixed count of frames (50 s of play), so every run, and every instruction
// count, measures the same frames.
BENCHMARK(BM_FrameFourHunters)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const bench::DenseLevel& l : bench::kDensestLevels) b->Args({l.world, l.level});
    })
    ->ArgNames({"world", "level"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The dearest frame after a game over: the level is played by the game's
// rules (the player idle) until the game is over, then every frame of the
// next 8 simulated seconds is timed on its own (the clearing of the field
// behind the curtain, the score screen, the way back to the menu). Timed:
// the costliest of those frames over all iterations ("worst_us"; "at_s"
// says how long after the game over it came). Not timed: the play before the
// game over.
static void BM_GameOverWorstFrame(benchmark::State& state) {
    setUp();
    double worst = 0, at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openLevel("3", 35);
        double t = 0;
        while (!G::match().gameOverState() && t < 240) {
            w->runFrame(1.0 / 60);
            t += 1.0 / 60;
        }
        if (!G::match().gameOverState()) {
            state.SkipWithError("the game did not end");
            break;
        }
        for (int i = 0; i < 8 * 60; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            {
                bench::CountedRegion counted; // bench/instructions.sh: all the frames after the game over
                w->runFrame(1.0 / 60);
            }
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (us > worst) {
                worst = us;
                at = (i + 1) / 60.0;
            }
        }
        w.reset();
        state.ResumeTiming();
    }
    state.counters["worst_us"] = worst;
    state.counters["at_s"] = at;
}
BENCHMARK(BM_GameOverWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The one frame after a game over in which the field is cleared (the frame
// BM_GameOverWorstFrame finds the worst), alone, so its instructions are
// counted exactly, on world 3 level 35 (the level of its earlier figures) and
// on each of the densest levels (bench/DensestLevels.h), where the field to
// clear is largest. The player stands idle until the game is over (on 1-35
// that takes over four minutes, hence the long limit). Timed: that frame.
// Not timed: building the level, playing it to the game over and the frames
// up to the clear, redone every iteration.
static void BM_GameOverClearFrame(benchmark::State& state) {
    setUp();
    const std::string world = std::to_string(state.range(0));
    const int level = static_cast<int>(state.range(1));
    auto toGameOver = [&] {
        auto w = openLevel(world.c_str(), level);
        for (double t = 0; !G::match().gameOverState() && t < 1200; t += 1.0 / 60) w->runFrame(1.0 / 60);
        return w;
    };
    // The clearing frame, found once a level as the one that frees the most
    // objects: the run is the same every time.
    static std::map<std::pair<int64_t, int64_t>, int> found;
    const auto key = std::make_pair(state.range(0), state.range(1));
    if (!found.count(key)) {
        auto w = toGameOver();
        size_t before = w->allObjects().size(), most = 0;
        int at = -1;
        for (int i = 0; i < 8 * 60 && G::match().gameOverState(); ++i) {
            w->runFrame(1.0 / 60);
            const size_t now = w->allObjects().size();
            if (now < before && before - now > most) {
                most = before - now;
                at = i;
            }
            before = now;
        }
        found[key] = at;
    }
    const int framesBefore = found[key];
    if (framesBefore < 0) {
        state.SkipWithError("the game did not end, or its field was never cleared");
        return;
    }
    size_t freed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = toGameOver();
        for (int i = 0; i < framesBefore; ++i) w->runFrame(1.0 / 60);
        const size_t before = w->allObjects().size();
        state.ResumeTiming();
        {
            bench::CountedRegion counted;
            w->runFrame(1.0 / 60);
        }
        state.PauseTiming();
        freed = before - w->allObjects().size();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["objects_freed"] = static_cast<double>(freed);
}
BENCHMARK(BM_GameOverClearFrame)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Args({3, 35});
        for (const bench::DenseLevel& l : bench::kDensestLevels) b->Args({l.world, l.level});
    })
    ->ArgNames({"world", "level"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10);

// The frame a second into the level in which the spawner builds the level's
// twenty tanks (inactive until their turn), against the frame just before it
// on the same level. Timed: that one frame. Not timed: building the level
// and the frames up to it, redone for every iteration, and tearing it down.
static void BM_SpawnFrame(benchmark::State& state) {
    const bool spawnFrame = state.range(0) == 1;
    setUp();
    // The spawn frame's number, found once: the run is the same every time.
    static const int framesBefore = [] {
        auto w = openLevel("3", 35);
        int n = 0;
        while (LevelScope::level().enemies.tanks.empty() && n < 600) {
            w->runFrame(1.0 / 60);
            ++n;
        }
        return n - 1;
    }();
    const int untimed = spawnFrame ? framesBefore : framesBefore - 1;
    size_t tanks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openLevel("3", 35);
        for (int i = 0; i < untimed; ++i) w->runFrame(1.0 / 60);
        const bool before = LevelScope::level().enemies.tanks.empty();
        state.ResumeTiming();
        {
            bench::CountedRegion counted;
            w->runFrame(1.0 / 60);
        }
        state.PauseTiming();
        if (!before || LevelScope::level().enemies.tanks.empty() != !spawnFrame) {
            state.SkipWithError("the tanks did not come on the frame found first");
            break;
        }
        tanks = LevelScope::level().enemies.tanks.size();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["tanks"] = static_cast<double>(tanks);
}
BENCHMARK(BM_SpawnFrame)->ArgName("spawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(40);
