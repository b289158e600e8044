#include "game/bonuses/BonusesTrigger.h"

#include "engine/core/World.h"

namespace game {

BonusesTrigger* BonusesTrigger::pickedItem() {
    if (BonusesTrigger* b = announcing_.get()) return b;
    if (!engine::World::hasCurrent()) return nullptr;
    return engine::World::current().findObjectOfType<BonusesTrigger>();
}

} // namespace game
