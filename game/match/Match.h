#pragma once
// The match: every value a game carries from level to level and across scene
// loads, as one value. Its owner (GameLevelProgress::match()) is the only
// place it lives; the attract mode saves and restores it whole, and a new
// field needs no other list kept by hand.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The world of the match: one of the shipped worlds, or one of two marks that
// name none: nothing chosen yet (a fresh run, a game scene opened on its level
// grid), or the mark a lost game leaves until the menu puts the last world back
// or a cartridge chooses one; or the custom world of a level the player made.
// Its text, "1".."5", "0" after a game over, "" for none and "custom", is what
// the dumps show and the suffix of the passed-level keys (which a custom
// level never writes).
class WorldNo {
public:
    static constexpr int32_t kWorlds = 5;

    constexpr WorldNo() = default; // none chosen
    static constexpr WorldNo none() { return {}; }
    static constexpr WorldNo afterGameOver() { return WorldNo(kAfterGameOver); }
    // A level the player made (the level editor, --level-file): no world of
    // the five, so no shipped world's progress, grid or passed levels.
    static constexpr WorldNo custom() { return WorldNo(kCustom); }
    // World n of 1..kWorlds; nothing for any other number.
    static constexpr std::optional<WorldNo> shipped(int32_t n) {
        if (n < 1 || n > kWorlds) return std::nullopt;
        return WorldNo(static_cast<int8_t>(n));
    }
    // Back from its text; nothing for a text that is none of the eight.
    static std::optional<WorldNo> fromText(std::string_view text);

    constexpr bool isShipped() const { return n_ >= 1; }
    constexpr bool isNone() const { return n_ == kNone; }
    constexpr bool isAfterGameOver() const { return n_ == kAfterGameOver; }
    constexpr bool isCustom() const { return n_ == kCustom; }
    // 1..kWorlds for a shipped world, 0 for a mark or a custom level.
    constexpr int32_t number() const { return n_ >= 1 ? n_ : 0; }
    std::string text() const;

    constexpr bool operator==(const WorldNo&) const = default;

private:
    static constexpr int8_t kNone = -1;
    static constexpr int8_t kAfterGameOver = 0;
    static constexpr int8_t kCustom = -2;
    constexpr explicit WorldNo(int8_t n) : n_(n) {}
    int8_t n_ = kNone;
};

// The level being played: the world and the level within it, set together.
struct MatchLevel {
    WorldNo currWorld;
    int32_t currLevel = 1;
};

struct Match {
    static constexpr int32_t kLives = 3;
    static constexpr int32_t kEnemiesPerLevel = 20;
    static constexpr int32_t kAdOffers = 3;

    // Written by the runner's --world/--level, the main menu's cartridge, the
    // level grid and the tally; read by the map builder when scene 2 is built
    // (the whole path: docs/levels.md).
    MatchLevel at;
    WorldNo lastWorld; // the world of the game that was just lost
    int32_t playerLifes = kLives;
    int32_t playerTankLevel = 1;
    int32_t score = 0;
    int32_t HiScore = 20000;
    int32_t gameHiScore = 0;
    // The final score of the last game lost, which the high-score screen and
    // the main menu show after it (gameScoreKept()).
    int32_t currScore = 0;
    // The level's enemies: activated, still to destroy, on the field now.
    int32_t AIalreadySpawned = 0;
    int32_t aiCount = kEnemiesPerLevel;
    int32_t AIAlive = 0;
    // Kills in this level by enemy grade, for the tally.
    int32_t FirstAIDead = 0;
    int32_t SecondAIDead = 0;
    int32_t ThirdAIDead = 0;
    int32_t FourthAIDead = 0;
    int32_t passedLevels = 0;
    int32_t passedLevelsPrefs = 0;
    int32_t adsCount = kAdOffers;
    bool sounds = true;
    bool LevelSelected = false;
    bool RandomPermission = true;
    bool timeStop = false;
    bool adsPermission = true;
    // A level opened straight from the command line begins a new game without
    // the main menu; the game scene then drops the carried bonuses itself.
    bool newGameWithoutMenu = false;

    // The choice of a level. A cartridge: its world, its grid opens next.
    void worldChosen(WorldNo world);
    // A slot of the grid (or the menu's cursor on it): the level to play.
    void levelChosen(int32_t level);
    // The next game scene opens on the level grid.
    void levelUnchosen() { LevelSelected = false; }
    // The runner's --world/--level or the demonstration: a level opened
    // without the main menu, which the game scene starts as a new game.
    void levelOpenedDirectly(WorldNo world, int32_t level);
    // A level the player made is played (--level-file, the editor's Play):
    // a new game of its own on the custom world, as a direct opening.
    void customLevelOpened() { levelOpenedDirectly(WorldNo::custom(), 1); }
    // The game scene has taken the direct opening (dropped the carried bonuses).
    void directOpeningTaken() { newGameWithoutMenu = false; }
    // After a lost game the world is its mark: the world that was played again.
    void worldRestored();
    // The record and the passed levels, read from the store.
    void storedProgressRead(int32_t record, int32_t passed);

    // The level's enemies. One comes onto the field from a spawn point.
    void enemyActivated() { ++AIalreadySpawned; }
    void enemyEntered() { ++AIAlive; }
    // The player destroyed an enemy of this grade (1..4), worth these points.
    void enemyKilled(int32_t grade, int32_t points);
    // An enemy is gone from the field, by whatever means: one fewer to come.
    void enemyDestroyed();

    // Points for the player (a bonus picked up; an enemy's go with enemyKilled).
    void scored(int32_t points) { score += points; }
    // The extra life of the life bonus.
    void lifeGained() { ++playerLifes; }
    // The tank grade: one up (a star, to grade 4 at most), the gun's grade 4,
    // the gun's armour hit (back to 3), the first grade after a lost life.
    void gradeUp();
    void gunTaken() { playerTankLevel = 4; }
    void gunArmourHit() { playerTankLevel = 3; }
    void gradeLost() { playerTankLevel = 1; }

    // The time-stop bonus holds the enemies; time runs again at its end, and
    // at a level's start, the tally and the demonstration.
    void timeStopped();
    void timeRuns();
    // An enemy's random drive goes on (time is not stopped).
    void roamAllowed() { RandomPermission = true; }

    // The offers of an extra life: all of them again (a level begins, the
    // menu starts again), one made now, one turned down (no more this game).
    void offersRenewed();
    void offerMade() { adsPermission = false; }
    void offerDeclined();

    // The level's end: won (the last enemy gone, the tally follows) or lost
    // (gameOver()); none while it is played.
    enum class Ending : uint8_t { None, Won, Lost };
    Ending ending() const { return ending_; }
    // The level is over, won or lost: what the dump shows under this name,
    // and what the spawner, the menus and the computer player stop on.
    bool gameOverState() const { return ending_ != Ending::None; }
    // The last enemy is gone (a lost game stays lost). A new level's field
    // clears the ending.
    void levelCleared() {
        if (ending_ == Ending::None) ending_ = Ending::Won;
    }
    void levelBuilt() { ending_ = Ending::None; }
    // The game-over screens are done: the main menu comes.
    void gameOverLeft() { ending_ = Ending::None; }
    // The score beats the record: both records take it.
    void recordBeaten();
    // The score leaves the match for the main menu's record: it is returned
    // and the match's is 0.
    int32_t scoreTaken();
    // A lost game's score leaves the match (scoreTaken()) and is kept as the
    // last game's, for the high-score screen.
    void gameScoreKept() { currScore = scoreTaken(); }
    // A lost game leaves its world: it is kept as the last one, and the
    // match's world is the lost game's mark.
    void worldLeftAfterLoss();
    // A won level counts once among the passed levels: the first win of
    // this level (`firstTime`), and only up to every level of every world.
    void levelPassed(bool firstTime, int32_t maxPassed);
    // On to the next level of the world.
    void nextLevel() { ++at.currLevel; }
    // The world's last level is won: no level chosen, the level not over.
    void worldEnded();

    // The game is lost: the last life went (and no extra one was taken) or
    // the base was hit. A state of its own; the lives keep what was left.
    bool over() const { return over_; }
    // The lives as the dumps and the tally read them: -1 once the game is over.
    int32_t livesShown() const { return over_ ? -1 : playerLifes; }
    // The game can go on: lives left and the game not over.
    bool livesLeft() const { return !over_ && playerLifes >= 1; }

    // A new game's counters: three lives, the first tank grade, no score,
    // twenty enemies to come and none of them met yet, the game not over.
    void newGame();
    // The level's enemy counters back to a level's start, for the next level.
    void levelWon();
    // The tank is destroyed.
    void lifeLost() { --playerLifes; }
    // The base is hit: the game is over at once; its end follows in the next
    // frame (gameOver()).
    void baseLost() { over_ = true; }
    // The lost game's end: no lives shown, the offers back, no world chosen.
    void gameOver();
    // The extra life of a rewarded video, one offer used.
    void revived();
    // A game ended (lost, or the last level of a world won): a fresh game's
    // lives and counters, the score kept for the record.
    void gameEnded();

private:
    bool over_ = false;
    Ending ending_ = Ending::None;
};

} // namespace game
