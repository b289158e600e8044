// A whole level from the first enemy to the last, with a scripted player that
// destroys each tank a while after it enters; the dump's counters must match
// the kills. And the real binary on a level: the enemies' dump sections.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../SceneFixture.h"
#include "engine/app/Runner.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/SpawnManager.h"
#include "game/match/LevelScope.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {
// Checks the enemies' bookkeeping over long runs, once inside the test and once through the built
// program. The first test plays level 1 frame by frame, kills each tank about three seconds after
// it is first seen, and keeps its own tally by grade to hold against the dump. The second runs the
// binary without a window and reads its dump back, one JSON object per line. Both rely on the
// dump's match counters and its list of enemies agreeing with each other.
class LevelScenario : public SceneTest {};
} // namespace

TEST_F(LevelScenario, TwentyTanksFromFirstToLastAndTheCountersAgree) {
    build("1", 1); // the real level 1 and its roster
    frames(1);
    for (GameObject* o : w->allObjects())
        if (o->name() == "Scripts") o->setActive(true);
    // Keyed by the tank's component, which stays valid because a dead tank is switched off, not
    // destroyed.
    std::map<AITrigger*, double> entered;
    int kills[5] = {};
    int expectedScore = 0;
    double t = 0;
    while (G::match().aiCount > 0 && t < 300) {
        w->runFrame(1.0 / 60);
        t += 1.0 / 60;
        for (auto& ref : LevelScope::level().enemies.tanks) {
            GameObject* o = ref.get();
            AITrigger* tr = o && o->activeInHierarchy() ? o->getComponent<AITrigger>() : nullptr;
            if (!tr || tr->dead || !tr->started()) continue;
            // emplace keeps an existing entry, so the stored time remains that of the first
            // sighting and the age grows from there.
            auto [it, fresh] = entered.emplace(tr, t);
            if (!fresh && t - it->second > 3.0) {
                o->getComponent<AIMovement>()->invul = false;
                const int before = G::match().score;
                while (!tr->dead) tr->TriggerCode();
                // Grades run from 1 to 4 and index the tally directly; a grade 3 tank adds one to
                // kills[3] and 300 points to the score.
                ++kills[tr->tankLevel];
                expectedScore += 100 * tr->tankLevel;
                EXPECT_EQ(G::match().score - before, 100 * tr->tankLevel);
            }
        }
        ASSERT_LE(G::match().AIAlive, 4);
    }
    ASSERT_EQ(G::match().aiCount, 0) << "the level ran out of time at " << t << " s";
    seconds(6); // the last dead tank is switched off
    const auto line = Dump::line(*w, t);
    const auto& m = line["match"];
    EXPECT_EQ(m["AIalreadySpawned"], 20);
    EXPECT_EQ(m["aiCount"], 0);
    EXPECT_EQ(m["AIAlive"], 0);
    EXPECT_EQ(m["FirstAIDead"], kills[1]);
    EXPECT_EQ(m["SecondAIDead"], kills[2]);
    EXPECT_EQ(m["ThirdAIDead"], kills[3]);
    EXPECT_EQ(m["FourthAIDead"], kills[4]);
    EXPECT_EQ(m["score"], expectedScore);
    EXPECT_EQ(kills[1] + kills[2] + kills[3] + kills[4], 20);
    EXPECT_EQ(line["spawner"]["iconsLeft"], 0);
    EXPECT_TRUE(line["enemies"].empty());
    for (int32_t c : LevelScope::level().field.map.cells) EXPECT_TRUE(c != 3 && c != 11) << "no enemy marks are left";
}

TEST(LevelScenarioBinary, EnemiesComeInAndStayOnTheField) {
    const std::string dir = ::testing::TempDir() + "/enemies_run";
    // SDL's dummy drivers let the run do without a screen or sound device, and its own preferences
    // folder keeps it apart from the player's settings.
    std::string cmd = "mkdir -p " + dir + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + STEEL_BINARY +
                      " --headless --world 1 --level 3 --until 20 --dump-every 1 --dump " + dir +
                      "/d.jsonl --prefs-dir " + dir + "/prefs > " + dir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/d.jsonl");
    std::string l;
    int lines = 0, mostOnField = 0, spawnedAtEnd = 0;
    while (std::getline(in, l)) {
        const auto j = nlohmann::json::parse(l);
        ++lines;
        const auto& e = j["enemies"];
        mostOnField = std::max(mostOnField, static_cast<int>(e.size()));
        for (const auto& t : e) {
            // A tank reaches one column right of its anchor and one row below it, so on 26 cells
            // the anchor stays within columns 0 to 24 and rows 1 to 25.
            EXPECT_GE(t["anchorX"].get<int>(), 0);
            EXPECT_LE(t["anchorX"].get<int>(), 24);
            EXPECT_GE(t["anchorY"].get<int>(), 1);
            EXPECT_LE(t["anchorY"].get<int>(), 25);
            EXPECT_GE(t["grade"].get<int>(), 1);
            EXPECT_LE(t["grade"].get<int>(), 4);
        }
        // A killed tank leaves the alive count at once but stays listed until it is switched off:
        // three listed with one dead must match a count of 2.
        EXPECT_EQ(j["match"]["AIAlive"].get<int>(), static_cast<int>(e.size()) - [&] {
            int dead = 0;
            for (const auto& t : e) dead += t["dead"].get<bool>() ? 1 : 0;
            return dead;
        }());
        spawnedAtEnd = j["match"]["AIalreadySpawned"];
    }
    // One line a second from 0 to 20 with both ends included makes 21.
    EXPECT_EQ(lines, 21);
    EXPECT_GE(spawnedAtEnd, 3) << "tanks came in";
    EXPECT_LE(mostOnField, 4);
}
