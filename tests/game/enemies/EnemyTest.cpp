// Enemy tanks in the game scene: the spawner's order and pace, hits and
// deaths by grade, the carriers, the grid marks, the time stop and the hunt's
// stall counter.
#include <algorithm>
#include <cmath>
#include <set>

#include "../SceneFixture.h"
#include "../StandInBullet.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/BonusesSpawn.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/LevelData.h"
#include "game/enemies/SpawnManager.h"
#include "game/match/LevelScope.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {

// Runs enemy tanks inside a scene stepped frame by frame and compares the match counters, the grid
// and the tanks' own components with fixed expectations. A test sets a level, builds the world and
// runs one frame; then it either starts the real spawner through begin() or places single tanks
// with tankAt(), which the spawner's counts know nothing of. Results are read from the shared
// state behind G::match() and LevelScope::level(), so tests that loop over cases tear down the
// world, the lists and that state after each case. The roster and cell-sweep tests need no scene
// and call their functions directly.
class Enemies : public SceneTest {
protected:
    // The level begins: the gameplay root shows (as the start screen does).
    void begin() {
        GameObject* scripts = findAny("Scripts");
        // A fatal assertion in a helper leaves just this helper, so the calling test still runs on
        // after a failure here.
        ASSERT_NE(scripts, nullptr);
        scripts->setActive(true);
    }
    // Gives null once the spawner has switched itself off, which the game over test uses as its
    // sign.
    SpawnManager* spawner() { return w->findObjectOfType<SpawnManager>(); }
    // A tank placed by hand at an anchor, started and past its first second.
    GameObject* tankAt(int grade, int x, int y) {
        // A cell is 32 units wide, so anchor (6, 12) becomes position (192, 384).
        GameObject* t = w->instantiate(enemyTemplateName(grade), {x * 32.f, y * 32.f, 0}, 0);
        return t;
    }
    // Living tanks never overlap, and every 3 or 11 in the grid belongs to a
    // living tank: at the anchor it keeps marks for, or at the one it stands on.
    void expectMarksConsistent(const char* when) {
        std::vector<GameObject*> alive;
        std::set<std::pair<int, int>> cells, anchors;
        for (AIMovement* m : w->findObjectsOfType<AIMovement>()) {
            auto* tr = m->gameObject()->getComponent<AITrigger>();
            // Dead tanks must have given up their marks, and a tank that has not started has none
            // to answer for, so neither may excuse a mark found in the grid.
            if (tr->dead || !tr->started()) continue;
            alive.push_back(m->gameObject());
            // During a step the stored anchor and the cell under the tank can differ, so both are
            // accepted as places for its marks.
            const int ax[2] = {tr->thisX, cellOf(m->gameObject()->position().x)};
            const int ay[2] = {tr->thisY, cellOf(m->gameObject()->position().y)};
            for (int k = 0; k < 2; ++k) {
                anchors.insert({ay[k], ax[k]});
                // The anchor is the top left cell of a two by two footprint and rows count
                // upwards: anchor row 14, column 6 covers rows 14 and 13, columns 6 and 7.
                for (auto [dr, dc] : {std::pair{0, 0}, {0, 1}, {-1, 0}, {-1, 1}}) cells.insert({ay[k] + dr, ax[k] + dc});
            }
        }
        for (size_t i = 0; i < alive.size(); ++i)
            for (size_t j = i + 1; j < alive.size(); ++j) {
                const Vec3 a = alive[i]->position(), b = alive[j]->position();
                // Two tanks 64 units wide overlap when they are closer than that on both axes at
                // once. The small slack lets tanks standing edge to edge pass despite rounding.
                EXPECT_FALSE(std::abs(a.x - b.x) < 64 - 1e-3f && std::abs(a.y - b.y) < 64 - 1e-3f)
                    << when << ": tanks overlap at (" << a.x << "," << a.y << ") and (" << b.x << "," << b.y << ")";
            }
        for (int r = 0; r < LevelScope::level().field.map.rows; ++r)
            for (int c = 0; c < LevelScope::level().field.map.cols; ++c) {
                const int v = LevelScope::level().field.map(r, c);
                if (v == 3) {
                    EXPECT_TRUE(anchors.count({r, c})) << when << ": stray 3 at " << r << "," << c;
                }
                if (v == 11) {
                    EXPECT_TRUE(cells.count({r, c})) << when << ": stray 11 at " << r << "," << c;
                }
            }
    }
};

} // namespace

// Checks the whole line-up before any tank enters, then pushes the roster through by calling the
// spawner directly instead of waiting for its pace.
TEST_F(Enemies, TanksEnterAtSpawnPointsOneTwoZeroAndCarriersAreMarked) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    begin();
    seconds(1.1);
    ASSERT_EQ(LevelScope::level().enemies.tanks.size(), 20u);
    ASSERT_EQ(LevelScope::level().field.spawnObjects.size(), 3u);
    for (size_t k = 0; k < 20; ++k) {
        // Tank 0 belongs to point 1, tank 1 to point 2, tank 2 to point 0, and tank 3 starts the
        // round again at point 1.
        const Vec3 want = LevelScope::level().field.spawnObjects[(k + 1) % 3]->position();
        EXPECT_EQ(LevelScope::level().enemies.tanks[k]->position(), want) << k;
        EXPECT_FALSE(LevelScope::level().enemies.tanks[k]->activeSelf());
    }
    ASSERT_EQ(LevelScope::level().enemies.InterfaceAIList.size(), 20u);
    EXPECT_EQ(LevelScope::level().enemies.InterfaceAIList[19]->position(), (Vec3{898, 428, 0}));
    SpawnManager* s = spawner();
    // Two calls more than there are tanks: the surplus ones must neither raise the spawned count
    // above 20 nor reach past the end of the lists.
    for (int k = 0; k < 22; ++k) {
        // Without this the limit of four living tanks would hold back the fifth call.
        G::match().AIAlive = 0; // as if every tank had been destroyed at once
        s->tankSetActive();
    }
    EXPECT_EQ(G::match().AIalreadySpawned, 20);
    for (int k = 0; k < 20; ++k) {
        // Every third tank from index 3 to 15 carries a bonus; index 18 would fit the step but
        // must stay plain.
        const bool carrier = k == 3 || k == 6 || k == 9 || k == 12 || k == 15;
        EXPECT_EQ(LevelScope::level().enemies.tanks[static_cast<size_t>(k)]->getComponent<AITrigger>()->bonus, carrier) << k;
        EXPECT_FALSE(LevelScope::level().enemies.InterfaceAIList[static_cast<size_t>(k)]->activeSelf()) << "icon " << k;
    }
}

// Measures the first entry, due at 3.46 s on level 1 and 2.1 s on level 35, and then lets the
// field fill up, since nothing in the loop destroys a tank.
TEST_F(Enemies, PaceByLevelAndNeverMoreThanFour) {
    const struct {
        int level;
        double firstEntry; // after the level begins
    } cases[] = {{1, 1.96 + 1.5}, {35, 0.6 + 1.5}};
    for (const auto& c : cases) {
        level(c.level, standardRows());
        build("1", c.level);
        frames(1);
        begin();
        double t = 0, first = -1;
        int mostAlive = 0;
        while (t < 40) {
            w->runFrame(0.01);
            t += 0.01;
            // The -1 marks an entry not seen yet, so the time is taken once, on the first frame
            // that shows a spawned tank. Frames of 0.01 s keep the reading well inside the 0.03 s
            // tolerance.
            if (first < 0 && G::match().AIalreadySpawned == 1) first = t;
            mostAlive = std::max(mostAlive, G::match().AIAlive);
        }
        EXPECT_NEAR(first, c.firstEntry, 0.03) << "level " << c.level;
        EXPECT_LE(mostAlive, 4);
        // The lists and the match state outlive the world. Left as they are, level 35 would begin
        // with the spawn counters of level 1 and its first entry could not be timed.
        w.reset();
        clearLists();
        G::resetToProcessStart();
    }
}

TEST_F(Enemies, GameOverStopsTheSpawnerInTheMiddleOfAWait) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    begin();
    seconds(2.5); // tanks built, first entry still 1 s away
    G::match().gameOver();
    // Far longer than the second that was left, so an entry merely delayed by the game over would
    // show up too.
    seconds(10);
    EXPECT_EQ(G::match().AIalreadySpawned, 0);
    EXPECT_EQ(spawner(), nullptr) << "the spawner switched itself off";
}

TEST_F(Enemies, HitsByGradeGivePointsAndCountKills) {
    const struct {
        int grade, hits, points;
        // These pointers are taken once, before the loop, so they rely on G::match() remaining the
        // same object when the state is reset between cases.
        int32_t* counter;
    } cases[] = {
        {1, 1, 100, &G::match().FirstAIDead}, {2, 1, 200, &G::match().SecondAIDead},
        {3, 1, 300, &G::match().ThirdAIDead}, {4, 4, 400, &G::match().FourthAIDead},
    };
    level(1, standardRows());
    for (const auto& c : cases) {
        build("1", 1);
        frames(1);
        GameObject* t = tankAt(c.grade, 6, 12);
        seconds(1.2);
        auto* tr = t->getComponent<AITrigger>();
        auto* mv = t->getComponent<AIMovement>();
        ASSERT_FALSE(mv->invul);
        // A tank placed by hand was not counted by the spawner, so the count is set here for the
        // death to bring it down to 0.
        G::match().AIAlive = 1;
        // The tank must still be alive before each hit, so grade 4 has to survive three and die at
        // exactly the fourth.
        for (int h = 0; h < c.hits; ++h) {
            EXPECT_FALSE(tr->dead) << c.grade;
            tr->TriggerCode();
            frames(1);
        }
        EXPECT_TRUE(tr->dead) << c.grade;
        EXPECT_EQ(G::match().score, c.points);
        EXPECT_EQ(*c.counter, 1);
        EXPECT_EQ(G::match().aiCount, 19);
        EXPECT_EQ(G::match().AIAlive, 0);
        EXPECT_EQ(LevelScope::level().enemies.blowList.size(), 1u);
        seconds(5.1);
        EXPECT_FALSE(t->activeSelf()) << "deactivated 5 s after the death";
        w.reset();
        clearLists();
        G::resetToProcessStart();
    }
}

// Follows a grade 4 tank through three of its four hits: green at full health, yellow at 3 and 2,
// white at 1, and still alive at the end.
TEST_F(Enemies, ArmourTintsAndTheCarrierDropsAtTheFirstHit) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    GameObject* t = tankAt(4, 6, 12);
    seconds(1.2);
    auto* tr = t->getComponent<AITrigger>();
    // Set by hand, as this tank did not come through the spawner that marks the carriers.
    tr->bonus = true;
    auto* body = t->child(0)->getComponent<Sprite>();
    EXPECT_EQ(body->color, (Color{0.45f, 0.8f, 0.4f, 1}));
    tr->TriggerCode();
    EXPECT_EQ(t->getComponent<BonusesSpawn>()->drops, 1);
    EXPECT_FALSE(tr->bonus);
    EXPECT_EQ(body->color, (Color{1, 1, 0.4f, 1}));
    tr->TriggerCode(); // health 2 keeps the tint of 3
    EXPECT_EQ(body->color, (Color{1, 1, 0.4f, 1}));
    tr->TriggerCode();
    EXPECT_EQ(body->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(tr->dead);
    EXPECT_EQ(t->getComponent<BonusesSpawn>()->drops, 1) << "only the first hit drops";
}

TEST_F(Enemies, OnlyPlayerBulletsHurtAndOnlyAfterTheFirstSecond) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    GameObject* t = tankAt(1, 6, 12);
    // Two frames let the tank start while it is still well within its first second.
    frames(2);
    auto* tr = t->getComponent<AITrigger>();
    // The tank's centre, wherever it roamed.
    auto bulletAt = [&](bool enemy) { return standInBullet(*w, t->position() + Vec3{32, 0, 0}, !enemy); };
    GameObject* early = bulletAt(false);
    frames(1);
    EXPECT_EQ(tr->health, 1) << "invulnerable in its first second";
    // Removed before the protection runs out; left in place, it could hit the tank during the wait
    // and spoil the next check.
    w->destroy(early);
    seconds(1.2);
    GameObject* enemyShot = bulletAt(true);
    frames(1);
    EXPECT_EQ(tr->health, 1) << "enemy bullets pass through enemies";
    w->destroy(enemyShot);
    frames(1);
    // A fresh bullet is placed from the tank's current position, because the tank has gone on
    // roaming since the earlier ones.
    bulletAt(false);
    frames(1);
    EXPECT_TRUE(tr->dead);
}

TEST_F(Enemies, GradeTwoIsFastAndHeavyGradesFireFastBullets) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    GameObject* tanks[5] = {};
    // Anchors fall on columns 7, 12, 17 and 22, far enough apart that tanks two cells wide do not
    // touch. Index 0 stays empty so that the grade itself is the index.
    for (int g = 1; g <= 4; ++g) tanks[g] = tankAt(g, 2 + 5 * g, 14);
    frames(2);
    for (int g = 1; g <= 4; ++g) {
        auto* mv = tanks[g]->getComponent<AIMovement>();
        EXPECT_EQ(mv->speedAI, g == 2 ? 64.f : 32.f) << g;
        GameObject* b = mv->bulletInUse.get();
        ASSERT_NE(b, nullptr) << "grade " << g << " has its bullet";
        auto* bc = b->getComponent<BulletController>();
        EXPECT_TRUE(bc->AIOwner);
        EXPECT_EQ(bc->bulletSpeed, g > 2 ? 80.f : 60.f) << g;
    }
}

// Looks at the grid every tenth frame, or each 0.2 s, so that marks are also caught while tanks
// are between two cells.
TEST_F(Enemies, GridMarksStayConsistentThroughRoamingAndDeaths) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    begin();
    for (int i = 0; i < 1500; ++i) { // 30 s
        w->runFrame(0.02);
        if (i % 10 == 9) expectMarksConsistent("roaming");
        if (i == 900) {
            // Kill every tank on the field at once.
            for (auto& r : LevelScope::level().enemies.tanks)
                if (GameObject* t = r.get(); t && t->activeInHierarchy())
                    if (auto* tr = t->getComponent<AITrigger>(); !tr->dead) {
                        // Lifted first so that a tank which has just entered can take the hits as
                        // well; the loop then strikes until the tank is dead, whatever its grade.
                        t->getComponent<AIMovement>()->invul = false;
                        while (!tr->dead) tr->TriggerCode();
                    }
        }
        // Twenty frames are 0.4 s, long before the dead tanks are switched off at 5 s. They are
        // still in the scene here, yet any mark they left behind counts as stray.
        if (i == 920) expectMarksConsistent("just after the deaths");
    }
}

TEST_F(Enemies, TimeStopHoldsFireAndRoaming) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    GameObject* t = tankAt(1, 6, 14);
    seconds(3);
    G::match().timeStop = true;
    G::match().RandomPermission = false;
    // A grade 1 tank moves 32 units a second, so one cell takes a second and 1.2 s is enough to
    // finish it.
    seconds(1.2); // the step under way completes its cell
    const Vec3 held = t->position();
    GameObject* bullet = t->getComponent<AIMovement>()->bulletInUse.get();
    ASSERT_NE(bullet, nullptr);
    seconds(0.5); // a bullet fired before the stop lands or leaves
    bool fired = false;
    const bool wasFlying = bullet->activeSelf();
    for (int i = 0; i < 250; ++i) {
        w->runFrame(0.02);
        // The tank's bullet object is watched for going from inactive to active, so a shot can be
        // recognised only if the bullet was at rest when the watch began.
        fired = fired || (!wasFlying && bullet->activeSelf());
        EXPECT_EQ(t->position(), held) << "frame " << i;
        // Stops at the first movement instead of reporting the same failure for up to 250 frames.
        if (HasFailure()) break;
    }
    EXPECT_FALSE(fired);
}

TEST_F(Enemies, AStalledHuntReturnsToRoaming) {
    auto rows = standardRows();
    // Wall the tank in with steel: nothing can be reached from inside.
    for (int c = 4; c <= 9; ++c) {
        put(rows, 16, c, '@');
        put(rows, 11, c, '@');
    }
    // The ring encloses columns 5 to 8 and rows 12 to 15. The tank at anchor (6, 14) covers
    // columns 6 and 7, rows 13 and 14, so it has one free cell on each side and no way out.
    for (int r = 11; r <= 16; ++r) {
        put(rows, r, 4, '@');
        put(rows, r, 9, '@');
    }
    level(1, rows);
    build("1", 1);
    frames(1);
    GameObject* t = tankAt(1, 6, 14);
    seconds(1.2);
    auto* mv = t->getComponent<AIMovement>();
    // The tank's own sequences must end first, or roaming would run alongside the hunt started
    // below and change the same state.
    mv->stopAllSequences();
    mv->AIState = AIMovement::targetBase;
    mv->changeState = 0;
    // Hunts from the tank's own anchor towards (8, 1), the base target, which lies outside the
    // ring.
    mv->startSequence(mv->SetWeight(6, 14, 8, 1));
    int most = 0;
    bool backToZero = false;
    for (int i = 0; i < 60 && !backToZero; ++i) {
        w->runFrame(0.02);
        most = std::max(most, mv->changeState);
        // The counter starts at 0, so a low value counts as a return only after the peak of 9 has
        // been seen; otherwise the loop would end on its first frame.
        backToZero = most >= 9 && mv->changeState <= 1;
    }
    EXPECT_GE(most, 9);
    EXPECT_TRUE(backToZero) << "the counter went past 9 and the tank went back to roaming";
}

TEST(Rosters, EveryLevelOfEveryWorldHasTwentyKnownTanks) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err));
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Log::clearRing();
    for (const std::string world : {"1", "2", "3", "4", "5"}) {
        const auto levels = loadRosters(world);
        ASSERT_EQ(levels.size(), 35u) << world;
        for (const auto& l : levels) {
            ASSERT_EQ(l.tankTemplates.size(), 20u);
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            for (const auto& name : l.tankTemplates) EXPECT_EQ(name.rfind("EnemyTank", 0), 0u);
        }
    }
    // A missing file still yields twenty tanks a level, so the sizes above cannot reveal one; the
    // log can.
    EXPECT_FALSE(Log::contains("malformed"));
    EXPECT_FALSE(Log::contains("rosters asked"));
}

// Each world reads its own file; a world the game does not have is a logged
// error and world 1's rosters, not an empty spawner.
TEST(Rosters, EachWorldReadsItsOwnFile) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err));
    struct Files : AssetReader {
        std::map<std::string, std::vector<uint8_t>> files;
        std::optional<std::vector<uint8_t>> read(const std::string& p) override {
            auto it = files.find(p);
            if (it == files.end()) return std::nullopt;
            return it->second;
        }
    };
    auto reader = std::make_shared<Files>();
    // Builds a roster of 35 lines with twenty equal digits each, headed by a comment line the
    // parser has to skip. With '4' each tank becomes EnemyTank4, so a name tells which file was
    // read.
    auto file = [](char grade) {
        std::string text = "; a comment line\n";
        for (int n = 0; n < 35; ++n) text += std::string(20, grade) + "\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    reader->files["Levels/rosters-1.txt"] = file('2');
    reader->files["Levels/rosters-4.txt"] = file('4');
    Assets::setReader(reader);
    Log::clearRing();
    EXPECT_EQ(loadRosters("4")[34].tankTemplates[0], "EnemyTank4");
    EXPECT_EQ(loadRosters("1")[0].tankTemplates[19], "EnemyTank2");
    EXPECT_FALSE(Log::contains("rosters asked"));
    // No world yet, or the one a game over leaves: world 1's, as the level pictures.
    for (const std::string none : {"", "0"}) {
        // Emptied for each case, so that a message logged for one world cannot decide the check of
        // the next.
        Log::clearRing();
        EXPECT_EQ(loadRosters(none)[10].tankTemplates[5], "EnemyTank2") << none;
        EXPECT_FALSE(Log::contains("rosters asked")) << none;
    }
    for (const std::string odd : {"6", "12", "x"}) {
        Log::clearRing();
        const auto levels = loadRosters(odd);
        EXPECT_EQ(levels[10].tankTemplates[5], "EnemyTank2") << odd;
        EXPECT_TRUE(Log::contains("rosters asked for world \"" + odd + "\"")) << odd;
    }
    // A world whose file is missing still has twenty tanks a level, with an error.
    Log::clearRing();
    EXPECT_EQ(loadRosters("2")[0].tankTemplates.size(), 20u);
    EXPECT_TRUE(Log::contains("rosters-2 is missing or malformed"));
    // The reader is shared by the whole process; without this, later tests would look for their
    // assets among the two made-up files.
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
}

TEST_F(Enemies, ABoxedInSpawnPointSendsTheWaitingTankToTheNextFreeOne) {
    level(1, standardRows());
    build("1", 1);
    frames(1);
    begin();
    seconds(1.1);
    // A tank parks on spawn point 1, where the first tank of the roster is to
    // come in (time stands still, so it stays).
    G::match().timeStop = true;
    G::match().RandomPermission = false;
    const Vec3 blocked = LevelScope::level().field.spawnObjects[1]->position();
    tankAt(1, cellOf(blocked.x), cellOf(blocked.y));
    double t = 0;
    // The limit of 12 s turns a stalled spawner into a failed assertion instead of an endless
    // loop.
    while (G::match().AIalreadySpawned == 0 && t < 12) {
        seconds(0.1);
        t += 0.1;
    }
    ASSERT_EQ(G::match().AIalreadySpawned, 1) << "the level must not stall behind a parked tank";
    EXPECT_EQ(LevelScope::level().enemies.tanks[0]->position(), LevelScope::level().field.spawnObjects[2]->position()) << "the next point in turn";
    EXPECT_GT(t, 2.0) << "it waited its round at its own point first";
    // Time still stands: tank 0 now holds point 2, so tank 1 (of point 2) goes
    // on to point 0; with all three held, tank 2 waits until one comes free.
    seconds(20);
    EXPECT_EQ(G::match().AIalreadySpawned, 2);
    EXPECT_EQ(LevelScope::level().enemies.tanks[1]->position(), LevelScope::level().field.spawnObjects[0]->position());
    // The parked tank is found along with the spawned ones, so its marks are accounted for too.
    expectMarksConsistent("after the detours");
}

TEST(EnemyMarks, TheSweepFreesBothEnemyCodesAndKeepsEveryOtherValue) {
    // Lengths round the four-cell steps and the field's, every code and a few
    // no code should be; each against the plain loop.
    const int32_t values[] = {cell::kFree, cell::kBrick, cell::kSteel, cell::kSpawn, cell::kPlayer, cell::kBaseWall,
                              cell::kWoods, cell::kWater, cell::kIce, cell::kBase, 10, cell::kEnemy, 12, -3, -11, 1 << 30};
    uint32_t seed = 99;
    // 676 is the 26 by 26 field, tested with one cell less and one more; 0 covers an empty grid.
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 675u, 676u, 677u}) {
        std::vector<int32_t> cells(n);
        // The top four bits of the generator give 0 to 15, one for each of the sixteen values. The
        // seed runs on between lengths, so each length gets its own mix.
        for (int32_t& c : cells) c = values[(seed = seed * 1664525u + 1013904223u) >> 28];
        std::vector<int32_t> want = cells;
        for (int32_t& c : want)
            if (c == cell::kSpawn || c == cell::kEnemy) c = cell::kFree;
        clearEnemyCells(cells);
        EXPECT_EQ(cells, want) << n << " cells";
    }
}
