#pragma once
// The computer player: what a player at the controls would do this frame,
// decided from the field as the enemies see it (the shared grid of cell
// codes, tank anchors, the 2 x 2 footprint rules of the planner) and
// answered as stick and fire-button input, never as a move of the tank. The
// driver (Autopilot.h) reads the world into a FieldView and feeds the answer
// to the input layer, the path a person's keys take.
//
// It hunts the nearest enemy it can get a clear shot at, shoots open the
// brick that stands in its way, turns on an enemy that lines up on the base,
// shoots back at or steps out of the way of an enemy bullet it sees coming,
// and drives over bonus items close by. The skill levels differ in how often
// it looks again, whether it dodges, defends the base and takes bonuses.
//
// Deterministic: its only randomness is its own generator, seeded by the
// caller, so the same run gives the same decisions.
#include <cstdint>
#include <vector>

#include "game/map/Facing.h"
#include "game/map/Grid.h"

namespace game {

enum class AutoplaySkill : int { Off = 0, Easy = 1, Middle = 2, Hard = 3 };

// "easy", "middle", "hard" or 1..3; false for anything else.
bool autoplaySkillFromName(const char* name, AutoplaySkill& out);
const char* autoplaySkillName(AutoplaySkill s);

struct FieldTank {
    float x = 0, y = 0;           // world position: the anchor cell's lower-left corner when aligned
    Facing facing = Facing::Down;
};

struct FieldBullet {
    float x = 0, y = 0;           // world position of the bullet's centre
    Facing dir = Facing::Up;
    float speed = 480;            // world units a second
};

// The field as one frame shows it. World units: a cell is 32 wide, cell
// (row r, column c) covers x in [32c, 32c + 32), y in [32r, 32r + 32).
struct FieldView {
    const Grid* map = nullptr;    // the live grid (Map::map)
    bool playing = false;         // the tank is on the field and may be steered
    float px = 0, py = 0;         // the player's tank position
    int ax = 0, ay = 0;           // its anchor (PlayerController::playerX / playerY)
    Facing facing = Facing::Up;
    bool gunReady = false;        // a press now sends a bullet
    float frameTime = 1.f / 60.f; // seconds this frame
    std::vector<FieldTank> enemies;
    std::vector<FieldBullet> enemyBullets;
    std::vector<float> bonusXY;   // x, y pairs of items lying on the field
};

struct AutoplayDecision {
    float horizontal = 0, vertical = 0; // -1, 0 or 1 each; at most one non-zero
    bool fire = false;                  // press the fire button (the driver releases it)
};

class ComputerPlayer {
public:
    ComputerPlayer(AutoplaySkill skill, uint64_t seed);

    AutoplayDecision decide(const FieldView& view);
    AutoplaySkill skill() const { return skill_; }

    // Anchors a tank may stand on: columns 0..24, rows 1..25.
    static constexpr int kAnchors = 25;
    static constexpr int kUnreached = 1 << 28;

    // For tests and the benchmark: the last plan's goal anchor (-1 when none).
    int goalX() const { return goalX_; }
    int goalY() const { return goalY_; }

private:
    struct Tuning {
        int thinkEvery;      // frames between fresh looks at the field
        float dodgeChance;   // share of seen bullets it reacts to
        bool takesBonuses;
        bool defendsBase;
    };
    static Tuning tuningFor(AutoplaySkill s);

    uint32_t nextRandom();
    float random01() { return static_cast<float>(nextRandom() >> 8) * (1.f / 16777216.f); }

    // Single-source costs from the player's anchor over anchors (brick costs extra).
    void plan(const FieldView& v);
    // The goal anchor of least cost: a firing spot on an enemy or a bonus.
    void chooseGoal(const FieldView& v);
    // The first step from the player's anchor toward the goal; false when at it.
    bool firstStep(Facing& out) const;
    // An enemy bullet that will hit the tank soon: the answer to it, if any.
    bool answerBullet(const FieldView& v, AutoplayDecision& d);
    // The enemy bullet that would hit the tank soonest were it (ox, oy) world
    // units from where it is; its frames to the hit and lateral offset.
    const FieldBullet* threatTo(const FieldView& v, float ox, float oy, float& frames, float& offset) const;
    // An enemy in the line of fire of `f` from the tank, nothing of ours or
    // steel in between; bricks on the way are counted in `bricks`.
    bool enemyInLine(const FieldView& v, Facing f, int& bricks) const;
    // The first thing a shot in direction `f` from the tank meets is brick
    // (never our base ring or the base).
    bool brickAhead(const FieldView& v, Facing f) const;

    AutoplaySkill skill_;
    Tuning tune_;
    uint64_t rng_;
    int frame_ = 0;
    AutoplayDecision held_;
    int lastAx_ = -1, lastAy_ = -1;
    int replanIn_ = 0;
    std::vector<int32_t> cost_;  // kAnchors * kAnchors, by anchor (y - 1) * 25 + x
    std::vector<int16_t> from_;  // the anchor each one was reached from
    std::vector<uint32_t> heap_; // (cost << 10) | anchor
    int goalX_ = -1, goalY_ = -1;
    // Standing still while steering: after a while it shoots and tries another way.
    float lastPx_ = -1, lastPy_ = -1;
    int stuckFrames_ = 0;
    int idleFrames_ = 0;         // since it last shot at an enemy
    int detourFrames_ = 0;
    Facing detour_ = Facing::Up;
};

} // namespace game
