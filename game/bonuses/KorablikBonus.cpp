#include "game/bonuses/KorablikBonus.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "game/map/Block.h"
#include "game/map/Map.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"
#include "game/player/PlayerController.h"

namespace game {

void KorablikBonus::awake() { listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { Korablik(t); }); }

void KorablikBonus::Korablik(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_Korablik) return;
    const BonusesTrigger* item = BonusesTrigger::pickedItem();
    if (!item || !item->playerPicked) return;
    // Only the player's ship: an enemy's ship is its own (the enemies read
    // this flag of theirs at water, and none of them took anything).
    PlayerController* pc = gameObject()->getComponentInParent<PlayerController>();
    if (!pc) return;
    engine::PrefStore::instance().setInt(engine::PrefKeys::kKorablik, 1);
    pc->invul = true;
    korablikOn = true;
}

void KorablikBonus::writeWater(engine::GameObject* water, int code) {
    for (WaterClear* wc : water->getComponents<WaterClear>()) {
        (void)wc;
        if (const auto* b = water->getComponent<Block>())
            if (Grid& map = LevelScope::level().field.map; map.inside(b->blockY, b->blockX)) map(b->blockY, b->blockX) = code;
    }
}

void KorablikBonus::onTriggerEnter(engine::Collider& other) {
    if (!hasTag(other, Tag::Water) || !(korablikOn || korablikEnemyOn)) return;
    writeWater(other.gameObject(), 0);
}

void KorablikBonus::onTriggerExit(engine::Collider& other) {
    // Also when the ship has just been lost: its box goes away with it, and
    // the water it freed must be water again.
    if (!hasTag(other, Tag::Water)) return;
    writeWater(other.gameObject(), 7);
}

} // namespace game
