/*
 * Credits the extra-life and tank-upgrade bonuses to the match when the player took the item; both
 * handlers hear every pickup and drop types that aren't theirs.
 */
#include "game/bonuses/BonusesManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Tags.h"

namespace game {

using G = GameLevelProgress;

namespace {
// With no picked item the answer is false, so neither bonus is granted.
bool takenByPlayer() {
    const BonusesTrigger* item = BonusesTrigger::pickedItem();
    return item && item->playerPicked;
}
} // namespace

void BonusesManager::awake() {
    listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { LifeUP(t); });
    listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { UpTank(t); });
}

void BonusesManager::LifeUP(BonusesTrigger::Types type) {
    if (type == BonusesTrigger::Bonus_Life && takenByPlayer()) G::match().lifeGained();
}

void BonusesManager::UpTank(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_UpTank || !takenByPlayer()) return;
    engine::GameObject* tank = findWithTag(world(), Tag::Player, "tank grade bonus");
    engine::Animator* a = tank ? tank->getComponent<engine::Animator>() : nullptr;
    // The flag's name comes from the current level, so the old flag is cleared before gradeUp();
    // from level 4 on, the present flag is merely set again.
    if (G::match().playerTankLevel <= 3) {
        if (a) a->setBool("isLevel" + std::to_string(G::match().playerTankLevel), false);
        G::match().gradeUp();
    }
    if (a) a->setBool("isLevel" + std::to_string(G::match().playerTankLevel), true);
}

} // namespace game
