// The gun and its bullets: one or two in flight by tank level, the cool-down,
// the speeds and what a bullet does to what it touches.
#include "PlayerFixture.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"
#include "game/scenes/PlayerTemplates.h"

using namespace player_test;

namespace {
int activeBullets(const std::vector<GameObject*>& v) { return static_cast<int>(v.size()); }
} // namespace

TEST_F(PlayerScene, OneBulletAtLevelsOneAndTwoTheSecondComesAfterOneFiftiethsFromThree) {
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        play(emptyRows());
        GameLevelProgress::match().playerTankLevel = level;
        place(2, 12);
        frames(1);
        auto* input = w->findObjectOfType<PlayerInput>();
        input->PressButton("Fire1"); // through the event and straight to the gun
        EXPECT_EQ(activeBullets(bullets()), 1);
        frames(7); // 0.14 s
        EXPECT_EQ(activeBullets(bullets()), 1);
        frames(1); // 0.16 s
        const int want = level >= 3 ? 2 : 1;
        EXPECT_EQ(activeBullets(bullets()), want);
        EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, want);
        input->Fire1();
        frames(10);
        EXPECT_EQ(activeBullets(bullets()), want);
        for (GameObject* b : bullets()) EXPECT_TRUE(b->getComponent<BulletController>()->playerOwner);
    }
}

TEST_F(PlayerScene, CoolDownHoldsAQuarterSecondAfterAShotThatLandedAtOnce) {
    Rows rows = emptyRows();
    put(rows, 13, 12, '@');
    put(rows, 13, 13, '@');
    play(rows);
    place(12, 12);
    frames(1);
    gun()->Fire();
    frames(1);
    EXPECT_EQ(activeBullets(bullets()), 0); // landed on the steel above
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, 0);
    frames(4);                              // 0.1 s after the shot
    gun()->Fire();
    EXPECT_EQ(activeBullets(bullets()), 0);
    frames(10);                             // 0.3 s
    gun()->Fire();
    EXPECT_EQ(activeBullets(bullets()), 1);
}

TEST_F(PlayerScene, ShotSoundFollowsTheSoundSwitch) {
    for (bool on : {true, false}) {
        play(emptyRows());
        GameLevelProgress::match().sounds = on;
        place(2, 12);
        frames(1);
        gun()->Fire();
        frames(1);
        EXPECT_EQ(activeBullets(bullets()), 1);
        EXPECT_EQ(game::LevelScope::level().sounds.BulletFired->isPlaying(), on);
    }
    GameLevelProgress::match().sounds = true;
}

TEST_F(PlayerScene, BulletSpeedFollowsTheTankLevelInFlight) {
    play(emptyRows());
    place(2, 12);
    frames(1);
    gun()->Fire();
    frames(1);
    GameObject* b = bullets().at(0);
    EXPECT_FLOAT_EQ(b->position().x, 416); // the muzzle, on the hull's axis
    float y0 = b->position().y;
    frames(5);
    EXPECT_NEAR(b->position().y - y0, 480 * 0.1f, 1e-2);
    GameLevelProgress::match().playerTankLevel = 2;
    frames(1);
    y0 = b->position().y;
    frames(5);
    EXPECT_NEAR(b->position().y - y0, 640 * 0.1f, 1e-2);
}

namespace {
struct TagCase {
    const char* name;
    char cell;           // what stands at row 8, columns 12 and 13 ('.' for none)
    const char* standIn; // or a stand-in object's tag in the bullet's way
    bool pistol;
    bool fliesOn;        // the bullet is still in flight past the target
    int counted;         // BulletsFromPlayer afterwards
    const char* blow;    // explosion left behind, "" for none
};
} // namespace

TEST_F(PlayerScene, BulletContactsByTag) {
    const TagCase cases[] = {
        {"brick", '#', "", false, false, 0, "WallBlow"},
        {"steel", '@', "", false, false, 0, "BlowForBullet"},
        {"water", 'w', "", false, true, 1, ""},
        {"woods", 'T', "", false, true, 1, ""},
        // The pistol's bullet cuts the woods down and flies on, counted down.
        {"woods under the pistol", 'T', "", true, true, 0, ""},
        {"bonus", '.', "Bonus", false, true, 0, ""},
        {"enemy", '.', "Enemy", false, false, 0, "BlowForBullet"},
        {"untagged", '.', "Untagged", false, true, 1, ""},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = emptyRows();
        if (c.cell != '.') {
            put(rows, 8, 12, c.cell);
            put(rows, 8, 13, c.cell);
        }
        play(rows);
        if (c.pistol) tank()->getComponent<PistoletBonus>()->pistoleteOn = true;
        if (*c.standIn) {
            GameObject* o = w->createObject("StandIn");
            o->setTag(c.standIn);
            o->setPosition({416, 272, 0}); // across the bullet's path, row 8
            o->addComponent<Collider>(Vec2{48, 48});
        }
        place(2, 12);
        frames(1);
        gun()->Fire();
        GameObject* b = bullets().at(0);
        std::string blown; // the first explosion's name, read while it still plays
        for (int i = 0; i < 30; ++i) { // 0.6 s: 288 units, well past row 8
            frames(1);
            if (blown.empty() && !game::LevelScope::level().enemies.blowList.empty())
                if (GameObject* e = game::LevelScope::level().enemies.blowList[0].get()) blown = e->name();
        }
        EXPECT_EQ(b->activeSelf(), c.fliesOn) << b->position().x << "," << b->position().y;
        if (c.fliesOn) {
            EXPECT_GT(b->position().y, 300);
        }
        EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, c.counted);
        ASSERT_EQ(game::LevelScope::level().enemies.blowList.size(), *c.blow ? 1u : 0u);
        EXPECT_EQ(blown, c.blow);
        if (c.pistol) {
            int woods = 0;
            for (auto& r : game::LevelScope::level().field.allObject) woods += r && r->activeInHierarchy() ? 1 : 0;
            EXPECT_EQ(woods, 0); // both blocks cut down
        }
    }
}

TEST_F(PlayerScene, EnemyBulletsPassEnemiesAndDoNotCount) {
    play(emptyRows());
    place(2, 2); // out of the way
    GameObject* o = w->createObject("StandIn");
    o->setTag("Enemy");
    o->setPosition({416, 272, 0});
    o->addComponent<Collider>(Vec2{48, 48});
    GameObject* b = enemyBullet({416, 160, 0}, 0);
    frames(20); // 192 units up, through the stand-in
    EXPECT_TRUE(b->activeSelf());
    EXPECT_GT(b->position().y, 300);
    EXPECT_TRUE(game::LevelScope::level().enemies.blowList.empty());
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, 0);
}

TEST_F(PlayerScene, ATankWideShotOpensTwoBrickCellsInTwoShots) {
    Rows rows = emptyRows();
    put(rows, 8, 12, '#');
    put(rows, 8, 13, '#');
    play(rows);
    place(2, 12);
    frames(1);
    gun()->Fire();
    frames(30);
    EXPECT_EQ(game::LevelScope::level().field.map(8, 12), 1); // the lower halves are gone
    gun()->Fire();
    frames(30);
    EXPECT_EQ(game::LevelScope::level().field.map(8, 12), 0);
    EXPECT_EQ(game::LevelScope::level().field.map(8, 13), 0);
    EXPECT_EQ(game::LevelScope::level().enemies.blowList.size(), 2u);
}

TEST_F(PlayerScene, BulletsCancelEachOtherAndTheCountDropsOnce) {
    play(emptyRows());
    place(2, 12);
    frames(1);
    GameLevelProgress::match().playerTankLevel = 3;
    gun()->Fire();
    GameObject* mine = bullets().at(0);
    GameObject* theirs = enemyBullet({416, 600, 0}, 180); // head-on, on the same line
    frames(40);
    EXPECT_FALSE(mine->activeSelf());
    EXPECT_FALSE(theirs->activeSelf());
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, 0);
}

TEST_F(PlayerScene, TwoPartsAtOnceCountABulletDownOnce) {
    // Two bullets in flight; the first lands on two brick blocks in one step.
    Rows rows = emptyRows();
    put(rows, 8, 12, '#');
    put(rows, 8, 13, '#');
    play(rows);
    GameLevelProgress::match().playerTankLevel = 3;
    place(2, 12);
    frames(1);
    gun()->Fire();
    gun()->Fire();
    frames(8); // the second is out, the first still short of the wall
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, 2);
    frames(12);
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, activeBullets(bullets()));
}

TEST_F(PlayerScene, ABulletLeavingTheViewRetiresAndCountsDown) {
    play(emptyRows());
    // Fired sideways from outside the border's reach: nothing stops it but the view's edge.
    GameObject* b = gun()->bulletInUse.get();
    b->setPosition({1100, 400, 0});
    b->setRotation(270);
    b->getComponent<BulletController>()->counted = true;
    b->getComponent<BulletController>()->playerOwner = true;
    game::LevelScope::level().player.BulletsFromPlayer = 1;
    b->setActive(true);
    frames(40);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(game::LevelScope::level().player.BulletsFromPlayer, 0);
}

// A shot cuts brick the same way whichever way it flies: the near half of the
// block falls, aligned with the tank's lane or a few units off it.
TEST_F(PlayerScene, AShotTakesTheNearHalfOfABrickFromEverySide) {
    struct Case {
        const char* name;
        int row, col;      // the tank's anchor
        float facing;      // degrees counter-clockwise from up
        Vec2 off;          // a few units off the lane, across the flight
        Vec2 nearSide;     // where the parts that must fall lie, from the block's centre
    };
    const Case cases[] = {
        {"from below", 8, 12, 0, {0, 0}, {0, -1}},    {"from below, off", 8, 12, 0, {-3, 0}, {0, -1}},
        {"from above", 17, 12, 180, {0, 0}, {0, 1}},  {"from above, off", 17, 12, 180, {3, 0}, {0, 1}},
        {"from the left", 13, 8, 270, {0, 0}, {-1, 0}}, {"from the left, off", 13, 8, 270, {0, -3}, {-1, 0}},
        {"from the right", 13, 14, 90, {0, 0}, {1, 0}}, {"from the right, off", 13, 14, 90, {0, 3}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows = emptyRows();
        put(rows, 12, 12, '#');
        play(rows);
        place(c.row, c.col);
        tank()->setPosition(tank()->position() + Vec3{c.off.x, c.off.y, 0});
        part(tank(), PlayerTankPart::Hull)->setRotation(c.facing);
        frames(1);
        gun()->Fire();
        frames(40);
        const Vec3 centre{12 * 32 + 16, 12 * 32 + 16, 0};
        int standing = 0, nearStanding = 0;
        for (GameObject* p : w->allObjects()) {
            if (p->name().rfind("BrickPart", 0) != 0 || !p->activeInHierarchy()) continue;
            ++standing;
            const Vec3 d = p->position() - centre;
            nearStanding += d.x * c.nearSide.x + d.y * c.nearSide.y > 0;
        }
        EXPECT_EQ(standing, 2) << "one shot takes two of the four parts";
        EXPECT_EQ(nearStanding, 0) << "and they are the two facing the tank";
        EXPECT_EQ(game::LevelScope::level().field.map(12, 12), 1) << "the block still stands";
    }
}
