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
// and drives over bonus items close by. The skill levels differ as players
// do: easy is a beginner (slow to react, a shot now and then before the enemy
// is quite in line, hardly ever out of a bullet's way, no eye for ice, the
// base and bonuses), middle a fair player, hard a sharp one (sees bullets
// sooner and answers every one, goes for the bonus carriers first, turns to
// the base as soon as an enemy heads down the lane).
//
// Deterministic: its only randomness is its own generator, seeded by the
// caller, so the same run gives the same decisions.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/autoplay/AnchorSearch.h"
#include "game/map/Facing.h"
#include "game/names/Grid.h"

namespace game {

enum class AutoplaySkill : int { Off = 0, Easy = 1, Middle = 2, Hard = 3 };

// "easy", "middle", "hard" or 1..3; false for anything else.
bool autoplaySkillFromName(const char* name, AutoplaySkill& out);
const char* autoplaySkillName(AutoplaySkill s);

// std::lround's answer (halves away from zero) without the library call,
// which is a good part of reading the field: the cut toward zero and the
// part left over are exact below 2^23.
inline int roundHalfAway(float t) {
    if (!(std::fabs(t) < 8388608.f)) return static_cast<int>(std::lround(t));
    const int i = static_cast<int>(t);
    const float rest = t - static_cast<float>(i);
    return rest >= 0.5f ? i + 1 : rest <= -0.5f ? i - 1 : i;
}

struct FieldTank {
    float x = 0, y = 0;           // world position: the anchor cell's lower-left corner when aligned
    Facing facing = Facing::Down;
    bool carrier = false;         // carries a bonus (it flashes): killing it drops the item
};

struct FieldBullet {
    float x = 0, y = 0;           // world position of the bullet's centre
    Facing dir = Facing::Up;
    float speed = 480;            // world units a second
};

// The field as one frame shows it. World units: a cell is 32 wide, cell
// (row r, column c) covers x in [32c, 32c + 32), y in [32r, 32r + 32).
struct FieldView {
    const Grid* map = nullptr;    // the live grid (the level's field.map)
    const Grid* floor = nullptr;  // the level as loaded (field.mapFPlayer): where the ice is; null: the live grid
    bool playing = false;         // the tank is on the field and may be steered
    bool sliding = false;         // on its way across ice: no steering, but the gun works
    float px = 0, py = 0;         // the player's tank position
    int ax = 0, ay = 0;           // its anchor (the level's player.playerX / playerY)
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
    // The next decide() looks at the enemies, their bullets and the items; on
    // the frames between it only holds the stick, and the view may leave them out.
    bool looksNextFrame() const { return (frame_ + 1) % tune_.thinkEvery == 0; }
    // Answers yes to the rewarded offer of one more life: the easy and middle
    // players take it, the hard one plays on its own lives.
    bool takesOffer() const { return skill_ != AutoplaySkill::Hard; }

    // Anchors a tank may stand on: columns 0..24, rows 1..25.
    static constexpr int kAnchors = anchors::kSide;

    // For tests and the benchmark: the last plan's goal anchor (-1 when none).
    int goalX() const { return goalX_; }
    int goalY() const { return goalY_; }

private:
    struct Tuning {
        int thinkEvery;      // frames between fresh looks at the field
        int replanEvery;     // looks between fresh plans (sooner when off the plan):
                             // a fifth of a second at middle and hard
        float dodgeChance;   // share of seen bullets it reacts to
        bool takesBonuses;
        bool defendsBase;
        bool readsIce;       // plans its slides on ice and shoots while sliding
        bool watchesBands;   // never drives into the band of a bullet on its way
        float missChance;    // share of looks it fires at an enemy not quite in line
        int carrierPriority; // how much sooner a bonus carrier is hunted (plan units)
        bool earlyDefence;   // an enemy anywhere down the wider lane is the base's danger
        float sightFrames;   // how far ahead, in frames, it sees a bullet coming
    };
    static Tuning tuningFor(AutoplaySkill s);

    uint32_t nextRandom();
    float random01() { return static_cast<float>(nextRandom() >> 8) * (1.f / 16777216.f); }

    // Single-source costs from the player's anchor over anchors (brick costs extra).
    void plan(const FieldView& v);
    // The tank's anchor is on ice: a press slides it.
    bool onIce(const FieldView& v) const;
    // On ice: the press whose slide most likely ends nearer the goal, false
    // when standing is better than any.
    bool slideChoice(const FieldView& v, Facing& out);
    // The goal anchor of least cost: a firing spot on an enemy or a bonus.
    void chooseGoal(const FieldView& v);
    // The goal among the offers chooseGoal noted: the least cost with its
    // extra, the first offered of equals; none when none can be reached.
    void pickGoal();
    // The next step from the tank's anchor along the plan toward the goal;
    // false when at the goal or off the plan (`onPath` tells which).
    bool firstStep(Facing& out, bool& onPath) const;
    // An enemy bullet that will hit the tank soon: the answer to it, if any.
    bool answerBullet(const FieldView& v, AutoplayDecision& d);
    // The enemy bullet that would hit the tank soonest were it (ox, oy) world
    // units from where it is; its frames to the hit and lateral offset.
    const FieldBullet* threatTo(const FieldView& v, float ox, float oy, float& frames, float& offset) const;
    // An enemy in the line of fire of `f` from the tank, nothing of ours or
    // steel in between; bricks on the way are counted in `bricks`.
    // `slack` widens the band: a shot at an enemy not quite in line.
    bool enemyInLine(const FieldView& v, Facing f, int& bricks, float slack = 0) const;
    // The same without slack, worked out once for each facing in a decision
    // (the view does not change while it decides).
    bool inLine(const FieldView& v, Facing f, int& bricks);
    // Where an enemy at anchor (ex, ey) stands as seen from the base (0..3).
    int zone(int ex, int ey) const;
    // The first thing a shot in direction `f` from the tank meets is brick
    // (never our base ring or the base).
    bool brickAhead(const FieldView& v, Facing f) const;

    AutoplaySkill skill_;
    Tuning tune_;
    int ax_ = 0, ay_ = 1;         // this look's anchor, clamped to the anchors (decide)
    uint64_t rng_;
    int frame_ = 0;
    AutoplayDecision held_;
    int planAx_ = -1, planAy_ = -1; // the anchor the plan started from (-1: no plan)
    int replanIn_ = 0;
    uint64_t planZones_ = 0;      // the enemies' places near the base at the last plan
    StepCosts steps_;             // what each step costs on the grid of the last plan
    AnchorSearch plan_{true};     // from the tank's anchor (the plan: costs and the way back)
    AnchorSearch toGoal_;         // from the goal, for the slides on ice
    // chooseGoal's candidates: the best offer at each anchor (extra cost, order).
    std::vector<int32_t> candExtra_;
    std::vector<int32_t> candOrder_;
    std::vector<uint8_t> isCand_;
    std::vector<int16_t> candList_;
    std::vector<int16_t> candSeen_;
    int goalX_ = -1, goalY_ = -1;
    // slideChoice's last answer and the cells its slides were read from.
    struct SlideMemo {
        bool valid = false, any = false;
        Facing out = Facing::Up;
        int here = -1;
        uint32_t epoch = 0;
        const Grid* grid = nullptr;
        int cells = 0;
        int8_t row[4 * 6 * 2 + 8], col[4 * 6 * 2 + 8];
        int32_t code[4 * 6 * 2 + 8];
    };
    SlideMemo slide_;
    uint8_t lineKnown_ = 0;       // inLine's answers this decision, by facing
    bool lineHit_[4] = {};
    int lineBricks_[4] = {};
    // Standing still while steering: after a while it shoots and tries another way.
    float lastPx_ = -1, lastPy_ = -1;
    int stuckFrames_ = 0;
    int idleFrames_ = 0;         // since it last shot at an enemy
    int detourFrames_ = 0;
    Facing detour_ = Facing::Up;
};

} // namespace game
