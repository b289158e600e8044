/*
 * Gives the player the pistol when its pickup is announced. Pistolet ignores other kinds and items
 * taken by an enemy, then saves the pistol, raises the match's tank level through gunTaken,
 * switches the animation and makes the tank invulnerable.
 */
#include "game/bonuses/PistoletBonus.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

using G = GameLevelProgress;

void PistoletBonus::awake() { listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { Pistolet(t); }); }

void PistoletBonus::Pistolet(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_Pistol) return;
    const BonusesTrigger* item = BonusesTrigger::pickedItem();
    if (!item || !item->playerPicked) return;
    engine::PrefStore::instance().setInt(engine::PrefKeys::kPistolet, 1);
    engine::GameObject* tank = findWithTag(world(), Tag::Player, "gun bonus");
    if (!tank) tank = gameObject();
    if (auto* a = tank->getComponent<engine::Animator>()) {
        // The old flag's name is built from playerTankLevel, so it has to be cleared before
        // gunTaken() changes the level: from level 2, isLevel2 goes off and then isLevel4 on.
        a->setBool("isLevel" + std::to_string(G::match().playerTankLevel), false);
        G::match().gunTaken();
        a->setBool("isLevel4", true);
    } else {
        G::match().gunTaken();
    }
    if (auto* pc = gameObject()->getComponentInParent<PlayerController>()) pc->invul = true;
    pistoleteOn = true;
}

} // namespace game
