// Who takes a bonus item and what the item itself does: the points, the
// announcement, the parking, the shields, the time stops and the two effects
// of the bonus manager.
#include <algorithm>

#include "BonusFixture.h"
#include "engine/render/Sprite.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/match/LevelScope.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/PlayerTemplates.h"

using namespace bonus_test;
using G = GameLevelProgress;
using T = BonusesTrigger;

namespace {

// Tests call fresh() themselves instead of leaning on SetUp(), since a loop over kinds or cases
// needs a new match in each round. The test then drops an item under a tank and runs a few frames,
// so that contact and handlers do the work.
struct Pickup : BonusScene {
    // A fresh level with the player's tank at (12, 12), past its shield.
    void fresh() {
        // Score, lives and tank level live in the match, outside the scene. Carried on, they would
        // give the second round of a loop 1000 points where it expects 500.
        GameLevelProgress::resetToProcessStart();
        PrefStore::instance().deleteAll();
        BonusesTrigger::OnBonusPickedUp.clear();
        game::LevelScope::level().bonuses.bonusSpawned.clear();
        announced.clear();
        play(emptyRows());
        place(12, 12);
        frames(1);
        // The event was cleared above, so one recorder is attached per round. With two, a single
        // pickup would be recorded twice.
        listen();
    }
    GameObject* popup() const {
        for (GameObject* o : w->allObjects())
            if (o->name() == "ScorePopup" && !o->isDestroyed()) return o;
        return nullptr;
    }
    // Taking these two kinds raises no OnBonusPickedUp, whoever takes them, so the recorded list
    // must stay empty; the other six give exactly one entry.
    static bool announcedKind(int kind) { return kind != T::Bonus_Kaska && kind != T::Bonus_TimeStop; }
};

} // namespace

TEST_F(Pickup, ThePlayerScoresFiveHundredAndTheItemIsParked) {
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        fresh();
        // For row 12, column 12 this gives x = 12 * 32 + 32 = 416 and y = 384. It is kept because
        // the item moves away when taken, and the popup must appear where it lay.
        const Vec3 at = under(12, 12);
        T* item = drop(kind, at);
        frames(2);
        EXPECT_TRUE(item->playerPicked);
        EXPECT_EQ(item->player.get(), tank());
        // The item is moved off the field, not destroyed: its sound still has to play and handlers
        // still read who took it.
        EXPECT_EQ(item->gameObject()->position(), T::kTakenPlace);
        EXPECT_TRUE(item->SoundBonusPickUP->isPlaying());
        EXPECT_EQ(G::match().score, 500);
        EXPECT_EQ(announced, announcedKind(kind) ? std::vector<int>{kind} : std::vector<int>{});
        GameObject* p = popup();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->position(), at);
        auto* text = p->getComponentInChildren<TextMesh>(true);
        EXPECT_EQ(text->text, "500");
        EXPECT_EQ(text->gameObject()->position(), Vec3(at.x, at.y, 0));
        // Touching the parked item's place again takes nothing more.
        frames(5);
        EXPECT_EQ(G::match().score, 500);
    }
}

TEST_F(Pickup, AnEnemyTakesItForNothingAndWithItsOwnEffect) {
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        fresh();
        GameObject* enemy = enemyAt(12, 3);
        seconds(1.2); // past its first second, whose end clears `invul`
        // Measured from the enemy now, because it may have driven on during the wait. Had it stood
        // still at (96, 384), this would equal under(12, 3), which is (128, 384).
        T* item = drop(kind, enemy->position() + Vec3{32, 0, 0});
        frames(2);
        EXPECT_FALSE(item->playerPicked);
        EXPECT_EQ(item->gameObject()->position(), T::kTakenPlace);
        EXPECT_EQ(G::match().score, 0);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(announced, announcedKind(kind) ? std::vector<int>{kind} : std::vector<int>{});
        // An enemy's Bonus_DestroyAI turns on the player: three lives become two. The other kinds
        // leave the lives alone, Bonus_Life included.
        EXPECT_EQ(G::match().playerLifes, kind == T::Bonus_DestroyAI ? 2 : 3) << "the destroy-all kills the player";
        EXPECT_FALSE(enemy->getComponent<AITrigger>()->dead);
        EXPECT_EQ(G::match().playerTankLevel, 1);
        auto* mv = enemy->getComponent<AIMovement>();
        switch (kind) {
        case T::Bonus_Korablik: {
            EXPECT_TRUE(mv->invul);
            EXPECT_TRUE(enemy->child(1)->getComponent<KorablikBonus>()->korablikEnemyOn);
            EXPECT_TRUE(enemy->child(1)->getComponent<Collider>()->enabled());
            EXPECT_TRUE(enemy->child(2)->getComponent<Sprite>()->enabled());
            EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 0);
            break;
        }
        case T::Bonus_Pistol:
            EXPECT_EQ(item->player.get(), enemy);
            EXPECT_EQ(enemy->child(0)->getComponent<Sprite>()->color, (Color{0.05f, 1, 0, 1}));
            EXPECT_EQ(enemy->getComponent<AITrigger>()->health, 5);
            EXPECT_TRUE(enemy->getComponent<Animator>()->getBool("PistoletikOn"));
            break;
        case T::Bonus_Kaska: {
            auto* shield = enemy->child(6)->getComponent<Animator>();
            EXPECT_TRUE(shield->getBool("shieldActive"));
            // The two waits bracket the end of an enemy's shield: still on after 4.8 seconds, gone
            // after 5.2, so about half as long as the player's ten.
            seconds(4.8);
            EXPECT_TRUE(mv->invul);
            seconds(0.4);
            EXPECT_FALSE(mv->invul);
            EXPECT_FALSE(shield->getBool("shieldActive"));
            EXPECT_FALSE(named("Shield") && tank()->child(1)->getComponent<Animator>()->getBool("shieldActive"))
                << "the player's shield stays off";
            break;
        }
        default: break;
        }
    }
}

TEST_F(Pickup, TheFirstTankToTouchItTakesItAlone) {
    fresh();
    GameObject* enemy = enemyAt(12, 11); // overlapping the player's tank and the item
    frames(1);
    drop(T::Bonus_Life, under(12, 12));
    frames(3);
    EXPECT_EQ(announced.size(), 1u);
    // Which tank wins is left open. If the player does, both sides are true (500 points, 4 lives);
    // if the enemy does, both are false (0 and 3). Points without a life, or a life without
    // points, fail.
    EXPECT_EQ(G::match().score == 500, G::match().playerLifes == 4) << "points and the life go together, to the player only";
    (void)enemy;
}

TEST_F(Pickup, LifeAndUpgradeForThePlayerOnly) {
    struct Case {
        int kind;
        int levelBefore;
        int livesAfter, levelAfter;
    };
    const Case cases[] = {
        {T::Bonus_Life, 1, 4, 1},
        {T::Bonus_UpTank, 1, 3, 2},
        {T::Bonus_UpTank, 3, 3, 4},
        {T::Bonus_UpTank, 4, 3, 4}, // stays at 4, its look set again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.levelBefore);
        fresh();
        G::match().playerTankLevel = c.levelBefore;
        // A fresh tank shows level 1, so that flag goes off before the wanted one goes on. In this
        // order level 1 itself works too: off, then on again.
        anim()->setBool("isLevel1", false);
        anim()->setBool("isLevel" + std::to_string(c.levelBefore), true);
        drop(c.kind, under(12, 12));
        frames(2);
        EXPECT_EQ(G::match().playerLifes, c.livesAfter);
        EXPECT_EQ(G::match().playerTankLevel, c.levelAfter);
        for (int l = 1; l <= 4; ++l) EXPECT_EQ(anim()->getBool("isLevel" + std::to_string(l)), l == c.levelAfter) << l;
    }
}

TEST_F(Pickup, ASecondTimeStopCancelsTheFirstAndRunsItsFullTen) {
    fresh();
    T* first = drop(T::Bonus_TimeStop, under(12, 12));
    frames(2);
    EXPECT_TRUE(G::match().timeStop);
    EXPECT_FALSE(G::match().RandomPermission);
    EXPECT_TRUE(Log::contains("1st"));
    seconds(5);
    drop(T::Bonus_TimeStop, {5000, 5000, 0}); // parked at once: place it under the tank below
    T* second = game::LevelScope::level().bonuses.bonusSpawned.back()->getComponent<T>();
    second->gameObject()->setPosition(under(12, 12));
    frames(2);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "the first one ends now";
    // The first item was taken about five seconds before this moment, so its own ten would run out
    // near t1 + 5. The mark at 5.5 shows that this no longer lifts the stop, and 9.8 and 10.2
    // bracket the second item's full ten.
    const double t1 = w->time().time;
    const std::pair<double, bool> timeline[] = {{5.5, true}, {9.8, true}, {10.2, false}};
    for (auto [t, stopped] : timeline) {
        seconds(t1 + t - w->time().time);
        EXPECT_EQ(G::match().timeStop, stopped) << t;
        EXPECT_EQ(G::match().RandomPermission, !stopped) << t;
    }
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(Pickup, AnEnemysTimeStopFreezesAndBlinksThePlayer) {
    fresh();
    enemyAt(12, 3);
    frames(1);
    T* item = drop(T::Bonus_TimeStop, under(12, 3));
    frames(1);
    const double t0 = w->time().time;
    frames(1);
    EXPECT_TRUE(controller()->freezePlayer);
    EXPECT_FALSE(G::match().timeStop);
    auto* hull = tank()->child(0)->getComponent<Sprite>();
    // Hidden, shown, hidden, shown, hidden, hidden, shown, hidden, shown, hidden.
    const std::pair<double, bool> timeline[] = {
        {0.25, true}, {0.75, false}, {1.25, true}, {1.75, false}, {2.25, true}, {2.75, false}, {3.25, false},
        {3.75, true}, {4.25, false}, {4.75, true}, {5.25, false}, {5.7, true},
    };
    // The samples lie about half a second apart, between the changes, so a frame more or less does
    // not matter. The hull is still shown at 0.25 and is hidden twice running, at 2.75 and 3.25.
    for (auto [t, shown] : timeline) {
        seconds(t0 + t - w->time().time);
        EXPECT_EQ(hull->enabled(), shown) << t;
        EXPECT_EQ(controller()->freezePlayer, t < 5.6) << t;
    }
    EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(Pickup, HandlersAskTheItemJustTakenNotAnOlderOneParkedNearby) {
    fresh();
    GameObject* enemy = enemyAt(12, 3);
    seconds(1.2);
    // An enemy's item first: it stays alive, parked, and a scene search
    // would find it before any later one.
    T* older = drop(T::Bonus_Life, enemy->position() + Vec3{32, 0, 0});
    frames(2);
    ASSERT_FALSE(older->playerPicked);
    drop(T::Bonus_DestroyAI, under(12, 12));
    frames(2);
    EXPECT_TRUE(enemy->getComponent<AITrigger>()->dead) << "the player's destroy-all reaches the enemy";
    // Had the handler read the older item, it would have taken this pickup for an enemy's: the
    // enemy would live and the player would be down to two lives.
    EXPECT_EQ(G::match().playerLifes, 3);
}

TEST_F(Pickup, AShotThatTakesAnEnemysShipRetiresWithoutAnError) {
    fresh();
    // Time stands still, so the enemy stays in the player's lane.
    GameLevelProgress::match().timeStop = true;
    // Set by hand to the pair of values a taken Bonus_TimeStop gives, but with no item whose end
    // would undo them.
    GameLevelProgress::match().RandomPermission = false;
    GameObject* enemy = enemyAt(12, 3);
    seconds(1.2);
    drop(T::Bonus_Korablik, enemy->position() + Vec3{32, 0, 0});
    frames(2);
    auto* ship = part(enemy, EnemyTankPart::ShipContact)->getComponent<KorablikBonus>();
    ASSERT_TRUE(ship->korablikEnemyOn);
    place(2, 3);
    part(tank(), PlayerTankPart::Hull)->setRotation(0);
    frames(1);
    Log::clearRing();
    gun()->Fire();
    frames(60);
    EXPECT_FALSE(ship->korablikEnemyOn) << "the shot took the ship";
    EXPECT_FALSE(enemy->getComponent<AITrigger>()->dead) << "and only the ship";
    EXPECT_FALSE(Log::contains("a sequence cannot start")) << "the bullet went at once, nothing left to retire";
}
