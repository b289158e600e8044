// The base ring under the base-defence bonus, and a bullet on the base.
#include "BonusFixture.h"
#include "engine/ui/Button.h"
#include "game/bonuses/BaseManager.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerTrigger.h"
#include "game/screens/LevelEnd.h"

using namespace bonus_test;

namespace {

struct Ring : BonusScene {
    void SetUp() override {
        BonusScene::SetUp();
        build(ringRows(), "1", 1, false); // the field alone, no player
        frames(2);
        ASSERT_EQ(game::LevelScope::level().field.baseTexture.size(), 8u);
    }
    GameObject* block(int i) const { return game::LevelScope::level().field.baseTexture[static_cast<size_t>(i)].get(); }
    static int cell(int i) { return game::LevelScope::level().field.map(kRing[i][0], kRing[i][1]); }
    // The ring is steel / brick / gone, as a tank or a bullet meets it.
    std::string look() const {
        int steel = 0, brick = 0, gone = 0;
        for (int i = 0; i < 8; ++i) {
            const bool shown = block(i)->activeSelf() && cell(i) == 5;
            if (!shown) ++gone;
            else if (block(i)->getComponent<Wall>()->isInvulnarable) ++steel;
            else ++brick;
        }
        if (steel == 8) return "steel";
        if (brick == 8) return "brick";
        if (gone == 8) return "gone";
        return "mixed";
    }
    void pickup(bool byPlayer) {
        takenItem(BonusesTrigger::Base_Defense, byPlayer);
        BonusesTrigger::OnBonusPickedUp.invoke(BonusesTrigger::Base_Defense);
    }
    // Runs to `t` seconds after the first pickup (which happened at `t0`).
    void runTo(double t0, double t) { seconds(t0 + t - w->time().time); }
};

} // namespace

TEST_F(Ring, PlayerPickupStandsTheRingAgainAsSteelThenBlinksBackToBrick) {
    // Two blocks damaged first: one gone, one with two parts shot away.
    block(0)->getComponent<WallCleanse>()->Cleanse();
    block(3)->child(0)->setActive(false);
    block(3)->child(1)->setActive(false);
    block(3)->getComponent<WallCleanse>()->wallsAlive = 2;
    ASSERT_EQ(cell(0), 0);

    struct Case {
        const char* name;
        double second; // a second player pickup this long after the first, or < 0
        std::vector<std::pair<double, const char*>> timeline;
    };
    const Case cases[] = {
        {"one pickup",
         -1,
         {{0, "steel"}, {16.9, "steel"}, {17.25, "brick"}, {17.75, "steel"}, {18.25, "brick"}, {18.75, "steel"},
          {19.25, "brick"}, {19.75, "steel"}, {20.25, "brick"}, {30, "brick"}}},
        // Nothing stops the first: its blinking and its end act on the ring
        // while the second still counts to its own seventeen seconds.
        {"second pickup ten seconds on",
         10,
         {{16.9, "steel"}, {17.25, "brick"}, {17.75, "steel"}, {20.25, "brick"}, {26.9, "brick"}, {27.25, "brick"},
          {27.75, "steel"}, {30.25, "brick"}}},
    };
    for (const Case& c : cases) {
        const double t0 = w->time().time;
        pickup(true);
        bool secondDone = c.second < 0;
        for (auto [t, expected] : c.timeline) {
            if (!secondDone && t > c.second) {
                runTo(t0, c.second);
                pickup(true);
                secondDone = true;
            }
            runTo(t0, t);
            EXPECT_EQ(look(), expected) << c.name << " at " << t;
            if (t == 0)
                for (int i = 0; i < 8; ++i) {
                    EXPECT_EQ(block(i)->getComponent<WallCleanse>()->wallsAlive, 4) << i;
                    for (int p = 0; p < 4; ++p) EXPECT_TRUE(block(i)->child(p)->activeSelf()) << i << " part " << p;
                }
        }
        seconds(5); // the second sequence of the second case ends
    }
}

TEST_F(Ring, EnemyPickupTearsTheRingDownForFiveSecondsAndBringsItBackWhole) {
    block(2)->child(3)->setActive(false);
    block(2)->getComponent<WallCleanse>()->wallsAlive = 3;
    const double t0 = w->time().time;
    pickup(false);
    const std::pair<double, const char*> timeline[] = {
        {0, "gone"}, {4.9, "gone"}, {5.25, "brick"}, {5.75, "gone"}, {6.25, "brick"}, {12, "brick"},
    };
    for (auto [t, expected] : timeline) {
        runTo(t0, t);
        EXPECT_EQ(look(), expected) << "at " << t;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(block(i)->getComponent<WallCleanse>()->wallsAlive, 4) << i;
        // Back whole: four hits bring a block down again, as the count says.
        for (int p = 0; p < 4; ++p) EXPECT_TRUE(block(i)->child(p)->activeSelf()) << i << " part " << p;
    }
}

TEST_F(Ring, OtherBonusesAndAnUnseenTakerLeaveTheRingAlone) {
    BonusesTrigger* life = takenItem(BonusesTrigger::Bonus_Life, true);
    BonusesTrigger::OnBonusPickedUp.invoke(BonusesTrigger::Bonus_Life);
    EXPECT_EQ(look(), "brick");
    w->destroy(life->gameObject());
    frames(1);
    // No item at all in the scene: nothing to ask who took it.
    BonusesTrigger::OnBonusPickedUp.invoke(BonusesTrigger::Base_Defense);
    seconds(1);
    EXPECT_EQ(look(), "brick");
}

TEST_F(Ring, ABulletOnTheBaseEndsTheGameWhoeverFiredIt) {
    GameObject* endings = w->createObject("Endings");
    auto* endingsProgress = endings->addComponent<LevelEnd>();
    endingsProgress->menuBtn = named("MenuButton")->getComponent<Button>();
    endingsProgress->pauseBtn = named("PauseButton")->getComponent<Button>();
    game::LevelScope::level().gameProgress = endingsProgress;
    struct Case {
        const char* name;
        const char* tag;
        bool playerBullet;
        bool ends;
    };
    const Case cases[] = {
        {"enemy bullet", "Bullet", false, true},
        {"player's own bullet", "Bullet", true, true},
        {"a tank touching it", "Enemy", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLevelProgress::match().newGame(); // the case before may have ended the game
        GameLevelProgress::match().playerLifes = 2;
        Log::clearRing();
        GameObject* b = stillBullet({400, 16, 0}, c.playerBullet); // on one quarter only
        b->setTag(c.tag);
        frames(1);
        EXPECT_EQ(GameLevelProgress::match().livesShown(), c.ends ? -1 : 2);
        EXPECT_EQ(Log::contains("GameOver!"), c.ends);
        EXPECT_EQ(Log::contains("vibrate"), false); // "Vibro" absent
        if (c.ends) {
            // The whole base falls, not just the quarter hit.
            for (GameObject* q : w->findAllWithTag("Base"))
                EXPECT_TRUE(q->child(0)->getComponent<Animator>()->getBool("IsDestroyed"));
            EXPECT_TRUE(named("Explosion")->getComponent<SoundSource>()->isPlaying());
            EXPECT_FALSE(named("MenuButton")->getComponent<Button>()->interactable);
        }
        w->destroy(b);
        frames(1);
    }
    // A second bullet repeats it all, with the vibration when it is on.
    PrefStore::instance().setString("Vibro", "01");
    Log::clearRing();
    stillBullet({440, 48, 0}, false);
    frames(1);
    EXPECT_TRUE(Log::contains("vibrate"));
    EXPECT_TRUE(Log::contains("GameOver!"));
    game::LevelScope::level().gameProgress = nullptr;
}
