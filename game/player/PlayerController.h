#pragma once
// The player's tank on the grid: steering in four directions at four cells a
// second, gliding on to the anchor cell when blocked, the footprint in the
// shared map, the passability grid the tank moves by, and the slide on ice.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/map/CellCode.h"
#include "game/names/Grid.h"

namespace engine {
class Animator;
}

namespace game {

class Joystick;
class WeaponController;
class PistoletBonus;
class KorablikBonus;

class PlayerController : public engine::Behaviour {
public:
    // The tank's anchor cell, footprint, weight map and steering permission
    // are the level's (LevelScope::level().player): enemies, bonuses, the menus
    // and the dumps read them.
    static constexpr int32_t kBlocked = -2;
    static constexpr int32_t kFree = -1;
    static constexpr float kSpeed = 32.f * 4.f; // world units per second: four cells

    engine::GameObject* player = nullptr;
    engine::GameObject* playerSprite = nullptr; // part 0, the hull
    WeaponController* weapon = nullptr;
    bool invul = false;
    int32_t mapHeight = 26;
    int32_t mapWidth = 26;
    bool playing = false;
    bool escalator = false;
    engine::Ref<Joystick> joystickController;
    int32_t randomEscalator = 0;
    std::string direction;
    PistoletBonus* playerPistolUp = nullptr;
    KorablikBonus* playerKorablikUp = nullptr;
    bool freezePlayer = false;

    void awake() override;
    void start() override;
    void update() override;

    void MoveUP();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
    void MoveUPUnpress();
    void MoveDownUnpress();
    void MoveRightUnpress();
    void MoveLeftUnpress();
    void MoveUPForCode();
    void MoveDownForCode();
    void MoveRightForCode();
    void MoveLeftForCode();
    void StopPlaySound();
    void playSoundMove();
    void PlayerInputReaction(const std::string& inputButton);

    engine::Sequence CheckMovement();
    engine::Sequence MoveEscalator(engine::Vec3 coordDirection);

    // The frame's grid work, steps 2 to 5: footprint out, anchor, weight map
    // with the stale-footprint sweep, footprint in. Public for the benchmark.
    void gridStep();
    // Writes `code` into the four footprint cells at the anchor.
    static void writeFootprint(int32_t code);

    static bool blocksPlayer(int32_t code) {
        // Walls, water and enemies; its own footprint (4) does not block it.
        return isWall(code) || code == cell::kWater || code == cell::kSpawn || code == cell::kEnemy;
    }

private:
    void carryOverBonuses();
    void steer();
    void trackAnchor();
    void setMoving(bool on);
    engine::Animator* animator() const;
    bool weightAt(int r, int c) const; // true when free
    // The weight map and the stale-footprint sweep over every cell, and what
    // they saw; updateWeights does the same work for the cells that differ
    // from what the last step saw.
    void rebuildWeights();
    void updateWeights();
    void sweepPlayerCells();

    bool weightsBuilt_ = false; // a new tank starts from a full build
};

} // namespace game
