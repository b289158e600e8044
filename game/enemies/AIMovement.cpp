/*
 * Drives one enemy tank: it roams at random, later heads for the player or the base, and fires at
 * random intervals. The movement is a chain of coroutines that start one another: RandomMovement
 * picks a step and MoveRandom carries it out, and once a target is set and enough moves are
 * counted, SetWeight plans over the map and MoveAI walks one step of the plan. Tanks keep clear of
 * each other through the level's list of live tanks and the cells they stand on or have claimed,
 * so a claim must be made before the drive begins.
 */
#include "game/enemies/AIMovement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/PathFinding.h"
#include "game/enemies/PlanDump.h"
#include "game/map/CellCode.h"
#include "game/map/Map.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"

namespace game {

using engine::Vec3;
using G = GameLevelProgress;

namespace {
// Compared with a squared distance, so it stands for 0.00001 units.
constexpr float kArrived = 1e-10f;

bool arrived(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < kArrived; }
} // namespace

// x, y is the upper left cell of the 2 x 2 footprint, and rows grow upward. The anchor x 4, y 25
// covers columns 4 and 5 of rows 25 and 24. Cells off the field are skipped.
void writeFootprint(Grid& g, int x, int y, int anchorCode, int otherCode) {
    auto put = [&](int r, int c, int v) {
        if (g.inside(r, c)) g(r, c) = v;
    };
    put(y, x, anchorCode);
    put(y, x + 1, otherCode);
    put(y - 1, x, otherCode);
    put(y - 1, x + 1, otherCode);
}

int AIMovement::anchorX() const { return cellOf(gameObject()->position().x); }
int AIMovement::anchorY() const { return cellOf(gameObject()->position().y); }

float AIMovement::facing() const { return AISprite ? AISprite->localRotation() : 0.f; }

void AIMovement::face(float degrees) {
    if (AISprite) AISprite->setLocalRotation(degrees);
    // The ship sprite turns with the body.
    if (engine::GameObject* ship = part(gameObject(), EnemyTankPart::ShipSprite)) ship->setLocalRotation(degrees);
}

void AIMovement::onEnable() { LevelScope::level().enemies.live.push_back(this); }

void AIMovement::onDisable() {
    auto& live = LevelScope::level().enemies.live;
    // Also drops references whose tank no longer exists.
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const engine::Ref<AIMovement>& r) { return !r || r.get() == this; }),
               live.end());
}

// Two 2 x 2 footprints overlap when their anchors are less than 2 apart on both axes: (4, 10) and
// (5, 11) share a cell, (4, 10) and (6, 10) stand side by side.
bool AIMovement::footprintFree(int x, int y, const AIMovement* self) {
    auto overlaps = [](int ax, int ay, int bx, int by) { return std::abs(ax - bx) < 2 && std::abs(ay - by) < 2; };
    const Level& level = LevelScope::level();
    for (const auto& ref : level.enemies.live) {
        const AIMovement* o = ref.get();
        // A tank whose start() has not run yet has not settled on any cells, so it does not count.
        if (!o || o == self || !o->started() || !o->isActiveAndEnabled()) continue;
        const auto* t = o->gameObject()->getComponent<AITrigger>();
        if (t && t->dead) continue;
        // Both the cells being left and the cells being entered are taken, so another tank cannot
        // slip in behind one that is still moving.
        if (overlaps(x, y, o->fromX, o->fromY) || overlaps(x, y, o->claimX, o->claimY)) return false;
    }
    // Cells off the field read as free here, so the caller has to keep the step within bounds.
    for (auto [dr, dc] : {std::pair{0, 0}, {0, 1}, {-1, 0}, {-1, 1}})
        if (level.field.map.at(y + dr, x + dc, cell::kFree) == cell::kPlayer) return false;
    return true;
}

void AIMovement::awake() {
    player = findWithTag(world(), Tag::Player, "enemy tank");
    AISprite = part(gameObject(), EnemyTankPart::Body);
}

// The order matters: the tank settles on its cells before anything moves, and thisColor is looked
// up before ChangeColor uses it. The first step and the first shot wait in waitTillStart.
void AIMovement::start() {
    startPosX = anchorX();
    startPosY = anchorY();
    settle(startPosX, startPosY);
    if (engine::GameObject* p = player.get()) {
        tX = cellOf(p->position().x);
        tY = cellOf(p->position().y);
    }
    LevelScope::level().sounds.SMove = soundByTag(Tag::SMove);
    invul = true;
    thisColor = AISprite ? AISprite->getComponent<engine::Sprite>() : nullptr;
    ChangeColor();
    InitializeBullet();
    startSequence(waitTillStart());
    AIState = random;
    StatesStart();
}

void AIMovement::ChangeColor() {
    const auto* t = gameObject()->getComponent<AITrigger>();
    if (!t || !thisColor) return;
    switch (t->health) {
    case 5: thisColor->color = {0.05f, 1, 0, 1}; break;
    case 4: thisColor->color = {0.45f, 0.8f, 0.4f, 1}; break;
    case 3: thisColor->color = {1, 1, 0.4f, 1}; break;
    case 1: thisColor->color = {1, 1, 1, 1}; break;
    default: break; // health 2 keeps the tint it had
    }
}

// Makes the tank's one bullet and parks it inactive; Fire uses it again for each shot. If it
// cannot be made, Fire finds none and does nothing.
void AIMovement::InitializeBullet() {
    const Vec3 at = gun ? gun->position() : gameObject()->position();
    engine::GameObject* b = world().instantiate(bulletTemplate, at, 0);
    if (!b) return;
    if (auto* bc = b->getComponent<BulletController>()) {
        bc->AIOwner = true;
        const auto* t = gameObject()->getComponent<AITrigger>();
        // Tanks of lower levels keep the speed that the bullet template sets.
        if (t && t->tankLevel > 2) bc->bulletSpeed = 80;
    }
    b->setActive(false);
    bulletInUse = b;
    LevelScope::level().bullets.push_back(b);
}

void AIMovement::Fire() {
    engine::GameObject* b = bulletInUse.get();
    if (!b || b->activeSelf()) return; // one bullet in flight at most
    b->setPosition(gun ? gun->position() : gameObject()->position());
    // The bullet, an upright picture, flies the way the body faces.
    const float body = facing();
    // The angles are compared exactly. If the body has none of the four, the bullet keeps its last
    // rotation.
    for (Facing f : kFacings)
        if (body == enemyBodyDegrees(f)) b->setRotation(uprightDegrees(f));
    b->setActive(true);
}

// For its first second the tank neither moves nor fires and cannot be hurt.
engine::Sequence AIMovement::waitTillStart() {
    co_await engine::seconds(1.0);
    invul = false;
    startSequence(WaitNDFire());
    randomInt();
    RandomMovement();
}

// Both timers start together and run once, so the later one decides the final target. With draws
// of 19 and 12 seconds the tank turns to the base at 12 and to the player from 19 on.
void AIMovement::StatesStart() {
    startSequence(TargetPlayer());
    startSequence(TargetBase());
}

engine::Sequence AIMovement::TargetPlayer() {
    co_await engine::seconds(engine::Random::range(6, 20));
    AIState = targetPlayer;
}

engine::Sequence AIMovement::TargetBase() {
    co_await engine::seconds(engine::Random::range(12, 40));
    AIState = targetBase;
}

// Draws a new pause of up to 2.5 seconds before each try. While time is stopped or firing is not
// permitted the shot is skipped but the loop goes on, so firing resumes by itself.
engine::Sequence AIMovement::WaitNDFire() {
    for (;;) {
        randFloat = engine::Random::range(0.f, 2.5f);
        co_await engine::seconds(static_cast<double>(randFloat));
        if (!G::match().timeStop && permissionFire) Fire();
    }
}

engine::Sequence AIMovement::InvulEnemy() {
    invul = true;
    co_await engine::seconds(5.0);
    if (engine::GameObject* shield = part(gameObject(), EnemyTankPart::Shield))
        if (auto* a = shield->getComponent<engine::Animator>()) a->setBool("shieldActive", false);
    invul = false;
}

// The upper bound of the whole-number range is not drawn, so the index is 0 to 3. The direction is
// kept for eight moves, counted down in MoveRandom, and the new one may equal the old.
void AIMovement::randomInt() {
    static const char* dirs[4] = {"top", "right", "bot", "left"};
    forRandom = dirs[engine::Random::range(0, 4)];
    randomCounter = 8;
}

void AIMovement::RandomMovement() {
    // Tries again every quarter of a second until time runs or roaming is permitted.
    if (!G::match().RandomPermission && G::match().timeStop) {
        startSequence(WaitTillRandomMove());
        return;
    }
    const int x = anchorX(), y = anchorY();
    if (randomCounter == 0) randomInt();
    G::match().roamAllowed();
    const Grid& m = LevelScope::level().field.map;
    auto drivable = [&](int r1, int c1, int r2, int c2) {
        // The two cells ahead must hold the same code; two different ones block the step even if
        // each could be driven on alone.
        const int a = m.at(r1, c1, -1), b = m.at(r2, c2, -1);
        return a == b && isDrivable(a);
    };
    // Unless a branch below changes them, the tank stays where it is, though it still turns. From
    // x 4, y 10, up tests row 11 at columns 4 and 5, and right tests column 6 at rows 10 and 9:
    // the cells the footprint would newly cover.
    int dx = x, dy = y;
    // The bound 25 is the fixed 26 x 26 field.
    if (forRandom == "top") {
        face(Facing::Up);
        if (y + 1 <= 25 && x + 1 <= 25 && drivable(y + 1, x, y + 1, x + 1)) dy = y + 1;
    } else if (forRandom == "right") {
        face(Facing::Right);
        if (x + 2 <= 25 && y - 1 >= 0 && drivable(y, x + 2, y - 1, x + 2)) dx = x + 1;
    } else if (forRandom == "bot") {
        face(Facing::Down);
        if (y - 2 >= 0 && x + 1 <= 25 && drivable(y - 2, x, y - 2, x + 1)) dy = y - 1;
    } else if (forRandom == "left") {
        face(Facing::Left);
        if (x - 1 >= 0 && y - 1 >= 0 && drivable(y, x - 1, y - 1, x - 1)) dx = x - 1;
    }
    // A step into cells another tank stands on or is entering counts as blocked.
    if ((dx != x || dy != y) && !footprintFree(dx, dy, this)) {
        dx = x;
        dy = y;
    }
    // Claimed before the coroutine starts, so tanks that choose a step in the meantime see these
    // cells as taken. A blocked tank claims the cells it is on.
    claimX = dx;
    claimY = dy;
    const Vec3 move{static_cast<float>(dx) * 32.f, static_cast<float>(dy) * 32.f, gameObject()->position().z};
    // The permission is fixed for the whole step; without it MoveRandom skips the drive and
    // settles the tank where it stands.
    const bool p = G::match().RandomPermission;
    if (dx == x && dy == y) startSequence(WaitTillChange(p, move, x, y));
    else startSequence(MoveRandom(p, move, x, y));
}

engine::Sequence AIMovement::WaitTillRandomMove() {
    co_await engine::seconds(0.25);
    RandomMovement();
}

// Returns true only when a call finds the tank already there; the call that lands it still returns
// false. With 10 units to go and steps of 4 it moves 4, 4 and 2, and the fourth call reports
// arrival. That early return also keeps the division by dist away from zero.
bool AIMovement::driveToward(Vec3 to) {
    engine::GameObject* o = gameObject();
    const Vec3 p = o->position();
    if (arrived(p, to)) return true;
    const Vec3 d = to - p;
    const float dist = std::sqrt(d.sqrMagnitude());
    const float stepLen = engine::Time::deltaTime() * 4.f * speedAI;
    // Straight toward the point, never past it.
    if (stepLen >= dist) o->setPosition(to);
    else o->setPosition(p + d * (stepLen / dist));
    return false;
}

engine::Sequence AIMovement::MoveRandom(bool permission, Vec3 move, int lastPosX, int lastPosY) {
    while (permission && !arrived(gameObject()->position(), move)) {
        driveToward(move);
        if (engine::SoundSource* s = LevelScope::level().sounds.SMove.get(); s && !s->isPlaying()) s->play();
        co_await engine::nextFrame();
    }
    // Read back from the real position, not from the target, because the drive may have been
    // skipped.
    startPosX = anchorX();
    startPosY = anchorY();
    settle(startPosX, startPosY);
    if (engine::GameObject* pl = player.get()) {
        tX = cellOf(pl->position().x);
        tY = cellOf(pl->position().y);
    }
    // The old cells must be cleared first, since a one-cell step overlaps them. Going from x 4 to
    // x 5 clears columns 4 and 5, then writes 5 and 6; the other way round, column 5 would end up
    // free.
    writeFootprint(LevelScope::level().field.map, lastPosX, lastPosY, cell::kFree, cell::kFree);
    writeFootprint(LevelScope::level().field.map, startPosX, startPosY, cell::kSpawn, cell::kEnemy);
    --randomCounter;
    ++changeState;
    // changeState counts moves, blocked ones included. Planning starts at 11 and only once a timer
    // has set a target; until then the tank goes on roaming however high the count is.
    if (AIState == targetBase && changeState >= 11) {
        startSequence(SetWeight(startPosX, startPosY, kBaseTargetX, kBaseTargetY));
        changeState = 0;
    } else if (AIState == targetPlayer && changeState >= 11) {
        startSequence(SetWeight(startPosX, startPosY, tX, tY));
        changeState = 0;
    } else {
        RandomMovement();
    }
    if (engine::SoundSource* s = LevelScope::level().sounds.SMove.get()) s->pause();
}

// The way of a blocked tank: after a second's wait it goes through MoveRandom with its own cell as
// the target, so it counts as a move without leading anywhere.
engine::Sequence AIMovement::WaitTillChange(bool permission, Vec3 move, int lastPosX, int lastPosY) {
    co_await engine::seconds(1.0);
    startSequence(MoveRandom(permission, move, lastPosX, lastPosY));
    randomInt();
}

void AIMovement::clearMarkers() {
    Level::Objects& markers = LevelScope::level().enemies.sadasd;
    for (auto& m : markers) world().destroy(m);
    markers.clear();
}

// Plans afresh for each step, as bricks and tanks may have changed the map since the last. cMap
// receives the weights that MoveAI chooses by.
engine::Sequence AIMovement::SetWeight(int startX, int startY, int targetX, int targetY) {
    if (G::match().timeStop) co_await engine::seconds(1.0);
    const Grid& live = LevelScope::level().field.map;
    plandump::record(live, startX, startY, targetX, targetY, G::match().at.currWorld.text(), G::match().at.currLevel);
    planWeights(live, startX, startY, targetX, targetY, cMap);
    if (check) {
        // The overlay shows the map before the flood: blocked, open, target
        // (a reached cell was open before the flood).
        for (int r = 0; r < cMap.rows; ++r)
            for (int x = 0; x < cMap.cols; ++x) {
                const int v = cMap(r, x) <= 0 ? cMap(r, x) : -1;
                engine::GameObject* mk =
                    world().instantiate(asdf, {static_cast<float>(x) * 32 + 16, static_cast<float>(r) * 32, 0}, 0);
                if (!mk) continue;
                if (auto* t = mk->getComponentInChildren<engine::TextMesh>()) t->text = std::to_string(v);
                LevelScope::level().enemies.sadasd.push_back(mk);
            }
    }
    co_await engine::nextFrame();
    // Time may have stopped during the frame just waited. Then the plan is made again, after the
    // one-second wait at the top, so the tank does not walk by an outdated map.
    if (G::match().timeStop) startSequence(SetWeight(startX, startY, targetX, targetY));
    else startSequence(MoveAI(startX, startY));
}

// Walks one step of the plan, then picks the next link of the chain. The counter passes through
// chooseWalkStep, which may change it.
engine::Sequence AIMovement::MoveAI(int myPosX, int myPosY) {
    WalkContext ctx;
    ctx.attackingBase = AIState == targetBase;
    const Vec3 p = gameObject()->position();
    ctx.atBaseApproachPoint = isBaseApproachPoint(p.x, p.y, p.z);
    ctx.baseCell = LevelScope::level().field.map.at(kBaseTargetY, kBaseTargetX, kWeightBlocked);
    WalkStep s = chooseWalkStep(cMap, myPosX, myPosY, changeState, ctx);
    changeState = s.changeState;
    // The same guard as a random step: never onto another tank.
    if (!s.staysPut(myPosX, myPosY) && !footprintFree(s.newX, s.newY, this)) {
        s.newX = myPosX;
        s.newY = myPosY;
    }
    // As in a random step, the claim has to stand before the drive takes its first frame.
    claimX = s.newX;
    claimY = s.newY;
    if (s.turns) face(s.facing);
    const Vec3 to{static_cast<float>(s.newX) * 32.f, static_cast<float>(s.newY) * 32.f, 0};
    while (!driveToward(to)) co_await engine::nextFrame();

    settle(s.newX, s.newY);
    // On the base's target cell the tank turns right whichever way it came. Otherwise its own
    // angle is set again, which brings the ship sprite into line with the body.
    if (s.newX == kBaseTargetX && s.newY == kBaseTargetY) face(Facing::Right);
    else face(facing());
    auto* anim = gameObject()->getComponent<engine::Animator>();
    Level& level = LevelScope::level();
    // A step that leads nowhere raises the counter, so a tank stuck on its plan comes to the
    // random moves below.
    if (s.staysPut(myPosX, myPosY)) {
        ++changeState;
        if (anim) anim->setBool("isMoving", false);
        level.enemies.moving = false;
        if (engine::SoundSource* snd = level.sounds.SMove.get()) snd->pause();
    } else {
        if (anim) anim->setBool("isMoving", true);
        // The flag belongs to the level, not to this tank, so the sound is started only when it
        // changes from still to moving.
        if (!level.enemies.moving) {
            level.enemies.moving = true;
            if (engine::SoundSource* snd = level.sounds.SMove.get()) snd->play();
        }
    }
    // Done after the drive, so the overlay can be seen while the tank moves. The list is the
    // level's, so markers made by other tanks go too.
    clearMarkers();
    tX = LevelScope::level().player.playerX;
    tY = LevelScope::level().player.playerY;
    // One of these three ways must be taken, or the tank stops moving for good. Past 9 it leaves
    // the plan and roams; with the counter back at 0, MoveRandom has to count up to 11 before the
    // next plan.
    if (changeState > 9) {
        randomInt();
        RandomMovement();
        changeState = 0;
    } else if (AIState == targetPlayer) {
        startSequence(SetWeight(s.newX, s.newY, LevelScope::level().player.playerX, LevelScope::level().player.playerY));
    } else if (AIState == targetBase) {
        startSequence(SetWeight(s.newX, s.newY, kBaseTargetX, kBaseTargetY));
    }
}

} // namespace game
