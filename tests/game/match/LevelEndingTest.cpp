// The end of a level: won after the last enemy (tally, passed level, next
// level or world), lost through the game over (tally, back to the start).
#include <filesystem>

#include "../SceneFixture.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "game/match/LevelScope.h"
#include "game/screens/ScreenScore.h"
#include "tests/game/WorldText.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {
// Ends levels by setting the match state directly, then checks the timetable that follows. An
// enemy count of 0 wins and startGameOver() loses; either way the field is cleared after a delay,
// the tally counts up, and another scene is loaded. The tests step through these waits in order,
// because each stage starts when the one before it is done. Passed levels are read back from a
// preference folder that is fresh for each test.
class LevelEnding : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        prefsDir = std::filesystem::path(::testing::TempDir()) / ("ending_" + std::to_string(++runs));
        std::filesystem::remove_all(prefsDir);
        PrefStore::instance().open(prefsDir);
    }
    std::filesystem::path prefsDir;
    static inline int runs = 0;
    GameObject* tally() { return findAny("ScreenScore"); }
    std::string text(const char* name) {
        GameObject* o = findAny(name);
        return o ? o->getComponent<UIText>()->text : "?";
    }
    // Runs until scene 2 is built again (a new World frame loads it), at most `limit` s.
    double untilReload(double limit) {
        // The weak reference empties when the old scene's object is destroyed, which marks the
        // reload. If that never happens the loop ends at the limit and returns about that time, so
        // a caller has to check the time or the scene index.
        GameObject* marker = findAny("GameLevelProgress");
        Ref<GameObject> old(marker);
        double t = 0;
        while (old && t < limit) {
            w->runFrame(0.02);
            t += 0.02;
        }
        return t;
    }
};
} // namespace

TEST_F(LevelEnding, LastEnemyGivesTheTallyAndTheNextLevel) {
    level(7, standardRows());
    build("1", 7);
    frames(2);
    G::match().FirstAIDead = 10;
    G::match().SecondAIDead = 6;
    G::match().ThirdAIDead = 3;
    G::match().FourthAIDead = 1;
    // The kill counts above add up to 20 and feed the tally; this zero is what wins the level.
    G::match().aiCount = 0;
    seconds(1.9);
    EXPECT_FALSE(LevelScope::level().field.allObject.empty()) << "the field stands for 2 s";
    seconds(0.2);
    EXPECT_TRUE(LevelScope::level().field.allObject.empty());
    ASSERT_TRUE(tally()->activeSelf());
    // 1 s, then (kills + 4) steps of 0.2 s, then a frame.
    double counting = 0;
    // The 10 s cap keeps a stuck tally from hanging the test; the checks after the loop then fail
    // instead.
    while (text("AllAIDead") != "20" && counting < 10) {
        w->runFrame(0.02);
        counting += 0.02;
    }
    // 20 kills and 4 more steps take 24 * 0.2 = 4.8 s, 5.8 s with the first second.
    EXPECT_NEAR(counting, 1 + 24 * 0.2, 0.1);
    EXPECT_EQ(text("Count1"), "10");
    // A kill is worth 100, 200, 300 or 400 points by kind: 10 * 100, 6 * 200, 3 * 300 and 1 * 400.
    EXPECT_EQ(text("Pts1"), "1000");
    EXPECT_EQ(text("Pts2"), "1200");
    EXPECT_EQ(text("Pts3"), "900");
    EXPECT_EQ(text("Pts4"), "400");
    EXPECT_EQ(text("AllAIDead"), "20");
    // The key is the level followed by the world: "71" is level 7 of world 1.
    EXPECT_EQ(PrefStore::instance().getInt("71"), 1);
    EXPECT_EQ(PrefStore::instance().getInt("PassedLevelsInt"), 1);
    const double t = untilReload(10);
    EXPECT_NEAR(t, 6.5, 0.1) << "the next level loads 6.5 s after the total";
    EXPECT_EQ(G::match().at.currLevel, 8);
    EXPECT_EQ(G::match().aiCount, 20);
    EXPECT_EQ(w->sceneIndex(), 2);
}

TEST_F(LevelEnding, TheLastLevelOfAWorldLeadsToTheMainMenu) {
    level(35, standardRows());
    build("1", 35);
    frames(2);
    G::match().aiCount = 0;
    // No kills were set, so the tally needs just its 4 extra steps: 2.1 + 1 + 0.8 + 0.1 = 4 s.
    seconds(2.1 + 1 + 4 * 0.2 + 0.1);
    untilReload(12);
    frames(2);
    EXPECT_EQ(w->sceneIndex(), 1) << "the cartridges: the player picks the next world";
    EXPECT_FALSE(G::match().LevelSelected);
}

TEST_F(LevelEnding, GameOverClearsTheFieldAndLeadsToTheMainMenu) {
    level(5, standardRows());
    build("3", 5);
    frames(2);
    G::match().score = 1200;
    G::match().playerLifes = 0;
    GameLevelProgress* g = w->findObjectOfType<GameLevelProgress>();
    ASSERT_NE(g, nullptr);
    g->startGameOver();
    frames(1);
    EXPECT_EQ(G::match().livesShown(), -1);
    // The loss clears the chosen world at once and keeps its name in lastWorld.
    EXPECT_EQ(G::match().at.currWorld.text(), "0");
    EXPECT_EQ(G::match().lastWorld.text(), "3");
    EXPECT_FALSE(G::match().LevelSelected);
    EXPECT_TRUE(G::match().gameOverState());
    // A lost field is cleared after 3 s, a second later than a won one.
    seconds(3.1);
    EXPECT_TRUE(LevelScope::level().field.allObject.empty());
    EXPECT_TRUE(tally()->activeSelf());
    EXPECT_EQ(PrefStore::instance().getInt("53"), 0) << "a lost level is not passed";
    seconds(1 + 4 * 0.2 + 0.1 + 5.1);
    EXPECT_TRUE(findAny("GameOver")->activeSelf()) << "the game-over screen 5 s after the total";
    untilReload(5);
    frames(2);
    // The reload starts a fresh game, with full lives and no score.
    EXPECT_EQ(G::match().playerLifes, 3);
    EXPECT_EQ(G::match().score, 0);
    EXPECT_EQ(G::match().at.currWorld.text(), "0") << "no world chosen until a cartridge is";
    EXPECT_EQ(w->sceneIndex(), 1);
}

TEST_F(LevelEnding, AnEndingDuringAnotherClearsOnce) {
    level(5, standardRows());
    build("1", 5);
    frames(2);
    G::match().aiCount = 0;
    seconds(0.5);
    w->findObjectOfType<GameLevelProgress>()->startGameOver(); // the base is hit meanwhile
    frames(1);
    EXPECT_EQ(G::match().livesShown(), -1);
    // A loss on its own would have set the world to "0". Here the win came first and its clearing
    // is already under way, so the loss costs the lives but leaves the world.
    EXPECT_EQ(G::match().at.currWorld.text(), "1") << "no second clearing, the world stays";
    // With the 0.5 s and one frame before it this makes 2.12 s, so the tally appears on the win's
    // timetable and not 3 s after the hit.
    seconds(1.6);
    EXPECT_TRUE(tally()->activeSelf());
}

TEST_F(LevelEnding, TheHudShowsLivesAndLevelAndHidesForTheTally) {
    level(12, standardRows());
    build("2", 12);
    frames(2);
    // The HUD labels are TextMesh objects, so text() from the fixture, which reads UIText, can't
    // serve here.
    auto textOf = [&](const char* name) { return findAny(name)->getComponent<TextMesh>()->text; };
    EXPECT_EQ(textOf("PlayerLifes"), "3");
    EXPECT_EQ(textOf("CurrentLevel"), "12");
    G::match().playerLifes = 2;
    frames(1);
    EXPECT_EQ(textOf("PlayerLifes"), "2");
    G::match().aiCount = 0;
    seconds(2.2);
    EXPECT_FALSE(findAny("Interface")->activeSelf());
}
