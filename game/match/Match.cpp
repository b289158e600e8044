/*
 * Changes the match's values in named steps, so that fields which belong together move together.
 * newGame() resets the most and ends in levelWon(), which puts back only the enemy counters;
 * gameEnded() also ends there but leaves the score for the record. The steps do no input or
 * output.
 */
#include "game/match/Match.h"

namespace game {

std::optional<WorldNo> WorldNo::fromText(std::string_view text) {
    if (text.empty()) return none();
    if (text == "custom") return custom();
    if (text.size() != 1) return std::nullopt;
    if (text[0] == '0') return afterGameOver();
    // A character that is no digit falls out of range here as well: '3' gives 3 and a world, '7'
    // gives 7 and nothing, 'a' gives 49 and nothing.
    return shipped(text[0] - '0');
}

std::string WorldNo::text() const {
    if (isNone()) return {};
    if (isCustom()) return "custom";
    // One character is enough because kWorlds is 5; the mark after a lost game holds 0 and so
    // gives "0".
    return std::string(1, static_cast<char>('0' + n_));
}

void Match::newGame() {
    over_ = false;
    ending_ = Ending::None;
    playerLifes = kLives;
    playerTankLevel = 1;
    score = 0;
    levelWon();
}

void Match::levelWon() {
    AIalreadySpawned = 0;
    aiCount = kEnemiesPerLevel;
    AIAlive = 0;
    FirstAIDead = SecondAIDead = ThirdAIDead = FourthAIDead = 0;
}

// playerLifes is left alone; it is over_ that makes livesShown() return -1, until newGame() or
// gameEnded() clears it.
void Match::gameOver() {
    over_ = true;
    ending_ = Ending::Lost;
    offersRenewed();
}

void Match::revived() {
    // Set, not added: the player comes back with exactly one life whatever the count was.
    playerLifes = 1;
    adsPermission = true;
    adsCount -= 1;
}

void Match::gameEnded() {
    over_ = false;
    playerLifes = kLives;
    playerTankLevel = 1;
    levelWon();
}

void Match::worldChosen(WorldNo world) {
    at.currWorld = world;
    LevelSelected = false;
}

void Match::levelChosen(int32_t level) {
    at.currLevel = level;
    LevelSelected = true;
}

void Match::levelOpenedDirectly(WorldNo world, int32_t level) {
    at = {world, level};
    LevelSelected = true;
    newGameWithoutMenu = true;
}

void Match::worldRestored() {
    // Any other world stands, so a cartridge chosen in the meantime is not overwritten.
    if (at.currWorld.isAfterGameOver()) at.currWorld = lastWorld;
}

void Match::storedProgressRead(int32_t record, int32_t passed) {
    gameHiScore = record;
    passedLevels = passedLevelsPrefs = passed;
}

void Match::enemyKilled(int32_t grade, int32_t points) {
    // The points count even for a grade outside 1..4, which no tally counter records.
    score += points;
    switch (grade) {
    case 1: ++FirstAIDead; break;
    case 2: ++SecondAIDead; break;
    case 3: ++ThirdAIDead; break;
    case 4: ++FourthAIDead; break;
    default: break;
    }
}

void Match::enemyDestroyed() {
    --aiCount;
    --AIAlive;
}

void Match::gradeUp() {
    // Grade 3 still rises to 4, and 4 stays.
    if (playerTankLevel <= 3) ++playerTankLevel;
}

void Match::timeStopped() {
    RandomPermission = false;
    timeStop = true;
}

void Match::timeRuns() {
    RandomPermission = true;
    timeStop = false;
}

void Match::offersRenewed() {
    adsCount = kAdOffers;
    adsPermission = true;
}

void Match::offerDeclined() {
    adsCount = -1;
    adsPermission = true;
}

void Match::recordBeaten() { HiScore = gameHiScore = score; }

int32_t Match::scoreTaken() {
    const int32_t s = score;
    score = 0;
    return s;
}

void Match::worldLeftAfterLoss() {
    // A lost custom game leaves the cartridges where the last shipped world was.
    if (!at.currWorld.isCustom()) lastWorld = at.currWorld;
    // Must follow the saving of lastWorld. A second call before a world is restored or chosen
    // would save the mark itself as the last world.
    at.currWorld = WorldNo::afterGameOver();
}

void Match::levelPassed(bool firstTime, int32_t maxPassed) {
    // With a maximum of 175, a count of 174 rises to 175 and then stays there.
    if (passedLevels <= maxPassed - 1 && firstTime) ++passedLevels;
    passedLevelsPrefs = passedLevels;
}

void Match::worldEnded() {
    ending_ = Ending::None;
    LevelSelected = false;
}

} // namespace game
