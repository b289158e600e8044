// Enemy tanks at play: a whole level simulated headless, and one game frame
// with four tanks hunting on the densest level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/bonuses/BaseManager.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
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
std::unique_ptr<World> openLevel(const char* world, int level) {
    G::resetToProcessStart();
    clearLists();
    G::currWorld = world;
    G::currLevel = level;
    G::LevelSelected = true;
    Random::seed(7);
    auto w = std::make_unique<World>();
    registerContent(*w);
    w->loadSceneNow(2);
    w->runFrame(1.0 / 60);
    for (GameObject* o : w->allObjects())
        if (o->name() == "Scripts") o->setActive(true);
    return w;
}

// The scripted player: every enemy falls two seconds after it has entered.
void snipe(double now, std::map<AITrigger*, double>& seen) {
    for (auto& ref : SpawnManager::tanks) {
        GameObject* o = ref.get();
        AITrigger* t = o && o->activeInHierarchy() ? o->getComponent<AITrigger>() : nullptr;
        if (!t || t->dead || !t->started()) continue;
        auto [it, fresh] = seen.emplace(t, now);
        if (!fresh && now - it->second > 2.0) {
            if (auto* m = t->gameObject()->getComponent<AIMovement>()) m->invul = false;
            while (!t->dead) t->TriggerCode();
        }
    }
}

} // namespace

// Simulated seconds per real second for a whole level, no drawing.
static void BM_WholeLevelHeadless(benchmark::State& state) {
    setUp();
    double simulated = 0, real = 0;
    for (auto _ : state) {
        auto w = openLevel("1", 1);
        std::map<AITrigger*, double> seen;
        const auto t0 = std::chrono::steady_clock::now();
        double t = 0;
        while (G::aiCount > 0 && t < 240) {
            w->runFrame(1.0 / 60);
            t += 1.0 / 60;
            snipe(t, seen);
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += t;
        benchmark::DoNotOptimize(G::aiCount);
        state.counters["killed"] = 20 - G::aiCount;
    }
    state.counters["x_real_time"] = simulated / real;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame (logic and physics) with four tanks hunting the player on the
// densest level.
static void BM_FrameFourHunters(benchmark::State& state) {
    setUp();
    auto w = openLevel("3", 35);
    double t = 0;
    // Let four tanks in, then send them all hunting.
    while (G::AIAlive < 4 && t < 60) {
        w->runFrame(1.0 / 60);
        t += 1.0 / 60;
    }
    for (AIMovement* m : w->findObjectsOfType<AIMovement>()) {
        m->AIState = AIMovement::targetPlayer;
        m->changeState = 20;
    }
    for (int i = 0; i < 600; ++i) w->runFrame(1.0 / 60); // well into the hunt
    for (auto _ : state) w->runFrame(1.0 / 60);
    state.counters["alive"] = G::AIAlive;
}
BENCHMARK(BM_FrameFourHunters)->Unit(benchmark::kMicrosecond);
