// The pistol, the helmet and the ship on the tanks, and how the pistol and
// the ship last from one level to the next.
#include "BonusFixture.h"
#include "game/bonuses/EnemyPistoletBonus.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/bonuses/ResetBonuses.h"
#include "game/enemies/AITrigger.h"
#include "game/match/LevelScope.h"

using namespace bonus_test;
using G = GameLevelProgress;
using T = BonusesTrigger;

namespace {

// Runs the items through the player's tank: take() puts one under it and waits for the handlers,
// and the small readers look up the tank's children by index. State that outlives a level sits in
// the match and the preference store, which fresh() wipes and a bare build() leaves alone.
struct Carried : BonusScene {
    void fresh(const Rows& rows = emptyRows()) {
        GameLevelProgress::resetToProcessStart();
        // Without this a pistol or ship from the round before would come back with the new level.
        PrefStore::instance().deleteAll();
        BonusesTrigger::OnBonusPickedUp.clear();
        game::LevelScope::level().bonuses.bonusSpawned.clear();
        play(rows);
        place(12, 12);
        frames(1);
    }
    void take(int kind) {
        // playerY is the row and playerX the column. Reading them now makes the item land under
        // the tank wherever it has driven.
        drop(kind, under(game::LevelScope::level().player.playerY, game::LevelScope::level().player.playerX));
        frames(2);
    }
    KorablikBonus* ship() const { return tank()->child(6)->getComponent<KorablikBonus>(); }
    bool shipShown() const { return tank()->child(7)->getComponent<Sprite>()->enabled(); }
    bool shielded() const { return tank()->child(1)->getComponent<Animator>()->getBool("shieldActive"); }
    void setLevel(int level) {
        for (int l = 1; l <= 4; ++l) anim()->setBool("isLevel" + std::to_string(l), l == level);
        G::match().playerTankLevel = level;
    }
};

} // namespace

TEST_F(Carried, ThePistolMakesALevelFourTankWithArmour) {
    // From 1 and 2 the pistol jumps straight to 4; from 4 it must not go past it.
    for (int before : {1, 2, 4}) {
        SCOPED_TRACE(before);
        fresh();
        setLevel(before);
        take(T::Bonus_Pistol);
        EXPECT_EQ(G::match().playerTankLevel, 4);
        for (int l = 1; l <= 4; ++l) EXPECT_EQ(anim()->getBool("isLevel" + std::to_string(l)), l == 4) << l;
        EXPECT_TRUE(controller()->invul);
        EXPECT_TRUE(tank()->getComponent<PistoletBonus>()->pistoleteOn);
        EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 1);
    }
}

TEST_F(Carried, AnEnemysPistolMakesOneGreenTankTheOneThatTookIt) {
    fresh();
    GameObject* bystander = enemyAt(20, 3); // made first: a scene search finds it first
    GameObject* taker = enemyAt(12, 3);
    seconds(1.2);
    drop(T::Bonus_Pistol, taker->position() + Vec3{32, 0, 0});
    frames(2);
    EXPECT_EQ(taker->child(0)->getComponent<Sprite>()->color, (Color{0.05f, 1, 0, 1}));
    EXPECT_EQ(taker->getComponent<AITrigger>()->health, 5);
    EXPECT_TRUE(taker->getComponent<Animator>()->getBool("PistoletikOn"));
    EXPECT_NE(bystander->child(0)->getComponent<Sprite>()->color, (Color{0.05f, 1, 0, 1}));
    EXPECT_EQ(bystander->getComponent<AITrigger>()->health, 1);
    EXPECT_FALSE(bystander->getComponent<Animator>()->getBool("PistoletikOn"));
    EXPECT_TRUE(taker->getComponent<EnemyPistoletBonus>()->pistoleteOn);
    // An enemy's pickup must leave the player's pistol, tank level and stored value as they were,
    // or the next level would start with a pistol the player never took.
    EXPECT_FALSE(tank()->getComponent<PistoletBonus>()->pistoleteOn);
    EXPECT_EQ(G::match().playerTankLevel, 1);
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 0);
}

TEST_F(Carried, TheHelmetShieldsTenSecondsAndTheShipOutlastsIt) {
    struct Case {
        const char* name;
        bool ship;
        int level;
        double secondHelmet; // seconds after the first, or < 0
        bool invulAfter;
    };
    const Case cases[] = {
        {"plain tank", false, 1, -1, false},
        {"level four without a ship", false, 4, -1, false},
        {"with the ship", true, 1, -1, true},
        {"level four with the ship", true, 4, -1, true},
        {"a second helmet after five seconds", false, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLevel(c.level);
        // Taken before t0 is read, so the frames it needs do not count toward the helmet's ten
        // seconds.
        if (c.ship) take(T::Bonus_Korablik);
        const double t0 = w->time().time;
        take(T::Bonus_Kaska);
        EXPECT_TRUE(shielded());
        EXPECT_TRUE(controller()->invul);
        // A second helmet at 5 starts a new ten, so the end moves from 10 to 15, not to 20.
        const double end = c.secondHelmet < 0 ? 10 : c.secondHelmet + 10;
        if (c.secondHelmet >= 0) {
            seconds(t0 + c.secondHelmet - w->time().time);
            take(T::Bonus_Kaska);
        }
        // Looks at 9.8 and 10.2 seconds, or at 14.8 and 15.2 with the second helmet. The look at
        // 14.8 also shows that the first helmet's end at 10 did not leave the shield off.
        seconds(t0 + end - 0.2 - w->time().time);
        EXPECT_TRUE(shielded());
        EXPECT_TRUE(controller()->invul);
        seconds(0.4);
        EXPECT_FALSE(shielded());
        // The shield goes in all five cases, but invul stays with the ship. Level four without a
        // ship loses it, so it is not the level that keeps it.
        EXPECT_EQ(controller()->invul, c.invulAfter);
    }
}

TEST_F(Carried, TheShipIsThePlayersAloneAndTakingItAgainRenewsTheArmour) {
    fresh();
    // This tank has a KorablikBonus of its own on child 1, which must stay off when the player
    // takes the item.
    GameObject* enemy = enemyAt(20, 3);
    frames(1);
    take(T::Bonus_Korablik);
    EXPECT_TRUE(ship()->korablikOn);
    EXPECT_TRUE(shipShown());
    EXPECT_TRUE(tank()->child(6)->getComponent<Collider>()->enabled());
    EXPECT_TRUE(controller()->invul);
    EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 1);
    KorablikBonus* enemyShip = enemy->child(1)->getComponent<KorablikBonus>();
    EXPECT_FALSE(enemyShip->korablikOn);
    EXPECT_FALSE(enemyShip->korablikEnemyOn);
    // Stands in for armour already used up; with it still on, the second pickup would prove
    // nothing.
    controller()->invul = false;
    take(T::Bonus_Korablik);
    EXPECT_TRUE(controller()->invul);
    EXPECT_TRUE(ship()->korablikOn);
}

TEST_F(Carried, TheShipCrossesWaterAndLeavesItWater) {
    Rows rows = emptyRows();
    // A band two rows deep that reaches well past the tank's column 12 on both sides, so driving
    // straight up from row 12 leads through it and not round it.
    for (int c = 8; c <= 16; ++c)
        for (int r = 14; r <= 15; ++r) put(rows, r, c, 'w');
    for (bool withShip : {false, true}) {
        SCOPED_TRACE(withShip);
        fresh(rows);
        if (withShip) take(T::Bonus_Korablik);
        steer(0, 1);
        bool crossedFree = false;
        for (int i = 0; i < 150; ++i) {
            frames(1);
            if (game::LevelScope::level().player.playerY >= 14 && game::LevelScope::level().player.playerY <= 16) crossedFree = true;
        }
        steer(0, 0);
        frames(2);
        EXPECT_EQ(crossedFree, withShip);
        EXPECT_EQ(game::LevelScope::level().player.playerY >= 18, withShip) << game::LevelScope::level().player.playerY;
        // Read after both drives: a ship that changed cells on its way would leave something other
        // than 7.
        for (int c = 8; c <= 16; ++c)
            for (int r = 14; r <= 15; ++r) EXPECT_EQ(game::LevelScope::level().field.map(r, c), 7) << r << "," << c;
    }
}

TEST_F(Carried, PistolAndShipLastIntoTheNextLevelUntilReset) {
    fresh();
    take(T::Bonus_Pistol);
    take(T::Bonus_Korablik);
    // A bare build() and not fresh(), which would wipe the stored values that bring the bonuses
    // into the new level.
    build(emptyRows()); // the next level, past its start screen and shield
    seconds(5.1);
    EXPECT_TRUE(tank()->getComponent<PistoletBonus>()->pistoleteOn);
    EXPECT_TRUE(ship()->korablikOn);
    EXPECT_TRUE(shipShown());
    EXPECT_TRUE(tank()->child(6)->getComponent<Collider>()->enabled());
    EXPECT_TRUE(controller()->invul);
    EXPECT_EQ(G::match().playerTankLevel, 4);

    // Clears the stored values within its first frame. The running tank is not looked at; the
    // effect is checked on the level built next.
    w->createObject("ResetBonuses")->addComponent<ResetBonuses>();
    frames(1);
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 0);
    EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 0);
    build(emptyRows());
    seconds(5.1);
    EXPECT_FALSE(tank()->getComponent<PistoletBonus>()->pistoleteOn);
    EXPECT_FALSE(ship()->korablikOn);
    EXPECT_FALSE(shipShown());

    // Reset() from a control does the same.
    PrefStore::instance().setInt("Pistolet", 1);
    PrefStore::instance().setInt("Korablik", 1);
    ResetBonuses reset;
    reset.Reset();
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet") + PrefStore::instance().getInt("Korablik"), 0);
}
