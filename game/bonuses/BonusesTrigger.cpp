/*
 * Turns a tank's touch on a bonus item into the item's effect. onTriggerEnter passes the taker to
 * pickedByPlayer or pickedByEnemy, which note who took the item, do the work that needs the tank
 * at hand, call SendEvent and park the item. SendEvent announces most kinds to the listeners of
 * OnBonusPickedUp, but runs the helmet and the time stop as sequences on the item itself.
 * Listeners and sequences read playerPicked, player and type from the item, so these must be set
 * before SendEvent.
 */
#include "game/bonuses/BonusesTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/BonusesManager.h"
#include "game/bonuses/EnemyPistoletBonus.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/ShieldActivate.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Find.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTrigger.h"

namespace game {

using engine::GameObject;
using G = GameLevelProgress;

namespace {
// Like the two helpers after it, this does nothing for a null object or a missing component, so
// callers can hand over the result of part() unchecked.
void showSprite(GameObject* o, bool on) {
    if (!o) return;
    if (auto* s = o->getComponent<engine::Sprite>()) s->setEnabled(on);
}
void enableCollider(GameObject* o) {
    if (!o) return;
    if (auto* c = o->getComponent<engine::Collider>()) c->setEnabled(true);
}
void setAnim(GameObject* o, const std::string& name, bool on) {
    if (!o) return;
    if (auto* a = o->getComponent<engine::Animator>()) a->setBool(name, on);
}
// The player's tank, also while it is down between a death and its return;
// none once it went with its last life (an enemy's bonus still acts).
GameObject* playerTank(engine::World& w) {
    if (PlayerTrigger* t = LevelScope::level().player.playerObject.get()) return t->gameObject();
    return findWithTagIfAny(w, Tag::Player);
}
} // namespace

BonusesTrigger* BonusesTrigger::pickedItem() {
    if (BonusesTrigger* b = LevelScope::level().bonuses.announcing.get()) return b;
    if (!engine::World::hasCurrent()) return nullptr;
    return findOne<BonusesTrigger>(engine::World::current(), "bonus: no item on the field being picked up");
}

void BonusesTrigger::onTriggerEnter(engine::Collider& other) {
    if (taken_) return;
    if (hasTag(other, Tag::Player)) pickedByPlayer(other.gameObject());
    else if (hasTag(other, Tag::Enemy)) pickedByEnemy(other.gameObject());
}

void BonusesTrigger::pickedByPlayer(GameObject* tank) {
    taken_ = true;
    playerPicked = true;
    player = tank;
    // This branch saves the ship and switches on its picture and collider. The tank's
    // invulnerability comes from KorablikBonus::Korablik, when SendEvent announces the kind.
    if (type == Bonus_Korablik) {
        engine::PrefStore::instance().setInt(engine::PrefKeys::kKorablik, 1);
        GameObject* ship = part(tank, PlayerTankPart::Ship);
        if (auto* k = ship ? ship->getComponent<KorablikBonus>() : nullptr) k->korablikOn = true;
        showSprite(part(tank, PlayerTankPart::ShipSprite), true);
        enableCollider(ship);
    }
    G::match().scored(500);
    SendEvent();
    // Read before park() moves the item, so that the points popup appears where the item was
    // taken.
    const engine::Vec3 at = gameObject()->position();
    if (GameObject* popup = world().instantiate(Score, at, 0))
        if (auto* text = popup->getComponentInChildren<engine::TextMesh>(true)) {
            text->gameObject()->setPosition({popup->position().x, popup->position().y, 0});
            text->text = "500";
        }
    park();
}

void BonusesTrigger::pickedByEnemy(GameObject* tank) {
    taken_ = true;
    playerPicked = false;
    switch (type) {
    case Bonus_Korablik: {
        if (auto* m = tank->getComponent<AIMovement>()) m->invul = true;
        GameObject* ship = part(tank, EnemyTankPart::ShipContact);
        if (auto* k = ship ? ship->getComponent<KorablikBonus>() : nullptr) k->korablikEnemyOn = true;
        enableCollider(ship);
        showSprite(part(tank, EnemyTankPart::ShipSprite), true);
        break;
    }
    case Bonus_DestroyAI:
        // playerTank also finds a tank that is down, so the activeInHierarchy test is what keeps
        // Death() from being called on it.
        if (GameObject* p = playerTank(world()))
            if (auto* t = p->getComponent<PlayerTrigger>(); t && p->activeInHierarchy()) t->Death();
        break;
    case Bonus_Pistol:
        // The taker must be stored before SendEvent: EnemyPistoletBonus::Pistolet reads it from
        // the announced item, and with a null taker it would turn to a tag search, which may find
        // another tank.
        player = tank;
        EnemyPistoletBonus::giveLook(tank);
        break;
    // Only the taker is noted here. WaitShieldStop, started from SendEvent, raises the shield on
    // it.
    case Bonus_Kaska: player = tank; break;
    // The kinds without a case need nothing from the taker; SendEvent passes them to the listeners
    // or, for the time stop, to WaitTimeStop.
    default: break;
    }
    SendEvent();
    park();
}

void BonusesTrigger::park() {
    gameObject()->setPosition(kTakenPlace);
    if (engine::SoundSource* s = SoundBonusPickUP.get()) s->play();
}

void BonusesTrigger::SendEvent() {
    if (OnBonusPickedUp.size() > 0 && type != Bonus_Kaska && type != Bonus_TimeStop) {
        engine::Ref<BonusesTrigger>& announcing = LevelScope::level().bonuses.announcing;
        // The previous value is put back instead of null, so a pickup announced from inside a
        // handler leaves the outer announcement with its own item.
        const engine::Ref<BonusesTrigger> outer = announcing;
        announcing = this;
        OnBonusPickedUp.invoke(type);
        announcing = outer;
    }
    if (type == Bonus_TimeStop) startSequence(WaitTimeStop());
    if (type == Bonus_Kaska) startSequence(WaitShieldStop());
}

engine::Sequence BonusesTrigger::WaitShieldStop() {
    if (playerPicked) {
        GameObject* tank = player.get();
        GameObject* shield = part(tank, PlayerTankPart::Shield);
        // ShieldActivate runs its own timer and lowers the shield itself, so this sequence does
        // not switch it off. An enemy has its shield timed by EnemyShield instead.
        if (auto* s = shield ? shield->getComponent<ShieldActivate>() : nullptr) s->Shield(Bonus_Kaska);
        else engine::Log::error("helmet: the player's tank has no shield at part 1");
    } else if (GameObject* enemy = player.get()) {
        setAnim(part(enemy, EnemyTankPart::Shield), "shieldActive", true);
        startSequence(EnemyShield(enemy));
    }
    co_await engine::seconds(1.0);
}

// The enemy's own five seconds of shield, run by the item; the tank may be
// gone by the end of them.
engine::Sequence BonusesTrigger::EnemyShield(engine::Ref<GameObject> enemy) {
    if (auto* m = enemy ? enemy->getComponent<AIMovement>() : nullptr) m->invul = true;
    co_await engine::seconds(5.0);
    GameObject* tank = enemy.get();
    if (!tank) co_return;
    setAnim(part(tank, EnemyTankPart::Shield), "shieldActive", false);
    if (auto* m = tank->getComponent<AIMovement>()) m->invul = false;
}

engine::Sequence BonusesTrigger::WaitTimeStop() {
    if (playerPicked) {
        if (G::match().timeStop && !G::match().RandomPermission) {
            // The new time stop runs its full length: the running one ends now.
            for (auto& ref : LevelScope::level().bonuses.bonusSpawned) {
                GameObject* o = ref.get();
                auto* other = o ? o->getComponent<BonusesTrigger>() : nullptr;
                if (!other || other == this || other->type != Bonus_TimeStop) continue;
                // This cancels the older item's pending timeRuns(). Left running, it would end the
                // new stop early: with the second item taken 6 seconds into the first stop, time
                // would run again after 4 seconds instead of 10.
                other->stopAllSequences();
                // The cancelled sequence no longer reaches its own setActive(false), so the item
                // is retired here.
                o->setActive(false);
            }
        }
        G::match().timeStopped();
        engine::Log::info("1st");
        co_await engine::seconds(10.0);
        engine::Log::info("2st");
        G::match().timeRuns();
        gameObject()->setActive(false);
        co_return;
    }
    GameObject* tank = playerTank(world());
    // Set before BlinkPlayer starts, because that sequence reads frozen_ at each step. Being a
    // Ref, it is asked again after every wait, as the tank may be gone by then.
    frozen_ = tank;
    if (auto* pc = tank ? tank->getComponent<PlayerController>() : nullptr) pc->freezePlayer = true;
    startSequence(BlinkPlayer());
    // Must outlast BlinkPlayer, which takes 0.5 + 10 x 0.5 = 5.5 seconds and leaves the hull
    // hidden with its last change at 5.0. The hull is therefore shown again only after this wait.
    co_await engine::seconds(5.6);
    if (GameObject* t = frozen_.get()) {
        showSprite(part(t, PlayerTankPart::Hull), true);
        if (auto* pc = t->getComponent<PlayerController>()) pc->freezePlayer = false;
    }
    gameObject()->setActive(false);
}

engine::Sequence BonusesTrigger::BlinkPlayer() {
    co_await engine::seconds(0.5);
    // Each entry holds for half a second. The fifth and sixth are both false, so the hull stays
    // hidden for a whole second in the middle of the blinking.
    static constexpr bool kShown[10] = {false, true, false, true, false, false, true, false, true, false};
    for (bool shown : kShown) {
        if (GameObject* t = frozen_.get()) showSprite(part(t, PlayerTankPart::Hull), shown);
        co_await engine::seconds(0.5);
    }
}

} // namespace game
