#include "game/enemies/AITrigger.h"

#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/BonusesSpawn.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/BlowDestroyer.h"
#include "game/map/CellCode.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"

namespace game {

using G = GameLevelProgress;

namespace {
void setShield(engine::GameObject* tank, bool on) {
    if (engine::GameObject* shield = part(tank, EnemyTankPart::Shield))
        if (auto* a = shield->getComponent<engine::Animator>()) a->setBool("shieldActive", on);
}
} // namespace

void AITrigger::start() {
    // Grade 2 moves at twice the default speed of 32.
    if (tankLevel == 2)
        if (auto* m = gameObject()->getComponent<AIMovement>()) m->speedAI = 64;
    AISprite = part(gameObject(), EnemyTankPart::Body);
    thisX = cellOf(gameObject()->position().x);
    thisY = cellOf(gameObject()->position().y);
}

void AITrigger::awake() { listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { DieAI(t); }); }

void AITrigger::fixedUpdate() {
    writeFootprint(LevelScope::level().field.map, thisX, thisY, cell::kFree, cell::kFree);
    if (dead) {
        startSequence(ClearAllMapFromAI());
        return;
    }
    // Follow the tank one cell per axis at most: the anchor moves only once
    // the tank has fully arrived in the next cell.
    const engine::Vec3 p = gameObject()->position();
    const float cx = p.x * 0.03125f, cy = p.y * 0.03125f;
    if (static_cast<int>(cx) > thisX) ++thisX;
    if (static_cast<int>(std::ceil(cx)) < thisX) --thisX;
    if (static_cast<int>(cy) > thisY) ++thisY;
    if (static_cast<int>(std::ceil(cy)) < thisY) --thisY;
    writeFootprint(LevelScope::level().field.map, thisX, thisY, cell::kSpawn, cell::kEnemy);
}

bool AITrigger::shipOn() const {
    engine::GameObject* shipContact = part(gameObject(), EnemyTankPart::ShipContact);
    const auto* k = shipContact ? shipContact->getComponent<KorablikBonus>() : nullptr;
    return k && k->korablikOn;
}

bool AITrigger::hurtBy(engine::Collider& other) const {
    if (!hasTag(other, Tag::Bullet)) return false;
    // A bullet already retired in this contact (the shot that took this tank's
    // ship) has done all it does: the ship, not the tank.
    if (!other.gameObject()->activeInHierarchy()) return false;
    const auto* bc = other.gameObject()->getComponent<BulletController>();
    if (bc && bc->AIOwner) return false;
    const auto* m = gameObject()->getComponent<AIMovement>();
    return !(m && m->invul);
}

void AITrigger::onTriggerEnter(engine::Collider& other) {
    if (hasTag(other, Tag::Water) && !shipOn()) randMove_ = startSequence(RandMove());
    if (hurtBy(other)) TriggerCode();
}

// Tested on stay as well, so a bullet refused on entry because of invul can still hit if the
// contact outlasts it.
void AITrigger::onTriggerStay(engine::Collider& other) {
    if (hurtBy(other)) TriggerCode();
}

void AITrigger::onTriggerExit(engine::Collider& other) {
    // A water contact that ends quickly leaves the direction as it was.
    if (hasTag(other, Tag::Water) && !shipOn()) stopSequence(randMove_);
}

engine::Sequence AITrigger::RandMove() {
    co_await engine::seconds(0.1);
    if (auto* m = gameObject()->getComponent<AIMovement>()) m->randomInt();
    co_await engine::seconds(0.1);
}

void AITrigger::TriggerCode() {
    --health;
    if (auto* m = gameObject()->getComponent<AIMovement>()) m->ChangeColor();
    // Tests for exactly zero, so a further hit taking health to -1 does not start a second Die.
    if (health == 0) {
        setShield(gameObject(), false);
        startSequence(Die());
    }
    // The carrier gives up its bonus on the first hit, even if it survives; clearing the flag
    // prevents a second drop.
    if (bonus) {
        if (auto* b = gameObject()->getComponent<BonusesSpawn>()) b->BonusMethod();
        bonus = false;
        if (auto* a = gameObject()->getComponent<engine::Animator>()) a->setBool("BonusSpawn", false);
    }
}

void AITrigger::DieAI(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_DestroyAI) return;
    const auto* item = BonusesTrigger::pickedItem();
    if (!item || !item->playerPicked) return;
    giveScore = false;
    const auto* m = gameObject()->getComponent<AIMovement>();
    // An invulnerable tank survives the bonus. The dead check keeps a dying tank from running Die
    // again, which would lower the enemy counters twice.
    if (!(m && m->invul) && !dead) startSequence(Die());
}

// Hides the body, looks again after 0.05 s and repeats if something has switched it back on. A
// null AISprite ends the loop after one wait.
engine::Sequence AITrigger::AISpriteDisable() {
    for (;;) {
        if (AISprite && AISprite->activeSelf()) AISprite->setActive(false);
        co_await engine::seconds(0.05);
        if (!(AISprite && AISprite->activeSelf())) break;
    }
}

engine::Sequence AITrigger::ClearFromArray() {
    writeFootprint(LevelScope::level().field.map, thisX, thisY, cell::kFree, cell::kFree);
    co_await engine::nextFrame();
}

engine::Sequence AITrigger::ClearAllMapFromAI() {
    co_await engine::seconds(0.25);
    clearEnemyCells(LevelScope::level().field.map.cells);
}

// A dead tank asks for this sweep on every fixed step until it goes (some
// 250 sweeps of the whole field a death), so four cells at a time and
// without a branch: a cell of either enemy code becomes free (0), any other
// keeps its code.
void clearEnemyCells(std::vector<int32_t>& cells) {
    static_assert(cell::kFree == 0, "the sweep clears by masking");
    using Four = int32_t __attribute__((vector_size(16)));
    const Four spawn = {cell::kSpawn, cell::kSpawn, cell::kSpawn, cell::kSpawn};
    const Four enemy = {cell::kEnemy, cell::kEnemy, cell::kEnemy, cell::kEnemy};
    int32_t* p = cells.data();
    const size_t n = cells.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Four v;
        std::memcpy(&v, p + i, sizeof v);
        // A vector comparison gives all ones in a matching lane and zero elsewhere. Inverting and
        // masking therefore zeroes the enemy cells and leaves the others untouched.
        v &= ~((v == spawn) | (v == enemy));
        std::memcpy(p + i, &v, sizeof v);
    }
    // Handles the up to three cells left over: with n = 10 the vector loop covers 0 to 7 and this
    // one 8 and 9.
    for (; i < n; ++i)
        if (p[i] == cell::kSpawn || p[i] == cell::kEnemy) p[i] = cell::kFree;
}

engine::Sequence AITrigger::Die() {
    engine::GameObject* tank = gameObject();
    auto* mv = tank->getComponent<AIMovement>();
    setShield(tank, false);
    if (engine::SoundSource* s = LevelScope::level().sounds.SMove.get()) s->pause();
    dead = true;
    startSequence(AISpriteDisable());
    if (auto* c = tank->getComponent<engine::Collider>()) c->setEnabled(false);
    if (engine::GameObject* ship = part(tank, EnemyTankPart::ShipSprite))
        if (auto* s = ship->getComponent<engine::Sprite>()) s->setEnabled(false);
    if (mv) {
        mv->permissionFire = false;
        // A dead tank stops where it died: left to roam invisibly for its last
        // five seconds it would keep writing marks that block the living.
        mv->stopAllSequences();
    }
    startSequence(ClearFromArray());
    if (giveScore) G::match().enemyKilled(tankLevel, pointsOf(tankLevel));
    LevelScope::level().enemies.moving = false;
    G::match().enemyDestroyed();
    const engine::Vec3 p = tank->position();
    if (engine::GameObject* popup = world().instantiate(Score, p, 0))
        if (auto* t = popup->getComponentInChildren<engine::TextMesh>(true)) t->text = std::to_string(pointsOf(tankLevel));
    if (engine::GameObject* boom = world().instantiate(blow, {p.x + 32, p.y, p.z}, tank->rotation())) {
        if (auto* bd = boom->getComponent<BlowDestroyer>()) bd->permissionSoundAIDie = true;
        LevelScope::level().enemies.blowList.push_back(boom);
    }
    giveScore = true;
    startSequence(ClearAllMapFromAI());
    co_await engine::seconds(5.0);
    tank->setActive(false);
}

} // namespace game
