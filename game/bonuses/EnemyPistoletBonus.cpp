#include "game/bonuses/EnemyPistoletBonus.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/enemies/AITrigger.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"

namespace game {

void EnemyPistoletBonus::awake() { listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { Pistolet(t); }); }

void EnemyPistoletBonus::giveLook(engine::GameObject* enemy) {
    if (!enemy) return;
    if (engine::GameObject* body = part(enemy, EnemyTankPart::Body))
        if (auto* s = body->getComponent<engine::Sprite>()) s->color = {0.05f, 1, 0, 1};
    if (auto* t = enemy->getComponent<AITrigger>()) t->health = 5;
    if (auto* a = enemy->getComponent<engine::Animator>()) a->setBool("PistoletikOn", true);
}

void EnemyPistoletBonus::Pistolet(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_Pistol) return;
    const BonusesTrigger* item = BonusesTrigger::pickedItem();
    if (!item || item->playerPicked) return;
    pistoleteOn = true;
    // The pistol makes one green tank: the one that took it. (The first
    // enemy a scene search happens to find is only the stand-in when the
    // taker is unknown.)
    engine::GameObject* taker = item->player.get();
    if (!taker) taker = findWithTag(world(), Tag::Enemy, "enemy gun bonus");
    giveLook(taker);
}

} // namespace game
