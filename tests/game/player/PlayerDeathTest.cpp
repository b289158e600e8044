// An enemy bullet on the player's tank: death, lives, the release and the
// shield, the ship and the level-4 armour; and the level start screen.
#include "PlayerFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/match/LevelScope.h"
#include "game/screens/GameStart.h"
#include "game/player/PlayerTrigger.h"
#include "game/screens/LevelEnd.h"
#include "tests/game/WorldText.h"

using namespace player_test;

namespace {
// Both helpers reach the effect by its child index, so they depend on the order of the tank's
// children: 1 carries the shield animator and 2 the release animator.
bool releasing(GameObject* tank) { return tank->child(2)->getComponent<Animator>()->getBool("Release"); }
bool shielded(GameObject* tank) { return tank->child(1)->getComponent<Animator>()->getBool("shieldActive"); }
} // namespace

// The waits follow one sequence: the hit and return to the start cell within 12 frames, then the
// release, then the shield. invul spans both effects, so it must still be true when the release
// flag has dropped, and goes false only with the shield.
TEST_F(PlayerScene, DeathCostsALifeAndTheTankComesBackReleasedAndShielded) {
    play(emptyRows());
    // Level, animator flag and "Pistolet" are all moved off their reset values first, otherwise
    // the checks after the death would pass without any reset.
    GameLevelProgress::match().playerTankLevel = 3;
    anim()->setBool("isLevel3", true);
    PrefStore::instance().setInt("Pistolet", 1);
    place(12, 12);
    frames(1);
    // The bullet starts above the tank and flies down into it, so the frames that follow cover its
    // flight as well as the death.
    enemyBullet({416, 500, 0}, 180);
    frames(12);
    EXPECT_EQ(GameLevelProgress::match().playerLifes, 2);
    EXPECT_EQ(GameLevelProgress::match().playerTankLevel, 1);
    EXPECT_TRUE(anim()->getBool("isLevel1"));
    EXPECT_FALSE(anim()->getBool("isLevel3"));
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 0);
    // A cell is 32 units, so playerX 8 and playerY 1 give 8 * 32 = 256 and 1 * 32 = 32. The map
    // takes the row first, hence map(1, 8) for the same cell. The old cell must read 0, or the
    // tank would occupy two places.
    EXPECT_EQ(tank()->position(), Vec3(256, 32, 0));
    EXPECT_EQ(game::LevelScope::level().player.playerX, 8);
    EXPECT_EQ(game::LevelScope::level().player.playerY, 1);
    EXPECT_EQ(game::LevelScope::level().field.map(1, 8), 4);
    EXPECT_EQ(game::LevelScope::level().field.map(12, 12), 0);
    EXPECT_TRUE(releasing(tank()));
    EXPECT_TRUE(controller()->invul);
    EXPECT_FALSE(tank()->child(0)->activeSelf());
    EXPECT_FALSE(game::LevelScope::level().player.permissionActions);
    EXPECT_FALSE(Log::contains("vibrate")); // "Vibro" absent
    // A second enemy bullet during the release does nothing.
    enemyBullet({288, 150, 0}, 180);
    frames(20);
    EXPECT_EQ(GameLevelProgress::match().playerLifes, 2);
    seconds(0.8);
    EXPECT_FALSE(releasing(tank()));
    EXPECT_TRUE(shielded(tank()));
    // Driving and firing come back when the release ends, while the shield is still up.
    EXPECT_TRUE(game::LevelScope::level().player.permissionActions);
    EXPECT_TRUE(gun()->permissionFire);
    EXPECT_TRUE(controller()->invul);
    seconds(2.1);
    EXPECT_FALSE(shielded(tank()));
    EXPECT_FALSE(controller()->invul);
}

TEST_F(PlayerScene, LastLifeLocksMenuAndPauseAndHandsOverToTheGameOver) {
    play(emptyRows());
    // With this preference set the death must log "vibrate"; the test above checks the silent
    // case.
    PrefStore::instance().setString("Vibro", "01");
    GameObject* endings = w->createObject("Endings");
    auto* endingsProgress = endings->addComponent<LevelEnd>();
    // The game over locks the buttons it is given here, so they have to be the same scene objects
    // that are checked below.
    endingsProgress->menuBtn = named("MenuButton")->getComponent<Button>();
    endingsProgress->pauseBtn = named("PauseButton")->getComponent<Button>();
    game::LevelScope::level().gameProgress = endingsProgress;
    GameLevelProgress::match().playerLifes = 1;
    place(12, 12);
    frames(1);
    // Set by hand so that the check after the death shows it being cleared.
    controller()->escalator = true;
    enemyBullet({416, 500, 0}, 180);
    frames(12);
    // The last life went to 0; the game over that follows a frame later marks
    // the game as over (-1) and sends the world to "0".
    EXPECT_EQ(GameLevelProgress::match().livesShown(), -1);
    EXPECT_EQ(GameLevelProgress::match().at.currWorld.text(), "0");
    EXPECT_FALSE(tank()->activeSelf());
    EXPECT_FALSE(controller()->escalator);
    EXPECT_TRUE(Log::contains("vibrate"));
    EXPECT_TRUE(Log::contains("GameOver!"));
    EXPECT_FALSE(named("MenuButton")->getComponent<Button>()->interactable);
    EXPECT_FALSE(named("PauseButton")->getComponent<Button>()->interactable);
    // An ordinary death brings the tank back within 12 frames, so two more seconds show that no
    // late return follows.
    seconds(2);
    EXPECT_FALSE(tank()->activeSelf());
    // The component belongs to an object of this world, but the level scope is reached globally,
    // so the pointer is cleared before the test ends.
    game::LevelScope::level().gameProgress = nullptr;
}

// Protection is used up one layer per bullet: the first takes the ship and leaves level 4, the
// second lowers 4 to 3 and ends invul. Neither costs a life, so the count stays at 3.
TEST_F(PlayerScene, InvulnerableTankLosesItsShipThenItsLevelFourArmour) {
    play(emptyRows());
    place(12, 12);
    frames(1);
    auto* ship = tank()->child(6)->getComponent<KorablikBonus>();
    // The ship's state is spread over the component flag, the sprite and the preference, so all
    // three are set to match a ship really picked up.
    ship->korablikOn = true;
    tank()->child(7)->getComponent<Sprite>()->setEnabled(true);
    PrefStore::instance().setInt("Korablik", 1);
    GameLevelProgress::match().playerTankLevel = 4;
    controller()->invul = true;
    enemyBullet({416, 500, 0}, 180);
    frames(20);
    EXPECT_FALSE(ship->korablikOn);
    EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 0);
    EXPECT_EQ(GameLevelProgress::match().playerTankLevel, 4);
    EXPECT_TRUE(controller()->invul); // level 4 keeps it
    enemyBullet({416, 500, 0}, 180);
    frames(20);
    EXPECT_EQ(GameLevelProgress::match().playerTankLevel, 3);
    EXPECT_FALSE(controller()->invul);
    EXPECT_EQ(GameLevelProgress::match().playerLifes, 3);
    EXPECT_TRUE(tank()->activeSelf());
}

TEST_F(PlayerScene, AShipCarriedOverKeepsTheTankSafeAfterTheShield) {
    // The preference has to be stored before build, because the ship is carried over while the
    // level starts.
    PrefStore::instance().setInt("Korablik", 1);
    build(emptyRows());
    // Long enough for the two-second start screen and the shield after it, so invul can then only
    // be owed to the ship.
    seconds(5.1);
    EXPECT_TRUE(controller()->invul);
    EXPECT_TRUE(tank()->child(6)->getComponent<KorablikBonus>()->korablikOn);
}

TEST_F(PlayerScene, StartScreenShowsTheLevelAndStartsPlayAfterTwoSeconds) {
    struct Case {
        const char* world;
        int level;
        const char* shown; // per-world object shown, "" for none
    };
    // World "4" expects none of the three objects, so each of them must be inactive there.
    for (const Case& c : {Case{"2", 12, "Snd"}, Case{"4", 3, ""}, Case{"1", 1, "Fst"}}) {
        SCOPED_TRACE(c.world);
        build(emptyRows(), c.world, c.level);
        // Each pass builds the scene again, so the start screen is looked up after build and not
        // kept from the previous case.
        auto* gs = w->findObjectOfType<GameStart>();
        frames(1);
        EXPECT_EQ(gs->currLevel->text, "Level " + std::to_string(c.level));
        for (const char* n : {"Fst", "Snd", "Trd"}) EXPECT_EQ(named(n)->activeSelf(), std::string(n) == c.shown) << n;
        EXPECT_FALSE(named("MenuButton")->getComponent<Button>()->interactable);
        seconds(0.8);
        // sY begins at 0, is near 5.6 at this point and is back to 0.15 or less when play starts.
        EXPECT_NEAR(gs->sY, 5.6f, 0.15f);
        seconds(1.15); // 1.96 s
        // The checks on either side of the two-second mark are three frames apart, so a start that
        // is slightly early or late fails.
        EXPECT_FALSE(named("Scripts")->activeSelf());
        EXPECT_TRUE(named("StartLevel")->activeSelf());
        frames(3);     // 2.02 s
        EXPECT_TRUE(named("Scripts")->activeSelf());
        EXPECT_FALSE(named("StartLevel")->activeSelf());
        EXPECT_LE(gs->sY, 0.15f);
        EXPECT_TRUE(named("MenuButton")->getComponent<Button>()->interactable);
    }
}

TEST_F(PlayerScene, StartScreenStandsStillWhileTimeIsStopped) {
    build(emptyRows());
    auto* gs = w->findObjectOfType<GameStart>();
    w->time().timeScale = 0;
    // Three seconds would be enough to start play if the screen ignored timeScale.
    seconds(3);
    EXPECT_EQ(gs->sY, 0);
    EXPECT_FALSE(named("Scripts")->activeSelf());
    w->time().timeScale = 1;
    seconds(2.1);
    EXPECT_TRUE(named("Scripts")->activeSelf());
}

TEST_F(PlayerScene, NoLevelChosenOpensTheChooserAndNeverStartsPlay) {
    build(emptyRows(), "1", 1, false);
    frames(1);
    EXPECT_FALSE(named("StartLevel")->activeSelf());
    EXPECT_FALSE(named("Fire1")->getComponent<Button>()->interactable);
    EXPECT_FALSE(named("Fire2")->getComponent<Button>()->interactable);
    EXPECT_FALSE(named("PauseButton")->getComponent<Button>()->interactable);
    // Longer than the two-second start screen, so "Scripts" would be active by now if the
    // countdown had run.
    seconds(3);
    EXPECT_FALSE(named("Scripts")->activeSelf());
    EXPECT_TRUE(named("PauseButton")->getComponent<Button>()->interactable); // the map's one-second unlock
}
