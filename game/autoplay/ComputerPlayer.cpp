#include "game/autoplay/ComputerPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/map/CellCode.h"

namespace game {

namespace {

using namespace anchors;

constexpr int kN = kSide;
constexpr float kCell = 32.f;
constexpr float kTankSpeed = 128.f;  // world units a second, the player's tank
constexpr float kHalfBand = 28.f;    // half the width a bullet cuts
constexpr float kHitReach = 60.f;    // bullet half width + tank half width
constexpr int kGoalOnIce = 300;      // a place to stand and shoot from, on ice

Facing opposite(Facing f) {
    switch (f) {
    case Facing::Up: return Facing::Down;
    case Facing::Down: return Facing::Up;
    case Facing::Left: return Facing::Right;
    default: return Facing::Left;
    }
}

// What stops a bullet and must never be shot at: steel, our ring, the base.
bool shotStopper(int32_t code) { return code == cell::kSteel || code == cell::kBaseWall || code == cell::kBase; }

// floor(v / 32) without the library call: the cut toward zero, one less
// below zero when something was cut (exact while the cell fits an int).
int cellFloor(float v) {
    const float t = v / kCell;
    if (!(std::fabs(t) < 2147483520.f)) return static_cast<int>(std::floor(t));
    const int i = static_cast<int>(t);
    return static_cast<float>(i) > t ? i - 1 : i;
}

// Where an enemy stands as seen from the base: 0 nowhere near, 1 the lane's
// far half, 2 the lane's near half, 3 beside the base. Its anchor in cells.
int zoneOf(int ex, int ey) {
    if (ex >= 9 && ex <= 15) return ey <= 14 ? 2 : 1;
    return ey <= 4 ? 3 : 0;
}
constexpr int kZonePriority[4] = {0, 200, 400, 300};
int anchorOf(float v) { return roundHalfAway(v / kCell); }
// The same seen early: the lane two columns wider on each side, its near half
// reaching further up, and the ground beside the base two rows higher.
int earlyZoneOf(int ex, int ey) {
    if (ex >= 7 && ex <= 17) return ey <= 18 ? 2 : 1;
    return ey <= 6 ? 3 : 0;
}

} // namespace

bool autoplaySkillFromName(const char* name, AutoplaySkill& out) {
    if (!name) return false;
    if (!std::strcmp(name, "1") || !std::strcmp(name, "easy")) out = AutoplaySkill::Easy;
    else if (!std::strcmp(name, "2") || !std::strcmp(name, "middle")) out = AutoplaySkill::Middle;
    else if (!std::strcmp(name, "3") || !std::strcmp(name, "hard")) out = AutoplaySkill::Hard;
    else return false;
    return true;
}

const char* autoplaySkillName(AutoplaySkill s) {
    switch (s) {
    case AutoplaySkill::Easy: return "easy";
    case AutoplaySkill::Middle: return "middle";
    case AutoplaySkill::Hard: return "hard";
    default: return "off";
    }
}

ComputerPlayer::Tuning ComputerPlayer::tuningFor(AutoplaySkill s) {
    switch (s) {
    // Easy: a quarter second between looks, a plan every half second.
    case AutoplaySkill::Easy: return {15, 2, 0.2f, false, false, false, false, 0.3f, 0, false, 50.f};
    case AutoplaySkill::Hard: return {1, 12, 1.f, true, true, true, true, 0.f, 350, true, 80.f};
    default: return {3, 4, 0.6f, true, true, true, true, 0.f, 0, false, 50.f};
    }
}

ComputerPlayer::ComputerPlayer(AutoplaySkill skill, uint64_t seed)
    : skill_(skill), tune_(tuningFor(skill)), rng_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    candExtra_.assign(static_cast<size_t>(kN * kN), 0);
    candOrder_.assign(static_cast<size_t>(kN * kN), 0);
    isCand_.assign(static_cast<size_t>(kN * kN), 0);
}

uint32_t ComputerPlayer::nextRandom() {
    // splitmix64: our own, so the game's generator is left alone.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

void ComputerPlayer::plan(const FieldView& v) {
    // What each step costs depends only on the grid: worked out again only
    // round the cells that changed since the last plan (a tank moved, a
    // brick fell).
    steps_.update(*v.map, v.floor);
    const int sx = ax_, sy = ay_;
    planAx_ = sx;
    planAy_ = sy;
    // The same start over the same step costs: the same plan as the last,
    // worked out as far as it went.
    if (index(sx, sy) != plan_.start || steps_.version() != plan_.version) plan_.begin(index(sx, sy), steps_.version());
}

bool ComputerPlayer::onIce(const FieldView& v) const {
    const Grid& floor = v.floor ? *v.floor : *v.map;
    return codeAt(floor, ay_, ax_) == cell::kIce;
}

bool ComputerPlayer::slideChoice(const FieldView& v, Facing& out) {
    // The way back from the goal (costs nearly the same both ways): what each
    // place a slide may end on is worth. Searched only as far as those places,
    // and kept (and searched on) while the goal and the step costs stay.
    const int goal = index(goalX_, goalY_);
    if (goal != toGoal_.start || toGoal_.version != steps_.version()) toGoal_.begin(goal, steps_.version());
    const int8_t* steps = steps_.data();
    const Grid& g = *v.map;
    const int here = index(ax_, ay_);
    // The same place, the same costs from the goal and the same cells on the
    // four ways out as at the last look: the same slides, the same answer.
    if (slide_.valid && slide_.here == here && slide_.epoch == toGoal_.epoch && slide_.grid == &g) {
        bool same = true;
        for (int k = 0; k < slide_.cells && same; ++k)
            same = codeAt(g, slide_.row[k], slide_.col[k]) == slide_.code[k];
        if (same) {
            if (slide_.any) out = slide_.out;
            return slide_.any;
        }
    }
    slide_.valid = true;
    slide_.here = here;
    slide_.epoch = toGoal_.epoch;
    slide_.grid = &g;
    slide_.cells = 0;
    auto read = [&](int r, int c) {
        const int32_t code = codeAt(g, r, c);
        slide_.row[slide_.cells] = static_cast<int8_t>(r);
        slide_.col[slide_.cells] = static_cast<int8_t>(c);
        slide_.code[slide_.cells++] = code;
        return code;
    };
    const int stay = toGoal_.settle(here, steps);
    double best = stay >= kUnreached ? 1e12 : static_cast<double>(stay) - kMoveCost;
    bool any = false;
    for (Facing f : kFacings) {
        // A press slides the tank one to six cells, each as likely, stopped
        // short by whatever blocks it: the cells it can reach, in order.
        int ends[6], run = 0, x = ax_, y = ay_;
        while (run < 6) {
            int r[2], c[2];
            leadingCells(x, y, f, r, c);
            if (!validAnchor(x + dx(f), y + dy(f)) || !open(read(r[0], c[0])) || !open(read(r[1], c[1]))) break;
            x += dx(f);
            y += dy(f);
            ends[run++] = index(x, y);
        }
        if (run == 0) continue;
        double expected = 0;
        for (int j = 0; j < run; ++j) {
            const double p = j + 1 < run ? 1.0 / 6 : (6.0 - j) / 6;
            const int c = toGoal_.settle(ends[j], steps);
            expected += p * (c >= kUnreached ? 1e6 : c);
        }
        if (expected < best) {
            best = expected;
            out = f;
            any = true;
        }
    }
    slide_.any = any;
    slide_.out = out;
    return any;
}

void ComputerPlayer::chooseGoal(const FieldView& v) {
    const Grid& g = *v.map;
    const Grid& floor = v.floor ? *v.floor : g;
    goalX_ = goalY_ = -1;
    // Every offer is noted first, the best at each anchor (the least extra
    // cost, the earlier of equals); the plan's search then goes only as far
    // as an offer not yet reached could still beat the best one reached.
    int order = 0;
    auto offer = [&](int x, int y, int extra) {
        if (!validAnchor(x, y)) return;
        // The top of the field is the enemies' ground: they enter there
        // shielded, and the base is left open behind.
        int total = extra + std::max(0, y - 12) * 10;
        if (codeAt(floor, y, x) == cell::kIce) total += kGoalOnIce; // no standing still on ice
        if (y >= 22 && (x <= 2 || (x >= 10 && x <= 14) || x >= 22)) total += 200;
        const int i = index(x, y);
        const int seq = order++;
        if (!isCand_[static_cast<size_t>(i)]) {
            isCand_[static_cast<size_t>(i)] = 1;
            candList_.push_back(static_cast<int16_t>(i));
        } else if (total >= candExtra_[static_cast<size_t>(i)]) {
            return;
        }
        candExtra_[static_cast<size_t>(i)] = total;
        candOrder_[static_cast<size_t>(i)] = seq;
    };
    for (const FieldTank& e : v.enemies) {
        const int ex = anchorOf(e.x);
        const int ey = anchorOf(e.y);
        // An enemy lined up on the base, or close to it, comes first.
        int priority = 0;
        const bool lane = tune_.defendsBase && ex >= 9 && ex <= 15;
        if (tune_.defendsBase) priority = kZonePriority[zone(ex, ey)];
        if (e.carrier) priority += tune_.carrierPriority;
        // Four rays out from the enemy; a spot on one is a shot at it, with
        // the bricks between to shoot through first.
        for (Facing f : kFacings) {
            int bricks = 0;
            for (int k = 2; k <= 14; ++k) {
                int x = ex, y = ey;
                if (f == Facing::Down) y = ey - k;       // below it, shooting up
                else if (f == Facing::Up) y = ey + k;    // above it, shooting down
                else if (f == Facing::Left) x = ex - k;  // left of it, shooting right
                else x = ex + k;                         // right of it, shooting left
                if (!validAnchor(x, y)) break;
                if (k > 2) {
                    // The row or column that came between the spot and the enemy.
                    int cells[2][2];
                    if (f == Facing::Down) { cells[0][0] = y + 1; cells[0][1] = ex; cells[1][0] = y + 1; cells[1][1] = ex + 1; }
                    else if (f == Facing::Up) { cells[0][0] = y - 2; cells[0][1] = ex; cells[1][0] = y - 2; cells[1][1] = ex + 1; }
                    else if (f == Facing::Left) { cells[0][0] = ey; cells[0][1] = x + 2; cells[1][0] = ey - 1; cells[1][1] = x + 2; }
                    else { cells[0][0] = ey; cells[0][1] = x - 1; cells[1][0] = ey - 1; cells[1][1] = x - 1; }
                    bool stop = false;
                    for (auto& rc : cells) {
                        const int32_t code = codeAt(g, rc[0], rc[1]);
                        if (shotStopper(code)) stop = true;
                        else if (code == cell::kBrick) ++bricks;
                    }
                    if (stop) break;
                }
                // In the lane, a spot between the enemy and the base also shields the base.
                const int shield = lane && f == Facing::Down ? 100 : 0;
                offer(x, y, bricks * kBrickCost / 2 + k * 2 - priority - shield);
            }
        }
    }
    if (tune_.takesBonuses) {
        for (size_t i = 0; i + 1 < v.bonusXY.size(); i += 2) {
            const int cx = cellFloor(v.bonusXY[i]), cy = cellFloor(v.bonusXY[i + 1]);
            // Only items close by: a bonus is not worth a trip across the field.
            for (int ox = -1; ox <= 0; ++ox)
                for (int oy = 0; oy <= 1; ++oy) {
                    const int x = cx + ox, y = cy + oy;
                    if (validAnchor(x, y) && plan_.settleBelow(index(x, y), 12 * kMoveCost, steps_.data()) < kUnreached)
                        offer(x, y, -60);
                }
        }
    }
    // Nobody worth the trip: wait above the base ring, covering the middle lane.
    // The longer nothing comes by, the more a hunt is worth than the wait.
    if (tune_.defendsBase) {
        const int patience = 150 + std::min(idleFrames_ / 8, 900);
        offer(12, 4, patience);
        offer(12, 5, patience + 10);
    }
    pickGoal();
    if (goalX_ < 0) {
        offer(12, 4, 0);
        offer(8, 4, 10);
        offer(16, 4, 10);
        pickGoal();
    }
}

void ComputerPlayer::pickGoal() {
    const int8_t* steps = steps_.data();
    const int32_t* cost = plan_.cost.data();
    int best = kUnreached, bestOrder = 0;
    auto consider = [&](int i) {
        const int c = cost[i];
        if (c >= kUnreached) return;
        const int total = c + candExtra_[static_cast<size_t>(i)];
        const int seq = candOrder_[static_cast<size_t>(i)];
        if (total < best || (total == best && seq < bestOrder)) {
            best = total;
            bestOrder = seq;
            goalX_ = i % kN;
            goalY_ = i / kN + 1;
        }
    };
    // The offers whose costs are final already, and the least extra of all.
    int leastExtra = kUnreached;
    const int32_t front = plan_.frontier();
    for (int16_t i : candList_) {
        if (cost[i] <= front) consider(i);
        leastExtra = std::min(leastExtra, candExtra_[static_cast<size_t>(i)]);
    }
    // On, a bucket at a time, while an offer not reached yet (its cost at
    // least the frontier) could still come out best.
    plan_.watch = isCand_.data();
    plan_.seen = &candSeen_;
    while (!plan_.done() && !(best < kUnreached && plan_.frontier() + leastExtra > best)) {
        candSeen_.clear();
        plan_.takeBucket(steps);
        for (int16_t i : candSeen_) consider(i);
    }
    plan_.watch = nullptr;
    plan_.seen = nullptr;
    for (int16_t i : candList_) isCand_[static_cast<size_t>(i)] = 0;
    candList_.clear();
}

bool ComputerPlayer::firstStep(Facing& out, bool& onPath) const {
    onPath = false;
    if (goalX_ < 0 || planAx_ < 0) return false;
    // Back from the goal along the plan until the tank's anchor: the plan
    // holds while the tank keeps to it, wherever on it the tank stands.
    const int here = index(ax_, ay_);
    int i = index(goalX_, goalY_), next = -1;
    for (int guard = kN * kN; i >= 0 && guard > 0; --guard) {
        if (i == here) break;
        next = i;
        i = plan_.from[static_cast<size_t>(i)];
    }
    if (i != here) return false;
    onPath = true;
    if (next < 0) return false; // at the goal
    const int x = next % kN, y = next / kN + 1;
    const int sx = here % kN, sy = here / kN + 1;
    if (x > sx) out = Facing::Right;
    else if (x < sx) out = Facing::Left;
    else if (y > sy) out = Facing::Up;
    else out = Facing::Down;
    return true;
}

int ComputerPlayer::zone(int ex, int ey) const { return tune_.earlyDefence ? earlyZoneOf(ex, ey) : zoneOf(ex, ey); }

bool ComputerPlayer::enemyInLine(const FieldView& v, Facing f, int& bricks, float slack) const {
    const Grid& g = *v.map;
    float cx = v.px + 32.f, cy = v.py;
    // A turn across the way it drives sets the tank on its anchor first.
    const bool turnsAcross = (dx(f) != 0) != (dx(v.facing) != 0);
    if (turnsAcross && dx(f) == 0) cx = static_cast<float>(ax_) * kCell + 32.f;
    if (turnsAcross && dy(f) == 0) cy = static_cast<float>(ay_) * kCell;
    float nearest = 1e9f;
    for (const FieldTank& e : v.enemies) {
        const float ecx = e.x + 32.f, ecy = e.y;
        const float lateral = dx(f) != 0 ? ecy - cy : ecx - cx;
        const float along = dx(f) != 0 ? (ecx - cx) * static_cast<float>(dx(f)) : (ecy - cy) * static_cast<float>(dy(f));
        if (std::fabs(lateral) < kHitReach - 8.f + slack && along > 0 && along < nearest) nearest = along;
    }
    if (nearest > 1e8f) return false;
    // Sample the band the bullet cuts, from the muzzle to the enemy's near side.
    bricks = 0;
    const float fx = static_cast<float>(dx(f)), fy = static_cast<float>(dy(f));
    for (float s = 32.f + 8.f; s < nearest - 32.f; s += 16.f) {
        bool brick = false;
        for (float lat : {-kHalfBand + 4.f, 0.f, kHalfBand - 4.f}) {
            const float x = cx + fx * s + (fx == 0 ? lat : 0.f);
            const float y = cy + fy * s + (fy == 0 ? lat : 0.f);
            const int32_t code = codeAt(g, cellFloor(y), cellFloor(x));
            if (shotStopper(code)) return false;
            brick = brick || code == cell::kBrick;
        }
        bricks += brick ? 1 : 0;
    }
    bricks = (bricks + 1) / 2; // two samples a cell
    return true;
}

bool ComputerPlayer::brickAhead(const FieldView& v, Facing f) const {
    const Grid& g = *v.map;
    const float cx = v.px + 32.f, cy = v.py;
    const float fx = static_cast<float>(dx(f)), fy = static_cast<float>(dy(f));
    for (float s = 32.f + 8.f; s < 32.f * 5; s += 16.f) {
        bool brick = false;
        for (float lat : {-kHalfBand + 4.f, 0.f, kHalfBand - 4.f}) {
            const float x = cx + fx * s + (fx == 0 ? lat : 0.f);
            const float y = cy + fy * s + (fy == 0 ? lat : 0.f);
            const int32_t code = codeAt(g, cellFloor(y), cellFloor(x));
            if (shotStopper(code)) return false;
            brick = brick || code == cell::kBrick;
        }
        if (brick) return true;
    }
    return false;
}

const FieldBullet* ComputerPlayer::threatTo(const FieldView& v, float ox, float oy, float& frames, float& offset) const {
    const Grid& g = *v.map;
    const float cx = v.px + 32.f + ox, cy = v.py + oy;
    const FieldBullet* threat = nullptr;
    frames = 1e9f;
    for (const FieldBullet& b : v.enemyBullets) {
        const float fx = static_cast<float>(dx(b.dir)), fy = static_cast<float>(dy(b.dir));
        const float off = fx != 0 ? b.y - cy : b.x - cx;
        const float along = fx != 0 ? (cx - b.x) * fx : (cy - b.y) * fy;
        if (std::fabs(off) >= kHitReach + 2.f || along < -8.f) continue;
        const float f = std::max(0.f, along - 40.f) / std::max(1.f, b.speed * v.frameTime);
        if (f > tune_.sightFrames) continue;
        // A wall between stops it first.
        bool shielded = false;
        for (float s = 16.f; s < along - 32.f && !shielded; s += 16.f) {
            const int32_t code = codeAt(g, cellFloor(b.y + fy * s), cellFloor(b.x + fx * s));
            shielded = isWall(code);
        }
        if (shielded) continue;
        if (f < frames) {
            frames = f;
            offset = off;
            threat = &b;
        }
    }
    return threat;
}

bool ComputerPlayer::answerBullet(const FieldView& v, AutoplayDecision& d) {
    if (tune_.dodgeChance <= 0) return false;
    const Grid& g = *v.map;
    float threatFrames = 0, threatOff = 0;
    const FieldBullet* threat = threatTo(v, 0, 0, threatFrames, threatOff);
    if (!threat || random01() >= tune_.dodgeChance) return false;
    const Facing toward = opposite(threat->dir);
    // Head on and ready: our shot meets theirs.
    if (v.facing == toward && v.gunReady && std::fabs(threatOff) < 40.f) {
        d.fire = true;
        return true;
    }
    // A shot down the base's lane is not stepped out of: behind us is the base.
    const bool atBase = threat->dir == Facing::Down && threat->x > 11 * kCell && threat->x < 15 * kCell && tune_.defendsBase;
    // Out of the way, if there is time to clear its band.
    const float shiftFrames = (kHitReach + 4.f - std::fabs(threatOff)) / (kTankSpeed * v.frameTime) + 2.f;
    if (threatFrames > shiftFrames && !atBase) {
        const bool vertical = dx(threat->dir) == 0;
        Facing sides[2];
        const bool positive = threatOff <= 0; // away from the bullet's line
        if (vertical) { sides[0] = positive ? Facing::Right : Facing::Left; sides[1] = opposite(sides[0]); }
        else { sides[0] = positive ? Facing::Up : Facing::Down; sides[1] = opposite(sides[0]); }
        for (Facing s : sides) {
            int r[2], c[2];
            leadingCells(ax_, ay_, s, r, c);
            if (open(codeAt(g, r[0], c[0])) && open(codeAt(g, r[1], c[1])) && validAnchor(ax_ + dx(s), ay_ + dy(s))) {
                d.horizontal = static_cast<float>(dx(s));
                d.vertical = static_cast<float>(dy(s));
                return true;
            }
        }
    }
    // No way out: face it and shoot when the gun is back.
    if (v.facing != toward) {
        d.horizontal = static_cast<float>(dx(toward));
        d.vertical = static_cast<float>(dy(toward));
    } else {
        d.fire = v.gunReady;
    }
    return true;
}

bool ComputerPlayer::inLine(const FieldView& v, Facing f, int& bricks) {
    const int k = static_cast<int>(f) & 3;
    if (!(lineKnown_ >> k & 1u)) {
        lineHit_[k] = enemyInLine(v, f, lineBricks_[k]);
        lineKnown_ |= 1u << k;
    }
    if (lineHit_[k]) bricks = lineBricks_[k];
    return lineHit_[k];
}

AutoplayDecision ComputerPlayer::decide(const FieldView& v) {
    ++frame_;
    lineKnown_ = 0; // a new view: nothing in line known yet
    // The anchor this look works from, on the field: the first look of a
    // level comes before the tank's anchor is tracked and still finds it at
    // (0, 0), a row no tank stands on, and every table is indexed by anchor.
    ax_ = std::clamp(v.ax, 0, kN - 1);
    ay_ = std::clamp(v.ay, 1, kN);
    ++idleFrames_;
    AutoplayDecision d;
    if (!v.playing || !v.map || v.map->rows < kN + 1 || v.map->cols < kN + 1) {
        // Sliding over ice the gun still works: an enemy the slide lines up is shot.
        int bricks = 0;
        if (v.sliding && tune_.readsIce && v.map && v.gunReady && frame_ % tune_.thinkEvery == 0 &&
            inLine(v, v.facing, bricks) && bricks <= 3) {
            d.fire = true;
            idleFrames_ = 0;
        }
        held_ = {};
        stuckFrames_ = detourFrames_ = 0;
        planAx_ = -1;
        return d;
    }
    const bool steering = held_.horizontal != 0 || held_.vertical != 0;
    if (steering && std::fabs(v.px - lastPx_) < 0.01f && std::fabs(v.py - lastPy_) < 0.01f) ++stuckFrames_;
    else stuckFrames_ = 0;
    lastPx_ = v.px;
    lastPy_ = v.py;

    if (frame_ % tune_.thinkEvery != 0) {
        d = held_;
        d.fire = false;
        return d;
    }

    if (answerBullet(v, d)) {
        held_ = d;
        return d;
    }

    // A fresh plan on a cadence, or when the tank has left the old one (a
    // dodge, a detour, a slide): in between it follows the plan it has, as a
    // person keeps to a route chosen a moment ago.
    // An enemy come nearer the base than at the last plan changes what comes
    // first: that is seen at once.
    uint64_t zones = 0;
    if (tune_.defendsBase)
        for (const FieldTank& e : v.enemies) zones = zones * 4 + static_cast<uint64_t>(zone(anchorOf(e.x), anchorOf(e.y)));
    Facing step = Facing::Up;
    bool stepping = false, onPath = false;
    const bool keep = --replanIn_ > 0 && zones == planZones_;
    if (keep) stepping = firstStep(step, onPath);
    planZones_ = zones;
    // On ice the slides go by the costs from the goal, not by the plan's
    // route: a slide off the route needs no fresh plan.
    const bool icy = tune_.readsIce && onIce(v);
    if (!onPath && !(keep && icy && goalX_ >= 0)) {
        plan(v);
        chooseGoal(v);
        replanIn_ = tune_.replanEvery;
        stepping = firstStep(step, onPath);
    }

    int bricks = 0;
    // A beginner fires now and then at an enemy not yet quite in line: a miss.
    const bool hasty = tune_.missChance > 0 && v.gunReady && random01() < tune_.missChance;
    if (v.gunReady && (hasty ? enemyInLine(v, v.facing, bricks, 40.f) : inLine(v, v.facing, bricks)) && bricks <= 3) {
        // Stand and shoot: a turn in the same frame could send the shot astray.
        d.fire = true;
        idleFrames_ = 0;
        held_ = d;
        return d;
    }

    if (stuckFrames_ > 24) {
        // Something the plan does not see holds the tank: shoot, then go round.
        stuckFrames_ = 0;
        detourFrames_ = 20;
        const Facing ahead = held_.horizontal > 0 ? Facing::Right : held_.horizontal < 0 ? Facing::Left
                             : held_.vertical > 0 ? Facing::Up : Facing::Down;
        const bool flip = (nextRandom() & 1u) != 0;
        detour_ = dx(ahead) != 0 ? (flip ? Facing::Up : Facing::Down) : (flip ? Facing::Left : Facing::Right);
        if (v.gunReady && !d.fire) d.fire = brickAhead(v, v.facing) || inLine(v, v.facing, bricks);
    }
    if (detourFrames_ > 0) {
        detourFrames_ -= tune_.thinkEvery;
        d.horizontal = static_cast<float>(dx(detour_));
        d.vertical = static_cast<float>(dy(detour_));
        held_ = d;
        return d;
    }

    // An enemy in line can shoot us as we can shoot it: turn on it first.
    // Up the base's lane it shoots through brick too: that enemy is after the base.
    const bool inLane = ax_ >= 9 && ax_ <= 15 && ay_ <= 8;
    if (!d.fire) {
        for (Facing f : kFacings) {
            int b = 0;
            if (f != v.facing && inLine(v, f, b) && b <= (inLane && f == Facing::Up ? 6 : 1)) {
                // A tap turns the tank and hardly moves it.
                d.horizontal = static_cast<float>(dx(f));
                d.vertical = static_cast<float>(dy(f));
                held_ = {};
                return d;
            }
        }
    }

    // On ice a press is a slide of one to six cells: the press whose slide
    // most likely ends nearer the goal, or none when standing is better.
    if (icy && goalX_ >= 0) stepping = slideChoice(v, step);

    if (stepping) {
        int r[2], c[2];
        leadingCells(ax_, ay_, step, r, c);
        const bool brickInWay = codeAt(*v.map, r[0], c[0]) == cell::kBrick || codeAt(*v.map, r[1], c[1]) == cell::kBrick;
        if (brickInWay && v.facing == step) {
            // Facing the brick already: shoot it away, stand meanwhile.
            if (v.gunReady && brickAhead(v, step)) d.fire = true;
        } else {
            // Never drive into the band of a bullet on its way.
            float frames = 0, off = 0;
            const float ox = static_cast<float>(dx(step)) * 32.f, oy = static_cast<float>(dy(step)) * 32.f;
            if (!tune_.watchesBands || !threatTo(v, ox, oy, frames, off)) {
                d.horizontal = static_cast<float>(dx(step));
                d.vertical = static_cast<float>(dy(step));
            }
        }
    } else {
        // On the spot: turn to the enemy in line and shoot; on guard, face up the lane.
        bool turned = false;
        for (Facing f : kFacings) {
            int b = 0;
            if (f != v.facing && inLine(v, f, b) && b <= 3) {
                d.horizontal = static_cast<float>(dx(f));
                d.vertical = static_cast<float>(dy(f));
                turned = true;
                break;
            }
        }
        if (!turned && inLane && v.facing != Facing::Up && !icy) d.vertical = 1;
        held_ = {};
        return d;
    }
    held_ = d;
    return d;
}

} // namespace game
