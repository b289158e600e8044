// The match value: its transitions, game over as a state of its own, and the
// demonstration putting the whole value back.
#include <gtest/gtest.h>

#include <algorithm>

#include "../SceneFixture.h"
#include "game/autoplay/Autopilot.h"
#include "game/frontend/AttractMode.h"
#include "game/match/Match.h"
#include "tests/game/WorldText.h"

using namespace game;
using G = GameLevelProgress;

TEST(MatchValue, GameOverIsAStateTheLivesShowAsMinusOne) {
    struct Case {
        const char* name;
        void (*act)(Match&);
        int32_t lives, shown;
        bool over, gameOverState;
    };
    const Case cases[] = {
        {"a new game", [](Match& m) { m.newGame(); }, 3, 3, false, false},
        {"one life lost", [](Match& m) { m.lifeLost(); }, 2, 2, false, false},
        {"the last life lost", [](Match& m) { m.playerLifes = 1, m.lifeLost(); }, 0, 0, false, false},
        {"the lost game's end", [](Match& m) { m.lifeLost(), m.lifeLost(), m.lifeLost(), m.gameOver(); }, 0, -1, true, true},
        {"the base hit with lives left", [](Match& m) { m.baseLost(); }, 3, -1, true, false},
        {"revived after the last life", [](Match& m) { m.playerLifes = 0, m.revived(); }, 1, 1, false, false},
        {"the game-over screens after the end", [](Match& m) { m.gameOver(), m.gameEnded(); }, 3, 3, false, true},
        {"a new game after a lost one", [](Match& m) { m.gameOver(), m.newGame(); }, 3, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match m;
        c.act(m);
        EXPECT_EQ(m.playerLifes, c.lives);
        EXPECT_EQ(m.livesShown(), c.shown);
        EXPECT_EQ(m.over(), c.over);
        EXPECT_EQ(m.livesLeft(), c.shown >= 1);
        EXPECT_EQ(m.gameOverState(), c.gameOverState);
    }
}

TEST(MatchValue, ALevelWonAndANewGameResetTheirCountersOnly) {
    Match m;
    m.at = {testing_game::worldOf("4"), 17};
    m.score = 4200;
    m.playerTankLevel = 3;
    m.playerLifes = 2;
    m.AIalreadySpawned = 20, m.aiCount = 0, m.AIAlive = 1;
    m.FirstAIDead = 5, m.SecondAIDead = 6, m.ThirdAIDead = 7, m.FourthAIDead = 2;
    m.adsCount = 1;
    m.levelWon();
    EXPECT_EQ(m.AIalreadySpawned + m.AIAlive + m.FirstAIDead + m.SecondAIDead + m.ThirdAIDead + m.FourthAIDead, 0);
    EXPECT_EQ(m.aiCount, Match::kEnemiesPerLevel);
    EXPECT_EQ(m.score, 4200) << "the score, lives and grade go on to the next level";
    EXPECT_EQ(m.playerLifes, 2);
    EXPECT_EQ(m.playerTankLevel, 3);
    m.FirstAIDead = 3;
    m.newGame();
    EXPECT_EQ(m.score, 0);
    EXPECT_EQ(m.playerLifes, Match::kLives);
    EXPECT_EQ(m.playerTankLevel, 1);
    EXPECT_EQ(m.FirstAIDead, 0);
    EXPECT_EQ(m.at.currWorld.text(), "4") << "the level chosen is no counter";
    EXPECT_EQ(m.at.currLevel, 17);
    EXPECT_EQ(m.adsCount, 1);
}

class MatchDemo : public testing_game::SceneTest {};

TEST_F(MatchDemo, TheDemonstrationPutsTheWholeMatchBack) {
    w = std::make_unique<engine::World>(); // the scene loads are only asked for
    Match& m = G::match();
    m.at = {testing_game::worldOf("3"), 12};
    m.lastWorld = testing_game::worldOf("2");
    m.score = 777;
    m.playerTankLevel = 2;
    m.passedLevels = m.passedLevelsPrefs = 46;
    m.FourthAIDead = 4;
    m.adsCount = 2;
    m.sounds = false;
    m.baseLost(); // a state no field list of the old copy held
    const Match before = m;
    AttractMode::beginDemo();
    EXPECT_FALSE(G::match().over()) << "the demonstration plays a new game";
    G::match().score = 12345;
    G::match().lifeLost();
    AttractMode::endDemo();
    const Match& after = G::match();
    EXPECT_EQ(after.at.currWorld, before.at.currWorld);
    EXPECT_EQ(after.at.currLevel, before.at.currLevel);
    EXPECT_EQ(after.lastWorld, before.lastWorld);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.playerLifes, before.playerLifes);
    EXPECT_EQ(after.playerTankLevel, before.playerTankLevel);
    EXPECT_EQ(after.passedLevels, before.passedLevels);
    EXPECT_EQ(after.FourthAIDead, before.FourthAIDead);
    EXPECT_EQ(after.adsCount, before.adsCount);
    EXPECT_EQ(after.sounds, before.sounds);
    EXPECT_TRUE(after.over());
    EXPECT_EQ(after.livesShown(), -1);
}

// The world is a value of its own, and its text is what the dumps and the
// passed-level keys carried when it was text: the same seven, nothing else.
TEST(MatchValue, TheWorldReadsBackFromTheTextItWrites) {
    struct Case {
        const char* text;
        bool valid, shipped, none, afterGameOver;
        int32_t number;
    };
    const Case cases[] = {
        {"", true, false, true, false, 0},  {"0", true, false, false, true, 0}, {"1", true, true, false, false, 1},
        {"3", true, true, false, false, 3}, {"5", true, true, false, false, 5}, {"6", false, false, false, false, 0},
        {"/", false, false, false, false, 0}, {"12", false, false, false, false, 0}, {"a", false, false, false, false, 0},
        {" 1", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<WorldNo> w = WorldNo::fromText(c.text);
        ASSERT_EQ(w.has_value(), c.valid);
        if (!w) continue;
        EXPECT_EQ(w->text(), c.text);
        EXPECT_EQ(w->isShipped(), c.shipped);
        EXPECT_EQ(w->isNone(), c.none);
        EXPECT_EQ(w->isAfterGameOver(), c.afterGameOver);
        EXPECT_EQ(w->number(), c.number);
        if (c.shipped) {
            EXPECT_EQ(WorldNo::shipped(c.number), w);
        }
    }
    for (int32_t n : {-1, 0, 6}) EXPECT_FALSE(WorldNo::shipped(n).has_value()) << n;
    EXPECT_EQ(WorldNo{}, WorldNo::none()) << "a match starts with no world";
    EXPECT_EQ(Match{}.at.currWorld.text(), "");
    EXPECT_EQ(G::levelKey(35, *WorldNo::shipped(5)), "355") << "the passed-level key keeps its text";
}

// The transitions with a rule in them, each over its edge: the grade stops at
// 4, the passed levels count a level once and stop at every level, a kill
// counts under its grade only, the world comes back only from a lost game's mark.
TEST(MatchValue, TheNamedTransitionsKeepTheirRules) {
    Match m;
    for (int32_t from : {1, 3, 4}) {
        m.playerTankLevel = from;
        m.gradeUp();
        EXPECT_EQ(m.playerTankLevel, std::min(from + 1, 4)) << from;
    }
    struct Passed {
        int32_t before;
        bool firstTime;
        int32_t after;
    };
    for (const Passed& c : {Passed{0, true, 1}, Passed{7, false, 7}, Passed{174, true, 175}, Passed{175, true, 175}}) {
        m.passedLevels = c.before, m.passedLevelsPrefs = -1;
        m.levelPassed(c.firstTime, 175);
        EXPECT_EQ(m.passedLevels, c.after) << c.before << " " << c.firstTime;
        EXPECT_EQ(m.passedLevelsPrefs, c.after);
    }
    for (int32_t grade : {1, 2, 3, 4, 5}) {
        Match k;
        k.AIAlive = 1;
        k.enemyKilled(grade, grade * 100);
        k.enemyDestroyed();
        const int32_t kills[] = {k.FirstAIDead, k.SecondAIDead, k.ThirdAIDead, k.FourthAIDead};
        for (int32_t g = 1; g <= 4; ++g) EXPECT_EQ(kills[g - 1], g == grade ? 1 : 0) << grade;
        EXPECT_EQ(k.score, grade * 100);
        EXPECT_EQ(k.aiCount, Match::kEnemiesPerLevel - 1);
        EXPECT_EQ(k.AIAlive, 0);
    }
    m.at = {testing_game::worldOf("4"), 9};
    m.worldRestored();
    EXPECT_EQ(m.at.currWorld.text(), "4") << "a world in play stays";
    m.worldLeftAfterLoss();
    EXPECT_EQ(m.at.currWorld.text(), "0");
    EXPECT_EQ(m.lastWorld.text(), "4");
    m.worldRestored();
    EXPECT_EQ(m.at.currWorld.text(), "4");
    m.score = 4100;
    EXPECT_EQ(m.scoreTaken(), 4100);
    EXPECT_EQ(m.score, 0);
}

// A won level and a lost game are two endings; the dump's gameOverState reads
// either as the level being over, as the field did when both set it.
TEST(MatchValue, TheLevelsEndingIsWonOrLostAndTheDumpReadsEitherAsOver) {
    Match m;
    EXPECT_EQ(m.ending(), Match::Ending::None);
    m.levelCleared();
    EXPECT_EQ(m.ending(), Match::Ending::Won);
    EXPECT_TRUE(m.gameOverState());
    EXPECT_FALSE(m.over()) << "a won level is no lost game";
    m.levelBuilt();
    EXPECT_FALSE(m.gameOverState());
    m.gameOver();
    m.levelCleared(); // the last enemy gone while the lost game clears
    EXPECT_EQ(m.ending(), Match::Ending::Lost);
    m.gameOverLeft();
    EXPECT_FALSE(m.gameOverState());
}
