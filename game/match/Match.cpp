#include "game/match/Match.h"

namespace game {

std::optional<WorldNo> WorldNo::fromText(std::string_view text) {
    if (text.empty()) return none();
    if (text.size() != 1) return std::nullopt;
    if (text[0] == '0') return afterGameOver();
    return shipped(text[0] - '0');
}

std::string WorldNo::text() const {
    if (isNone()) return {};
    return std::string(1, static_cast<char>('0' + n_));
}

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
