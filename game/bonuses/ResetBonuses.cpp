/*
 * Zeroes the two stored bonus flags when its behaviour starts, or whenever Reset is called.
 */
#include "game/bonuses/ResetBonuses.h"

#include "engine/prefs/PrefStore.h"

namespace game {

void ResetBonuses::start() { Reset(); }

void ResetBonuses::Reset() {
    auto& prefs = engine::PrefStore::instance();
    prefs.setInt("Korablik", 0);
    prefs.setInt("Pistolet", 0);
}

} // namespace game
