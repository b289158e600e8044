// The end of a game: the game-over picture, a record above 20000 stored and
// shown on the high-score screen, the way back to the main menu, the rising
// label and the high-score picture's shift by screen shape.
#include <filesystem>
#include <unistd.h>

#include "../SceneFixture.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Sprite.h"
#include "game/frontend/InitializeMenu.h"
#include "game/screens/GameOver.h"
#include "game/screens/GameOverSprite.h"
#include "game/screens/HiScore.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

namespace {
// Switches the end screens on by hand, without playing a level to its loss, and follows them until
// the main menu is loaded. over() builds a scene, sets score and record, then activates the
// GameOver object, which compares the two, draws its picture and starts the timed way out. Where
// the menu's arrival matters, scene 1 is registered as a small callback that just notes the load.
// The match state and the stored preferences outlive a world, so tests set the values they depend
// on.
class GameOverScreen : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Process id and run number keep the folders of parallel processes and of successive tests
        // apart; the removal below clears what an older process with the same id may have left.
        dir = std::filesystem::path(::testing::TempDir()) / ("gameover_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
        std::filesystem::remove_all(dir);
        PrefStore::instance().open(dir);
        G::match().currScore = 0;
        level(1, standardRows());
        // The game-over picture: two blocks in its bottom row.
        auto pic = std::vector<std::string>(3, std::string(4, '.'));
        pic[2][0] = '#';
        pic[2][3] = '#';
        reader->files["Levels/999.png"] = encodePng(picture(pic));
    }
    // The game-over screen shown with this score and stored record, as the tally does.
    void over(int32_t score, int32_t stored) {
        build("0", 1);
        frames(2);
        // Score and record are set after the build and before the screen is activated, because the
        // screen judges them once it runs.
        G::match().score = score;
        G::match().gameHiScore = stored;
        findAny("GameOver")->setActive(true);
    }
    std::filesystem::path dir;
    static inline int runs = 0;
};
} // namespace

TEST_F(GameOverScreen, TheRecordTestAndTheWayToTheMenu) {
    struct Case {
        int32_t score, stored;
        bool record;
    };
    // A record must beat both 20000 and the stored value, and a tie is not enough: 20000 against 0
    // fails, 30000 against 30000 fails, and one point more passes in each case.
    for (const Case c : {Case{20001, 0, true}, Case{20000, 0, false}, Case{30000, 30000, false}, Case{30001, 30000, true}}) {
        SCOPED_TRACE(c.score);
        // Without this a record stored by an earlier case would still be there, and the 0 expected
        // for a case without one would fail.
        PrefStore::instance().deleteAll();
        over(c.score, c.stored);
        frames(2);
        GameOver* g = findAny("GameOver")->getComponent<GameOver>();
        ASSERT_EQ(g->GameOverLoader.size(), 2u);
        // Drawn 64 units right of the grid's origin, bottom row first.
        EXPECT_FLOAT_EQ(g->GameOverLoader[0]->position().x, 64);
        // The second block sits in column 3: 3 * 32 + 64 = 160.
        EXPECT_FLOAT_EQ(g->GameOverLoader[1]->position().x, 3 * 32 + 64);
        EXPECT_FALSE(findAny("ScreenScore")->activeSelf());
        EXPECT_FALSE(findAny("Scripts")->activeSelf()) << "no tank on the pictures";
        EXPECT_EQ(PrefStore::instance().getInt("HiScore"), c.record ? c.score : 0);
        EXPECT_EQ(G::match().gameHiScore, c.record ? c.score : c.stored);
        EXPECT_EQ(G::match().score, c.record ? c.score : 0) << "a record keeps the score until its screen";
        Ref<GameObject> scene(findAny("GameOver"));
        int loaded = -1;
        w->registerScene(1, [&loaded](World&) { loaded = 1; });
        if (c.record) {
            seconds(5.0);
            EXPECT_TRUE(findAny("HighScore")->activeSelf());
            EXPECT_EQ(G::match().HiScore, c.score);
            frames(2);
            EXPECT_EQ(findAny("HighScoreScore")->getComponent<TextMesh>()->text, std::to_string(c.score));
            // The high-score screen takes the score over: it moves to currScore and the running
            // score drops to 0, ready for a new game.
            EXPECT_EQ(G::match().score, 0);
            EXPECT_EQ(G::match().currScore, c.score);
        }
        EXPECT_FALSE(findAny("HighScore")->activeSelf() && !c.record);
        // The menu comes 4.5 s after the last screen. Two frames and 4.4 s make 4.44 s, still too
        // early; another 0.2 s passes the mark.
        seconds(4.4);
        EXPECT_EQ(loaded, -1);
        EXPECT_FALSE(G::match().gameOverState());
        seconds(0.2);
        EXPECT_EQ(loaded, 1) << "3 + 1 + 0.5 s after the last screen";
    }
}

TEST_F(GameOverScreen, BothPicturesAreTheSameInEveryWorldStillSet) {
    // A world won with a record (or the base lost during a won level's
    // clear) opens these screens before the world is cleared.
    auto cup = std::vector<std::string>(2, std::string(3, '.'));
    cup[1][0] = '#';
    reader->files["Levels/1000.png"] = encodePng(picture(cup));
    for (const char* world : {"0", "1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(std::string("world ") + world);
        PrefStore::instance().deleteAll();
        build(world, 35);
        frames(2);
        G::match().score = 30000;
        G::match().gameHiScore = 0;
        // Emptied after the build, so that lines about the level's own picture don't count against
        // the two end pictures.
        Log::clearRing();
        findAny("GameOver")->setActive(true);
        frames(2);
        EXPECT_EQ(findAny("GameOver")->getComponent<GameOver>()->GameOverLoader.size(), 2u);
        seconds(5.0);
        ASSERT_TRUE(findAny("HighScore")->activeSelf());
        frames(2);
        EXPECT_EQ(findAny("HighScore")->getComponent<HiScore>()->GameOverLoader.size(), 1u) << "the cup";
        EXPECT_FALSE(Log::contains("could not be loaded"));
        EXPECT_FALSE(Log::contains("no picture"));
    }
}

// The shift doesn't grow steadily with the width: about 1.78 gives -16 and 1.5 gives 0, while
// shapes between, below and beyond them fall back to 50.
TEST_F(GameOverScreen, TheHighScorePictureShiftsByScreenShape) {
    EXPECT_EQ(HiScore::shiftFor(16.f / 9.f), -16);
    EXPECT_EQ(HiScore::shiftFor(1.5f), 0);
    EXPECT_EQ(HiScore::shiftFor(4.f / 3.f), 50);
    EXPECT_EQ(HiScore::shiftFor(1.45f), 50);
    EXPECT_EQ(HiScore::shiftFor(1.85f), 50);
    EXPECT_EQ(HiScore::shiftFor(21.f / 9.f), 50);
}

TEST_F(GameOverScreen, TheLabelRisesWhileTheLastLifeGoesAndWaitsWhenTimeStops) {
    build("1", 1);
    seconds(2.1);
    GameObject* label = findAny("GameOverSprite");
    const Vec3 at = label->position();
    EXPECT_FLOAT_EQ(at.x, 416);
    seconds(1);
    EXPECT_FLOAT_EQ(label->position().y, at.y) << "still while lives remain";
    // The last life going is what sets the label in motion; the second before it proved that time
    // alone does not.
    G::match().playerLifes = 0;
    seconds(1);
    // The label climbs 256 units a second. The tolerance of 6 leaves room for one frame of 0.02 s,
    // which is 5.12 units.
    EXPECT_NEAR(label->position().y, at.y + 256, 6);
    w->time().timeScale = 0;
    const float held = label->position().y;
    frames(30);
    EXPECT_FLOAT_EQ(label->position().y, held);
    w->time().timeScale = 1;
    seconds(3);
    EXPECT_GE(label->position().y, at.y + GameOverSprite::kRise);
    // The climb ends on the first frame that reaches kRise, so it may overshoot by less than one
    // step of 5.12; the 0.01 is for float rounding.
    EXPECT_LT(label->position().y, at.y + GameOverSprite::kRise + 256 * 0.02f + 0.01f);
}

TEST_F(GameOverScreen, ABrokenPictureIsALoggedErrorAndTheMenuStillComes) {
    reader->files["Levels/999.png"] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    Log::setQuiet(true);
    // 1200 is far below a record, so the way leads straight to the menu after 4.5 s, picture or
    // not.
    over(1200, 0);
    frames(2);
    EXPECT_TRUE(Log::contains("game over: no picture 999"));
    EXPECT_TRUE(findAny("GameOver")->getComponent<GameOver>()->GameOverLoader.empty());
    int loaded = -1;
    w->registerScene(1, [&loaded](World&) { loaded = 1; });
    seconds(4.6);
    Log::setQuiet(false);
    EXPECT_EQ(loaded, 1);
}

TEST_F(GameOverScreen, TheHighScorePictureIsPlacedWithItsShift) {
    // The cup: one block in its top-left cell.
    auto pic = std::vector<std::string>(2, std::string(3, '.'));
    pic[1][0] = '#';
    reader->files["Levels/1000.png"] = encodePng(picture(pic));
    struct Case {
        float aspect;
        float x;
    };
    for (const Case c : {Case{16.f / 9.f, -16}, Case{1.5f, 0}, Case{4.f / 3.f, 50}}) {
        SCOPED_TRACE(c.aspect);
        build("0", 1);
        frames(2);
        InitializeMenu::Aspect = c.aspect; // computed once per process; the test sets it
        // The high-score screen is opened directly here, so the score that it shows has to be set
        // by hand.
        G::match().currScore = 20001;
        findAny("HighScore")->setActive(true);
        frames(2);
        HiScore* h = findAny("HighScore")->getComponent<HiScore>();
        ASSERT_EQ(h->GameOverLoader.size(), 1u);
        // The block is in column 0, so its x is the shift itself; this picture has no 64 unit
        // offset like the game-over one.
        EXPECT_FLOAT_EQ(h->GameOverLoader[0]->position().x, c.x);
        EXPECT_EQ(findAny("HighScoreScore")->getComponent<TextMesh>()->text, "20001");
    }
    // The value is static and would carry the last forced shape into later tests.
    InitializeMenu::Aspect = 0;
}

TEST_F(GameOverScreen, TheWayToTheMenuAsksForTheAdAndLivesNeverShowMinusOne) {
    over(1200, 0);
    G::match().baseLost(); // a lost game
    frames(3);
    EXPECT_EQ(findAny("PlayerLifes")->getComponent<TextMesh>()->text, "0");
    Log::clearRing();
    seconds(4.2);
    // The request for the ad is visible only as this log line, Ukrainian for "an ad should be
    // shown", so the text has to match the game's exactly.
    EXPECT_TRUE(Log::contains("має показатися реклама"));
}

TEST_F(GameOverScreen, TheBackKeyOnTheWayToTheMenuStopsNothing) {
    over(1200, 0);
    frames(2);
    int loaded = -1;
    w->registerScene(1, [&loaded](World&) { loaded = 1; });
    seconds(3.1); // the game is over no more; the loading overlay is up
    ASSERT_FALSE(G::match().gameOverState());
    ASSERT_TRUE(findAny("Loading")->activeSelf());
    // A new input frame is opened before each event, so press and release land in separate frames
    // with the key held for five world frames between them.
    Input::beginFrame();
    Input::keyEvent(Key::Escape, true);
    frames(5);
    Input::beginFrame();
    Input::keyEvent(Key::Escape, false);
    EXPECT_FALSE(findAny("menuAreUSure")->activeSelf());
    // If the key had opened the menu question and stopped time, the scaled wait would stand still
    // and the load below would never come.
    EXPECT_EQ(w->time().timeScale, 1.f);
    seconds(1.5);
    EXPECT_EQ(loaded, 1);
    // Input is shared by the whole process, so no key state may be left for the next test.
    Input::clearAll();
}
