// The field: level pictures to grids, the build, walls and the border, driven
// frame by frame in a headless world with small fixture pictures.
#include "../SceneFixture.h"
#include "../StandInBullet.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Button.h"
#include "game/bonuses/BaseManager.h"
#include "game/map/Block.h"
#include "game/map/Loader.h"
#include "game/map/Map.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/player/BulletController.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using namespace game;

using namespace testing_game;

namespace {

class Field : public SceneTest {
protected:
    // The field alone: the scene opens on the level chooser, so the start
    // screen does not lock the buttons.
    void build(const std::string& world, int lvl) { SceneTest::build(world, lvl, false); }
    GameObject* bullet(Vec3 at, bool player) { return standInBullet(*w, at, player); }
    // Takes row first, then column, while Block keeps the column in blockX and the row in blockY.
    // Scans the whole object list and gives null when no block stands on that cell.
    GameObject* blockAt(int r, int c) {
        // Entries are weak: one whose object is gone gives null and is skipped, as are listed
        // objects without a Block, such as spawn points.
        for (auto& ref : LevelScope::level().field.allObject)
            if (GameObject* o = ref.get()) {
                auto* b = o->getComponent<Block>();
                if (b && b->blockX == c && b->blockY == r) return o;
            }
        return nullptr;
    }
};

} // namespace

TEST_F(Field, ColourToCodeRoundsHalfToEvenAndIgnoresAlpha) {
    build("1", 1); // no picture: an empty field, but the loader is there
    Loader* loader = w->findObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    struct Case {
        Color in;
        int code;
    };
    // Whole byte values over 255, so that scaling back by 255 lands on 80 and 180 and only the
    // rows with a written fraction test the rounding.
    const float b = 80.f / 255.f, s = 180.f / 255.f;
    const Case cases[] = {
        {{180.f / 255.f, b, 30.f / 255.f, 1}, 1},
        {{180.f / 255.f, b, 30.f / 255.f, 0}, 1},       // alpha 0 still names the brick
        {{s, s, s, 1}, 2},
        {{1, 0.5f, 0, 1}, 5},                           // 127.5 rounds to 128
        {{1, 0.498f, 0, 1}, 0},                         // 126.99 rounds to 127: no key
        {{1, 1.7f, -3, 1}, 9},                          // clamped to 255, 255, 0
        {{0.1f, 0.2f, 0.3f, 1}, 0},                     // no key: free
    };
    for (const Case& c : cases) EXPECT_EQ(loader->ConvertColorIdToMapId(c.in), c.code) << c.in.r << "," << c.in.g;
    // The pair tells half-to-even from plain half-up: 126.5 goes down to the even 126 and 127.5 up
    // to the even 128, where half-up would give 127 for the first.
    EXPECT_EQ(Loader::channelByte(126.5f / 255.f), 126);
    EXPECT_EQ(Loader::channelByte(127.5f / 255.f), 128);
}

// Edits the live Brick and Steel templates that the loader searches, and puts each value back
// before the next lookup, so one change can't colour the following check.
TEST_F(Field, FirstMatchWinsForColoursAndCodes) {
    build("1", 1);
    Loader* loader = w->findObjectOfType<Loader>();
    GameObject* brickT = w->templateObject("Brick");
    GameObject* steelT = w->templateObject("Steel");
    Block* brick = brickT->getComponent<Block>();
    Block* steel = steelT->getComponent<Block>();
    // Same colour, two codes: the earlier entry names the cell.
    const Color32 saved = steel->colorId;
    // Both templates now claim the brick colour. Code 1 as the answer shows that the search stops
    // at brick and never lets the later steel override it.
    steel->colorId = brick->colorId;
    EXPECT_EQ(loader->ConvertColorIdToMapId(Color::rgb8(180, 80, 30)), 1);
    steel->colorId = saved;
    // Same code twice: the earlier template is the one placed.
    const int savedId = steel->mapId;
    steel->mapId = 1;
    EXPECT_EQ(loader->GetSpawnableObjectByMapId(1), brickT);
    steel->mapId = savedId;
    EXPECT_EQ(loader->GetSpawnableObjectByMapId(2), steelT);
    // A code that no template carries gives null, not some default template.
    EXPECT_EQ(loader->GetSpawnableObjectByMapId(4), nullptr);
}

// Worlds 1 to 5 hold 35 levels each, so world n adds (n - 1) * 35 to the level: world 4, level 1
// is 3 * 35 + 1 = 106. World "0" and the empty world add nothing and log nothing. Any other name
// also adds nothing but leaves a log line; "12" shows that the whole name counts and not just its
// first digit.
TEST(LevelPath, WorldOffsets) {
    const struct {
        const char* world;
        int level;
        const char* path;
        bool logged = false; // a world that is none of the five
    } cases[] = {
        {"1", 1, "Levels/1"},    {"2", 35, "Levels/70"}, {"3", 7, "Levels/77"}, {"4", 1, "Levels/106"},
        {"5", 35, "Levels/175"}, {"0", 999, "Levels/999"}, {"", 1000, "Levels/1000"},
        {"9", 3, "Levels/3", true}, {"12", 4, "Levels/4", true}, {"0", 12, "Levels/12"}, {"", 1, "Levels/1"},
        // The game-over and high-score pictures are one for every world.
        {"1", 999, "Levels/999"}, {"3", 999, "Levels/999"}, {"5", 1000, "Levels/1000"}, {"2", 1000, "Levels/1000"},
    };
    for (const auto& c : cases) {
        Log::clearRing();
        EXPECT_EQ(Loader::levelPath(c.level, c.world), c.path) << c.world << " " << c.level;
        // Compared with the flag both ways: the line has to be there for an unknown world and has
        // to be absent for the others. The ring is emptied for each case, so an earlier line can't
        // answer for this one.
        EXPECT_EQ(Log::contains(std::string("no world \"") + c.world + "\"; world 1's picture is drawn"), c.logged)
            << c.world << " " << c.level;
    }
}

TEST_F(Field, BuildFlipsRowsAndKeepsSpawnAndBaseBookkeeping) {
    auto rows = emptyRows();
    put(rows, 25, 0, 'S');
    put(rows, 25, 12, 'S');
    put(rows, 25, 24, 'S');
    put(rows, 3, 5, 'S'); // a lower spawn point is listed first
    put(rows, 2, 11, 'o');
    put(rows, 2, 12, 'o');
    put(rows, 0, 12, 'E');
    put(rows, 10, 3, '#');
    // Picture 77 is what world 3, level 7 asks for: 2 * 35 + 7.
    level(77, rows);
    build("3", 7);
    ASSERT_EQ(LevelScope::level().field.mapWidth, 26);
    ASSERT_EQ(LevelScope::level().field.mapHeight, 26);
    // A spawn point leaves its cell free in map and shows up only in mapFPlayer, here as code 3;
    // brick, ring wall and base are codes in map itself.
    EXPECT_EQ(LevelScope::level().field.map(25, 0), 0);
    EXPECT_EQ(LevelScope::level().field.mapFPlayer(25, 0), 3);
    EXPECT_EQ(LevelScope::level().field.map(10, 3), 1);
    EXPECT_EQ(LevelScope::level().field.map(2, 11), 5);
    EXPECT_EQ(LevelScope::level().field.map(0, 12), 9);
    ASSERT_EQ(LevelScope::level().field.spawnObjects.size(), 4u);
    // The list runs from the bottom row up and from left to right within a row: row 3, column 5
    // gives (160, 96), then row 25 gives columns 0, 12 and 24 at x 0, 384 and 768.
    const float xs[] = {160, 0, 384, 768}, ys[] = {96, 800, 800, 800};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(LevelScope::level().field.spawnObjects[i]->position().x, xs[i]);
        EXPECT_EQ(LevelScope::level().field.spawnObjects[i]->position().y, ys[i]);
    }
    EXPECT_EQ(LevelScope::level().field.allObject.size(), 8u); // 4 spawns, 2 ring walls, the base, a brick
    // Holds the two ring walls alone; the base they surround is not among them.
    EXPECT_EQ(LevelScope::level().field.baseTexture.size(), 2u);
    EXPECT_NE(LevelScope::level().field.spawnObjects[0].get(), nullptr);
    frames(1);
    GameObject* brick = blockAt(10, 3);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->position().x, 96);
}

TEST_F(Field, PermissionsAndPauseOneScaledSecondAfterTheBuild) {
    level(1, emptyRows());
    // Both flags start as the opposite of what the end of the test expects, so the final checks
    // can pass only if something changed them after this point.
    GameLevelProgress::match().RandomPermission = false;
    GameLevelProgress::match().timeStop = true;
    // A level chosen: with none, the level grid opens the buttons when it comes.
    SceneTest::build("1", 1, true);
    auto* pause = w->findByName("PauseButton")->getComponent<Button>();
    auto* menu = w->findByName("MenuButton")->getComponent<Button>();
    EXPECT_TRUE(menu->interactable) << "the build unlocks the menu at once";
    w->time().timeScale = 0;
    frames(100);
    EXPECT_FALSE(GameLevelProgress::match().RandomPermission) << "time stopped: the second never passes";
    EXPECT_FALSE(pause->interactable);
    w->time().timeScale = 1;
    // The step of a frame is 0.02 s: 49 scaled frames make 0.98 s, just short of the second, and
    // two more make 1.02 s. The 100 frames at scale 0 have added nothing to it.
    frames(49);
    EXPECT_FALSE(GameLevelProgress::match().RandomPermission);
    EXPECT_FALSE(pause->interactable);
    frames(2);
    EXPECT_TRUE(GameLevelProgress::match().RandomPermission);
    EXPECT_FALSE(GameLevelProgress::match().timeStop);
    EXPECT_TRUE(pause->interactable);
}

TEST_F(Field, MissingOrBrokenLevelGivesAnEmptyFieldAndALogLine) {
    for (const bool broken : {false, true}) {
        // No picture 200 exists; picture 4 is replaced by a truncated file.
        const int lvl = broken ? 4 : 200;
        // Seven bytes, shorter than the eight of a PNG signature, so the file is found but can't
        // be decoded.
        if (broken) reader->files["Levels/4.png"] = {0x89, 'P', 'N', 'G', 1, 2, 3};
        build("1", lvl);
        frames(3);
        EXPECT_TRUE(Log::contains("Levels/" + std::to_string(lvl))) << broken;
        // The grid keeps its 26 columns and the border still stands, so neither of them depends on
        // a picture having been read.
        EXPECT_EQ(LevelScope::level().field.mapWidth, 26);
        EXPECT_EQ(LevelScope::level().field.allObject.size(), 0u);
        EXPECT_NE(w->findByName("BorderTop"), nullptr);
        // The world goes before the log is emptied, so lines written while it is torn down don't
        // reach the second round.
        w.reset();
        Log::clearRing();
    }
}

TEST_F(Field, FourBulletsBringDownABrickBlock) {
    auto rows = emptyRows();
    put(rows, 5, 5, '#');
    level(1, rows);
    build("1", 1);
    frames(1);
    GameObject* block = blockAt(5, 5);
    ASSERT_NE(block, nullptr);
    auto* cleanse = block->getComponent<WallCleanse>();
    // One bullet per part centre: (160..192, 160..192).
    const Vec3 centres[] = {{168, 168, 0}, {184, 168, 0}, {168, 184, 0}, {184, 184, 0}};
    for (int i = 0; i < 4; ++i) {
        // Even rounds fire a player's bullet and odd rounds an enemy's, as brick falls to both.
        GameObject* b = bullet(centres[i], i % 2 == 0);
        frames(1);
        EXPECT_EQ(cleanse->wallsAlive, 3 - i);
        EXPECT_FALSE(block->child(i)->activeSelf());
        // The spent bullet is removed and a frame passes before the next one comes, so each drop
        // of the count belongs to one bullet.
        w->destroy(b);
        frames(1);
    }
    // Losing the last part frees the cell in the grid and switches off the parent block; until
    // then just the parts go.
    EXPECT_EQ(LevelScope::level().field.map(5, 5), 0);
    EXPECT_FALSE(block->activeSelf());
}

TEST_F(Field, OneBulletOnTwoPartsTakesBoth) {
    auto rows = emptyRows();
    put(rows, 5, 5, '#');
    level(1, rows);
    build("1", 1);
    frames(1);
    GameObject* block = blockAt(5, 5);
    // x 176 is the seam between the parts at 160..176 and 176..192, and y 168 is the middle of the
    // lower row. Both contacts fall in one frame and both have to count.
    bullet({176, 168, 0}, false); // straddles the two lower parts
    frames(1);
    EXPECT_EQ(block->getComponent<WallCleanse>()->wallsAlive, 2);
    EXPECT_FALSE(block->child(0)->activeSelf());
    EXPECT_FALSE(block->child(1)->activeSelf());
    EXPECT_TRUE(block->child(2)->activeSelf());
}

TEST_F(Field, SteelRingsUnlessTheTankIsFullyUpgraded) {
    const struct {
        int grade;
        bool playerBullet;
        bool cleared;
    } cases[] = {{1, true, false}, {3, true, false}, {4, false, false}, {4, true, true}};
    for (const auto& c : cases) {
        auto rows = emptyRows();
        put(rows, 5, 5, '@');
        level(1, rows);
        build("1", 1);
        frames(1);
        GameLevelProgress::match().playerTankLevel = c.grade;
        GameObject* block = blockAt(5, 5);
        auto* steelSound = soundByTag(Tag::InvulBrickHitted);
        bullet({168, 168, 0}, c.playerBullet);
        frames(1);
        EXPECT_EQ(LevelScope::level().field.map(5, 5) == 0, c.cleared) << c.grade << c.playerBullet;
        EXPECT_EQ(!block->activeSelf(), c.cleared);
        EXPECT_EQ(block->getComponent<WallCleanse>()->wallsAlive, 4) << "steel parts never count down";
        EXPECT_TRUE(steelSound->isPlaying());
        // Steel is cleared as a whole by switching off the parent, so the parts keep their own
        // active flags even when the block is gone. Brick works the other way round, part by part.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(block->child(i)->activeSelf());
        w.reset();
        // The match state outlives the world, so a grade of 4 would otherwise leak into later
        // tests.
        GameLevelProgress::match().playerTankLevel = 1;
    }
}

TEST_F(Field, BrickTurnedToSteelAndBackStandsWhole) {
    auto rows = emptyRows();
    put(rows, 2, 11, 'o');
    level(1, rows);
    build("1", 1);
    frames(1);
    ASSERT_EQ(LevelScope::level().field.baseTexture.size(), 1u);
    Wall* wall = LevelScope::level().field.baseTexture[0]->getComponent<Wall>();
    GameObject* block = wall->gameObject();
    // The wall in row 2, column 11 starts at (352, 64), so these two bullets hit the centres of
    // its lower left and lower right parts, at x 360 and 376.
    GameObject* b1 = bullet({360, 72, 0}, false);
    frames(1);
    w->destroy(b1);
    GameObject* b2 = bullet({376, 72, 0}, false);
    frames(1);
    w->destroy(b2);
    frames(1);
    EXPECT_EQ(block->getComponent<WallCleanse>()->wallsAlive, 2);
    // Turning to steel brings the two lost parts back, and turning back to brick keeps them while
    // making all four breakable again. The cell has code 5 at the end, as a ring wall that still
    // stands.
    wall->SetState(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(block->child(i)->activeSelf()) << i;
    wall->SetState(false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(block->child(i)->activeSelf()) << i;
        EXPECT_FALSE(block->child(i)->getComponent<WallTrigger>()->isInvulnarable);
    }
    EXPECT_EQ(LevelScope::level().field.map(2, 11), 5);
}

TEST_F(Field, BorderRingsOncePerContact) {
    level(1, emptyRows());
    build("1", 1);
    frames(1);
    auto* ring = soundByTag(Tag::InvulBrickHitted);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isPlaying());
    // The field is empty, so the border is the only thing here that can ring; the playing area
    // starts at x 0.
    bullet({-4, 400, 0}, true); // inside the left strip
    frames(1);
    ASSERT_TRUE(ring->isPlaying());
    const double t0 = ring->time();
    frames(3); // the contact goes on: the sound is not started again
    // A restart would throw the playing position back to the beginning, so a position past t0
    // shows one sound running on through the contact.
    EXPECT_GT(ring->time(), t0);
}
