// The player's tank on the grid: the steering table, gliding and alignment,
// the footprint and weight map, the slide on ice.
#include <cmath>

#include "PlayerFixture.h"
#include "game/match/LevelScope.h"
#include "game/player/Joystick.h"

using namespace player_test;

namespace {
struct SteerCase {
    float h, v;
    const char* expect; // "up", "down", "left", "right" or "" for no move
};
} // namespace

// The axis with the larger magnitude wins and must exceed 0.2, so (0.3, -0.29) drives right, while
// equal magnitudes drive nowhere.
TEST_F(PlayerScene, SteeringPicksTheStrongerAxisPastTheDeadZone) {
    play(emptyRows());
    const SteerCase cases[] = {
        {0.2f, 0, ""},      {0, 0.2f, ""},       {-0.2f, 0, ""},     {0, -0.2f, ""},       // 0.2 is not enough
        {0.5f, 0.5f, ""},   {-0.5f, 0.5f, ""},   {0.5f, -0.5f, ""},  {-0.5f, -0.5f, ""},   // exact diagonals
        {0.21f, 0, "right"}, {0.3f, -0.29f, "right"}, {0, 1, "up"}, {0.1f, 0.6f, "up"},
        {0, -1, "down"},    {-1, 0, "left"},     {-0.7f, 0.69f, "left"},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ", " + std::to_string(c.v));
        // Driving first, so a no-move case can show that it keeps sound and look.
        place(12, 12);
        steer(1, 0);
        frames(3);
        // Three frames to the right have moved the tank 7.68 units; putting it back lets every
        // case measure from (384, 384).
        place(12, 12);
        steer(c.h, c.v);
        frames(5);
        const Vec3 p = tank()->position();
        const float rot = tank()->child(0)->rotation();
        const std::string e = c.expect;
        if (e.empty()) {
            EXPECT_EQ(p, Vec3(384, 384, 0));
            // A deflection too weak or too diagonal to steer is not the same as letting go: only
            // the position holds still, while a centred stick also ends sound and animation.
            EXPECT_TRUE(moving());
            EXPECT_TRUE(controller()->playing);
            EXPECT_FLOAT_EQ(rot, 270); // still facing the earlier drive
            continue;
        }
        EXPECT_TRUE(moving());
        // Five frames at 128 units a second make 12.8 units, less than half a cell.
        const float d = 5 * 128 * 0.02f;
        const Vec3 want = e == "up" ? Vec3(384, 384 + d, 0) : e == "down" ? Vec3(384, 384 - d, 0)
                        : e == "right" ? Vec3(384 + d, 384, 0) : Vec3(384 - d, 384, 0);
        EXPECT_NEAR(p.x, want.x, 1e-3);
        EXPECT_NEAR(p.y, want.y, 1e-3);
        // Angles run counter-clockwise from up, and the tank's first child carries them.
        const float facing = e == "up" ? 0 : e == "left" ? 90 : e == "down" ? 180 : 270;
        EXPECT_FLOAT_EQ(rot, facing);
    }
}

TEST_F(PlayerScene, LettingGoStopsSoundAndLookButDoesNotAlign) {
    play(emptyRows());
    place(12, 12);
    steer(1, 0);
    frames(10);
    auto* joy = named("Joystick")->getComponent<Joystick>();
    EXPECT_TRUE(joy->RightClickJoystick->activeSelf());
    EXPECT_FALSE(joy->UpClickJoystick->activeSelf());
    EXPECT_TRUE(game::LevelScope::level().sounds.playerMoveSound->isPlaying());
    steer(0, 0);
    frames(1);
    EXPECT_FALSE(moving());
    EXPECT_FALSE(controller()->playing);
    EXPECT_FALSE(game::LevelScope::level().sounds.playerMoveSound->isPlaying());
    for (auto* o : {joy->RightClickJoystick.get(), joy->LeftClickJoystick.get(), joy->UpClickJoystick.get(),
                    joy->DownClickJoystick.get()})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_NEAR(tank()->position().x, 384 + 10 * 2.56f, 1e-3);
}

TEST_F(PlayerScene, BlockedTankGlidesToItsAnchorThenTheNextTurnAligns) {
    Rows rows = emptyRows();
    // The tank covers its anchor's row and the one below, two columns wide, so bricks in rows 12
    // and 11 block it fully. With its anchor in column 13 it fills columns 13 and 14 and touches
    // the wall.
    put(rows, 12, 15, '#');
    put(rows, 11, 15, '#');
    play(rows);
    place(12, 12);
    steer(1, 0);
    frames(60);
    EXPECT_EQ(game::LevelScope::level().player.playerX, 13);
    const float x = tank()->position().x;
    EXPECT_GE(x, 416.f);
    // The tank moves in whole frame steps and may pass the line by up to one: 12 steps reach
    // 414.72, the 13th 417.28.
    EXPECT_LE(x, 416.f + 128 * 0.02f);
    // Held against the wall: no motion, but the tank still "drives".
    frames(10);
    EXPECT_FLOAT_EQ(tank()->position().x, x);
    EXPECT_TRUE(moving());
    EXPECT_TRUE(controller()->playing);
    steer(0, 1);
    frames(1);
    // The turn takes back that overshoot and starts the climb within the same frame.
    EXPECT_FLOAT_EQ(tank()->position().x, 416);
    EXPECT_GT(tank()->position().y, 384);
}

TEST_F(PlayerScene, TurningUpAlignsXExceptInColumnZeroWhenBlocked) {
    struct Case {
        float x;
        bool wallAbove;
        float wantX;
        bool advances;
    };
    const Case cases[] = {
        {400, false, 384, true}, // column 12, 16 units on: aligned before moving
        {10, false, 0, true},    // column 0: the advance aligns it
        {10, true, 10, false},   // column 0, blocked: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Rows rows = emptyRows();
        if (c.wallAbove) {
            put(rows, 13, 0, '@');
            put(rows, 13, 1, '@');
        }
        play(rows);
        // place() can only put the tank on a cell line, so the offset position is set by hand. The
        // anchor is the truncated cell: 400 / 32 = 12.5 gives 12, and 10 / 32 gives 0.
        tank()->setPosition({c.x, 384, 0});
        game::LevelScope::level().player.playerX = static_cast<int>(c.x / 32);
        game::LevelScope::level().player.playerY = 12;
        // One frame without steering lets the grid step take in the new anchor before the turn is
        // tried.
        frames(1);
        steer(0, 1);
        frames(1);
        EXPECT_FLOAT_EQ(tank()->position().x, c.wantX);
        EXPECT_EQ(tank()->position().y > 384, c.advances);
        // play() does not release the axes, so a held one would drive the tank all through the
        // next case's start-up.
        steer(0, 0);
    }
}

TEST_F(PlayerScene, OwnCellsAreFreeInTheWeightMapAndMarkedFourInTheMap) {
    play(emptyRows());
    place(12, 12);
    // The sweep frees a leftover 4 only if both its row and its column differ from the anchor's,
    // hence one stale cell on each side of that rule.
    game::LevelScope::level().field.map(20, 20) = 4; // stale, away from the tank's row and column
    game::LevelScope::level().field.map(12, 20) = 4; // stale, but in the tank's row: the sweep keeps it
    game::LevelScope::level().field.map(3, 4) = 1;
    frames(1);
    // The footprint is the anchor, the cell to its right and the two below them. In the weight map
    // -1 is free and -2 blocked.
    for (auto [r, c] : {std::pair{12, 12}, {12, 13}, {11, 12}, {11, 13}}) {
        EXPECT_EQ(game::LevelScope::level().player.weightMapPlayer(r, c), -1) << r << "," << c;
        EXPECT_EQ(game::LevelScope::level().field.map(r, c), 4) << r << "," << c;
    }
    EXPECT_EQ(game::LevelScope::level().field.map(20, 20), 0);
    EXPECT_EQ(game::LevelScope::level().field.map(12, 20), 4);
    EXPECT_EQ(game::LevelScope::level().player.weightMapPlayer(3, 4), -2);
    // Every blocking code and every passable one.
    for (int code : {1, 2, 3, 5, 7, 9, 11}) EXPECT_TRUE(PlayerController::blocksPlayer(code)) << code;
    // 4 has to be passable, or the tank would be blocked by its own footprint.
    for (int code : {0, 4, 6, 8, 10, 12}) EXPECT_FALSE(PlayerController::blocksPlayer(code)) << code;
}

TEST_F(PlayerScene, IceWithAWallTwoCellsAheadSlidesOneCellAndHandsSteeringBack) {
    Rows rows = emptyRows();
    // Rows 11 and 12 lie under the tank at the start and row 13 is the cell ahead; steel in row 14
    // then leaves room for exactly one cell of sliding.
    for (int r = 11; r <= 13; ++r)
        for (int c = 12; c <= 13; ++c) put(rows, r, c, 'i');
    put(rows, 14, 12, '@'); // steel: the shot below must not open it
    put(rows, 14, 13, '@');
    play(rows);
    place(12, 12);
    frames(1);
    steer(0, 1);
    frames(1);
    // The stick is released after a single frame, so the rest of the way to y = 416 (row 13) comes
    // from the slide alone.
    steer(0, 0);
    EXPECT_TRUE(controller()->escalator);
    EXPECT_FALSE(game::LevelScope::level().player.permissionActions);
    // Firing stays on during the slide.
    w->findObjectOfType<PlayerInput>()->PressButton("Fire1");
    EXPECT_EQ(bullets().size(), 1u);
    frames(50);
    EXPECT_EQ(tank()->position(), Vec3(384, 416, 0));
    EXPECT_EQ(game::LevelScope::level().player.playerY, 13);
    EXPECT_FALSE(controller()->escalator);
    EXPECT_TRUE(game::LevelScope::level().player.permissionActions);
    EXPECT_FLOAT_EQ(tank()->child(0)->rotation(), 0);
}

TEST_F(PlayerScene, OpenIceSlidesOneToSixWholeCells) {
    Rows rows = emptyRows();
    // The ice runs to row 24, so even six cells from row 8 end at row 14, well short of its edge.
    for (int r = 1; r <= 24; ++r)
        for (int c = 12; c <= 13; ++c) put(rows, r, c, 'i');
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        play(rows);
        // Seeded after play(), so random draws made while the scene loads and starts cannot shift
        // the sequence the slide sees.
        Random::seed(seed);
        place(8, 12);
        frames(1);
        steer(0, 1);
        frames(1);
        steer(0, 0);
        frames(120);
        const float y = tank()->position().y;
        // The stop must be exactly on a cell line, with no tolerance; y = 448, for example, is row
        // 14 and counts as 14 - 8 = 6 cells.
        EXPECT_EQ(std::fmod(y, 32.f), 0) << seed;
        const int cells = static_cast<int>(y / 32) - 8;
        EXPECT_GE(cells, 1) << seed;
        EXPECT_LE(cells, 6) << seed;
        EXPECT_TRUE(game::LevelScope::level().player.permissionActions);
    }
}
