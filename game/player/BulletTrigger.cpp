#include "game/player/BulletTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Find.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"

namespace game {

using engine::Collider;
using engine::GameObject;

namespace {
// The tank a collider belongs to: the object carrying the movement behaviour
// (the collider may sit on one of the tank's parts).
PlayerController* tankOf(const Collider& c) { return c.gameObject()->getComponentInParent<PlayerController>(); }
AIMovement* enemyOf(const Collider& c) { return c.gameObject()->getComponentInParent<AIMovement>(); }

// A wall without a WallTrigger counts as indestructible, so it gets the plain bullet explosion
// instead of the wall one.
bool destructibleWall(const Collider& c) {
    const auto* part = c.gameObject()->getComponent<WallTrigger>();
    return part && !part->isInvulnarable;
}

// The enemy's ship is on its part 1, its sprite part 2.
bool takeEnemyShip(AIMovement* enemy) {
    if (!enemy) return false;
    GameObject* tank = enemy->gameObject();
    GameObject* ship = part(tank, EnemyTankPart::ShipContact);
    auto* k = ship ? ship->getComponent<KorablikBonus>() : nullptr;
    if (!k || !k->korablikEnemyOn) return false;
    // Lowering the flag first makes the ship good for one hit: the next call finds it down and
    // returns false, and the bullet then gets the ordinary treatment.
    k->korablikEnemyOn = false;
    if (auto* col = ship->getComponent<Collider>()) col->setEnabled(false);
    if (GameObject* pic = part(tank, EnemyTankPart::ShipSprite))
        if (auto* s = pic->getComponent<engine::Sprite>()) s->setEnabled(false);
    return true;
}

KorablikBonus* playerShip(PlayerController* tank) {
    GameObject* ship = tank ? part(tank->gameObject(), PlayerTankPart::Ship) : nullptr;
    return ship ? ship->getComponent<KorablikBonus>() : nullptr;
}
} // namespace

// Only the player's bullets read it; an enemy's, fired while the player's tank
// is down between a death and its return, finds none.
void BulletTrigger::awake() { playerPistolUp = findOneIfAny<PistoletBonus>(world()); }

// May be null; the handlers then treat the bullet as belonging to neither side.
BulletController* BulletTrigger::bullet() const { return gameObject()->getComponent<BulletController>(); }

// Several branches, and both handlers, may call this for the same flight. BulletController's
// counted flag lets only the first call lower the total.
void BulletTrigger::countDown() {
    if (BulletController* b = bullet()) b->countDown();
}

void BulletTrigger::explode(const std::string& templateName, engine::Vec3 at) {
    engine::World& w = world();
    if (!w.hasTemplate(templateName)) {
        engine::Log::error("bullet: no explosion template \"" + templateName + "\"");
        return;
    }
    if (GameObject* blow = w.instantiate(templateName, at, gameObject()->rotation()))
        LevelScope::level().enemies.blowList.push_back(blow);
}

void BulletTrigger::retire() { gameObject()->setActive(false); }

void BulletTrigger::retireAtFrameEnd() {
    // Raised at once, although the object stays active until the frame ends, so other contacts in
    // the same step do nothing. BulletController::onEnable lowers it for the next flight.
    if (BulletController* b = bullet()) b->landing = true;
    // Already retired in this contact (a shot that took an enemy's ship goes at
    // once): it is where the frame's end would put it.
    if (!gameObject()->activeInHierarchy()) return;
    startSequence(Lock());
}

engine::Sequence BulletTrigger::Lock() {
    co_await engine::endOfFrame();
    gameObject()->setActive(false);
}

void BulletTrigger::onTriggerEnter(Collider& other) {
    // Objects without a tag (a ship's water feeler, say) are not targets.
    const std::string& t = other.tag();
    if (isTag(t, Tag::Untagged)) return;
    BulletController* self = bullet();
    // A bullet that landed this step is done: its box is as wide as a tank, so
    // it may touch several wall parts at once, and each part falls on its own
    // side, but the shot leaves one explosion.
    if (self && self->landing) return;
    const bool enemyBullet = self && self->AIOwner;
    const engine::Vec3 at = gameObject()->position();

    if (isTag(t, Tag::Bullet)) retire();
    if (isTag(t, Tag::Enemy) && enemyBullet) return;
    if (isTag(t, Tag::Bullet) || isTag(t, Tag::Bonus)) {
        countDown();
        return;
    }
    PlayerController* tank = isTag(t, Tag::Player) ? tankOf(other) : nullptr;
    if (isTag(t, Tag::Player) && ((tank && tank->invul) || !enemyBullet)) return;

    if (isTag(t, Tag::Wall) && destructibleWall(other)) {
        explode(wallBlow, at);
    } else if (isTag(t, Tag::Player)) {
        explode(blowPlayer, at);
    } else {
        if (isTag(t, Tag::Water) || isTag(t, Tag::Wood)) return;
        if (isTag(t, Tag::Enemy)) {
            AIMovement* enemy = enemyOf(other);
            if (takeEnemyShip(enemy)) {
                retire();
                enemy->invul = false;
            }
        }
        explode(blowforBullet, at);
    }
    retireAtFrameEnd();
    countDown();
}

void BulletTrigger::onTriggerStay(Collider& other) {
    const std::string& t = other.tag();
    if (isTag(t, Tag::Untagged)) return;
    BulletController* self = bullet();
    if (self && self->landing) return;
    const bool enemyBullet = self && self->AIOwner;
    const bool playersBullet = self && self->playerOwner;
    const engine::Vec3 at = gameObject()->position();

    if (isTag(t, Tag::Bullet)) retire();
    if (isTag(t, Tag::Enemy)) {
        AIMovement* enemy = enemyOf(other);
        if ((enemy && enemy->invul) || enemyBullet) return;
    }
    if (isTag(t, Tag::Bullet) || isTag(t, Tag::Bonus)) {
        countDown();
        return;
    }
    PlayerController* tank = isTag(t, Tag::Player) ? tankOf(other) : nullptr;
    const bool tankInvul = tank && tank->invul;
    if (isTag(t, Tag::Player)) {
        if (tankInvul && !playersBullet) retire();
        else if (tankInvul && playersBullet) return;
        else if (!enemyBullet) return;
    }
    if (isTag(t, Tag::Wall) && destructibleWall(other)) {
        explode(wallBlow, at);
        retireAtFrameEnd();
        countDown();
        return;
    }
    if (isTag(t, Tag::Player) && !tankInvul) {
        explode(blowPlayer, at);
        if (gameObject()->activeSelf()) retireAtFrameEnd();
        countDown();
        return;
    }
    if (isTag(t, Tag::Water)) return;
    if (isTag(t, Tag::Wood)) {
        const PistoletBonus* pistol = playerPistolUp.get();
        if (pistol && pistol->pistoleteOn && playersBullet) {
            // The pistol's bullets cut through the woods.
            if (GameObject* block = other.gameObject()->parent()) world().destroy(block);
            countDown();
        }
        return;
    }
    if (isTag(t, Tag::Player) && tank) {
        KorablikBonus* ship = playerShip(tank);
        if (GameLevelProgress::match().playerTankLevel == 4 && !(ship && ship->korablikOn)) {
            // The armour of level 4 takes the hit: back to level 3.
            if (GameObject* p = findWithTag(world(), Tag::Player, "bullet on the level-4 tank"))
                if (auto* a = p->getComponent<engine::Animator>()) {
                    a->setBool("isLevel4", false);
                    a->setBool("isLevel3", true);
                }
            GameLevelProgress::match().gunArmourHit();
            tank->invul = false;
        }
        if (ship && ship->korablikOn) {
            ship->korablikOn = false;
            if (auto* col = ship->gameObject()->getComponent<Collider>()) col->setEnabled(false);
            if (GameObject* pic = part(tank->gameObject(), PlayerTankPart::ShipSprite))
                if (auto* s = pic->getComponent<engine::Sprite>()) s->setEnabled(false);
            retire();
            if (GameLevelProgress::match().playerTankLevel <= 3) tank->invul = false;
            engine::PrefStore::instance().setInt(engine::PrefKeys::kKorablik, 0);
        }
    }
    if (isTag(t, Tag::Enemy)) {
        AIMovement* enemy = enemyOf(other);
        if (takeEnemyShip(enemy)) {
            retire();
            enemy->invul = false;
        }
    }
    explode(blowforBullet, at);
    retire();
    countDown();
}

} // namespace game
