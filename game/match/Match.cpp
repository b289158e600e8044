#include "game/match/Match.h"

namespace game {

void Match::newGame() {
    over_ = false;
    gameOverState = false;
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

void Match::gameOver() {
    over_ = true;
    gameOverState = true;
    adsCount = kAdOffers;
    adsPermission = true;
}

void Match::revived() {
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

} // namespace game
