#include "game/enemies/SpawnManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"

namespace game {

using G = GameLevelProgress;

void SpawnManager::start() {
    startSequence(WaitSec());
    startSequence(SpawnFormula());
}

void SpawnManager::fixedUpdate() {
    // At game over the spawner stops at once, also in the middle of a wait.
    if (G::match().gameOverState()) gameObject()->setActive(false);
}

engine::Sequence SpawnManager::WaitSec() {
    co_await engine::seconds(1.0);
    spawnTanks();
}

void SpawnManager::spawnTanks() {
    const int level = G::match().at.currLevel;
    if (level < 1 || level > static_cast<int>(levels.size())) {
        engine::Log::error("no enemy roster for level " + std::to_string(level));
        return;
    }
    // Three spawn points are needed; a level with fewer brings nobody in
    // rather than indexing past the list.
    std::vector<engine::GameObject*> points;
    for (auto& r : LevelScope::level().field.spawnObjects)
        if (r) points.push_back(r.get());
    if (points.size() < 3) {
        engine::Log::error("level has " + std::to_string(points.size()) + " spawn points, needs 3: no enemies");
        return;
    }
    const auto& roster = levels[static_cast<size_t>(level - 1)].tankTemplates;
    for (size_t k = 0; k < roster.size() && k < 20; ++k) {
        ++curSpawn;
        const engine::Vec3 at = points[static_cast<size_t>(curSpawn)]->position();
        // Held in reserve, switched off until its turn.
        engine::GameObject* tank = world().instantiateInactive(roster[k], at, 0);
        if (curSpawn == 2) curSpawn = -1;
        if (!tank) continue;
        LevelScope::level().enemies.tanks.push_back(tank);
    }
}

engine::Sequence SpawnManager::SpawnFormula() {
    for (;;) {
        if (G::match().AIAlive <= 3) permissionSpawn = true;
        co_await engine::seconds((100.0 - 2.0 * G::match().at.currLevel) * 60.0 / 3000.0);
        if (G::match().AIalreadySpawned < 20 && permissionSpawn) {
            co_await engine::seconds(1.5);
            tankSetActive();
        }
    }
}

bool SpawnManager::spawnFree(engine::Vec3 at) {
    return AIMovement::footprintFree(cellOf(at.x), cellOf(at.y), nullptr);
}

engine::GameObject* SpawnManager::nextFreeSpawnPoint(int rosterIndex) {
    const Level::Objects& points = LevelScope::level().field.spawnObjects;
    if (points.size() < 3) return nullptr;
    const int own = (rosterIndex + 1) % 3; // tank k was placed at point (k + 1) mod 3
    for (int step = 1; step <= 2; ++step) {
        engine::GameObject* p = points[static_cast<size_t>((own + step) % 3)].get();
        if (p && spawnFree(p->position())) return p;
    }
    return nullptr;
}

void SpawnManager::tankSetActive() {
    if (G::match().AIalreadySpawned >= 20) return;
    Level::Enemies& enemies = LevelScope::level().enemies;
    if (curTank < 0 || curTank >= static_cast<int>(enemies.tanks.size())) return;
    engine::GameObject* tank = enemies.tanks[static_cast<size_t>(curTank)].get();
    // No tank ever appears on top of another: a spawn point with a tank on it
    // (or the player) makes the next tank wait a round. A tank parked there
    // must not hold the level back, though: after that round the waiting tank
    // comes in at the next free point in the order the points take turns.
    if (tank && !spawnFree(tank->position())) {
        if (++blockedRounds < kBlockedRoundsBeforeMoving) return;
        engine::GameObject* other = nextFreeSpawnPoint(curTank);
        if (!other) return; // all three taken: the next round tries again
        tank->setPosition(other->position());
    }
    blockedRounds = 0;
    G::match().enemyActivated();
    if (tank) tank->setActive(true);
    const int icon = 19 - curTank;
    if (icon >= 0 && icon < static_cast<int>(enemies.InterfaceAIList.size()))
        if (auto* o = enemies.InterfaceAIList[static_cast<size_t>(icon)].get()) o->setActive(false);
    if (tank && isCarrier(curTank)) {
        if (auto* a = tank->getComponent<engine::Animator>()) a->setBool("BonusSpawn", true);
        if (auto* t = tank->getComponent<AITrigger>()) t->bonus = true;
    }
    G::match().enemyEntered();
    if (G::match().AIAlive == 4) permissionSpawn = false;
    if (curTank <= 18) ++curTank;
}

} // namespace game
