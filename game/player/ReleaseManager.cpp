/*
 * Each appearance of the tank is played as three chained sequences, every one starting the next.
 * SpawnTank() hides the hull and, for a tank tagged as the player, locks steering and sets invul;
 * WaitTillEnd() undoes the lock and raises the shield; ShieldAfterRespawn() ends the protection.
 * Harm is therefore held off for about 1 + 2 = 3 seconds.
 */
#include "game/player/ReleaseManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/PlayerController.h"
#include "game/player/WeaponController.h"

namespace game {

void ReleaseManager::setBool(engine::GameObject* o, const char* name, bool v) {
    if (!o) return;
    if (auto* a = o->getComponent<engine::Animator>()) a->setBool(name, v);
}

void ReleaseManager::start() {
    // The tank is released at the beginning of every level too.
    startSequence(SpawnTank());
}

engine::Sequence ReleaseManager::SpawnTank() {
    // Respawn() sets permissionActions to true around its call, and the lock below follows a frame
    // later.
    co_await engine::nextFrame();
    setBool(gameObject(), "Release", true);
    if (Player) {
        if (engine::GameObject* hull = part(Player, PlayerTankPart::Hull)) hull->setActive(false);
        if (hasTag(*Player, Tag::Player)) {
            LevelScope::level().player.permissionActions = false;
            if (auto* pc = Player->getComponent<PlayerController>()) pc->invul = true;
        }
    }
    startSequence(WaitTillEnd());
}

engine::Sequence ReleaseManager::WaitTillEnd() {
    co_await engine::seconds(kRelease);
    setBool(gameObject(), "Release", false);
    if (!Player) co_return;
    if (engine::GameObject* hull = part(Player, PlayerTankPart::Hull)) hull->setActive(true);
    if (!hasTag(*Player, Tag::Player)) co_return;
    LevelScope::level().player.permissionActions = true;
    // Gives back the two fire permissions that PlayerTrigger::Die() took away.
    if (engine::GameObject* tank = gameObject()->parent())
        if (auto* gun = tank->getComponent<WeaponController>()) gun->permissionFire = gun->permissionFire2 = true;
    setBool(shield, "shieldActive", true);
    startSequence(ShieldAfterRespawn());
}

engine::Sequence ReleaseManager::ShieldAfterRespawn() {
    co_await engine::seconds(kShield);
    auto* pc = Player ? Player->getComponent<PlayerController>() : nullptr;
    // invul has been true since SpawnTank(), so a path that writes nothing here leaves the tank
    // protected.
    if (pc) {
        // A ship carried over keeps the tank safe after its shield.
        if (engine::PrefStore::instance().getInt(engine::PrefKeys::kKorablik) == 0) pc->invul = false;
        else if (GameLevelProgress::match().playerTankLevel == 4) pc->invul = true;
    }
    setBool(shield, "shieldActive", false);
}

} // namespace game
