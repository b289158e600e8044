#pragma once
// Builds the level's twenty tanks, then brings them in one by one through the
// three spawn points, never more than four on the field.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/enemies/LevelData.h"

namespace game {

class SpawnManager : public engine::Behaviour {
public:
    std::vector<LevelData> levels; // entry n - 1 serves level n; set in the scene
    int curSpawn = 0;
    int curTank = 0;
    bool permissionSpawn = true;
    // Rounds the next tank has waited at its own, taken, spawn point.
    int blockedRounds = 0;
    static constexpr int kBlockedRoundsBeforeMoving = 2;

    void start() override;
    void fixedUpdate() override;
    void spawnTanks();
    void tankSetActive();
    engine::Sequence WaitSec();
    engine::Sequence SpawnFormula();
    static bool spawnFree(engine::Vec3 at);
    // The first free point after the tank's own in the turn order, or null.
    static engine::GameObject* nextFreeSpawnPoint(int rosterIndex);

    static bool isCarrier(int rosterIndex) {
        return rosterIndex == 3 || rosterIndex == 6 || rosterIndex == 9 || rosterIndex == 12 || rosterIndex == 15;
    }
};

} // namespace game
