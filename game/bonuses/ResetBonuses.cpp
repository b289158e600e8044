/*
 * Writes 0 to the saved ship and pistol flags on start; ShieldActivate reads a ship flag of 0 as
 * no ship.
 */
#include "game/bonuses/ResetBonuses.h"

#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"

namespace game {

void ResetBonuses::start() { Reset(); }

void ResetBonuses::Reset() {
    auto& prefs = engine::PrefStore::instance();
    prefs.setInt(engine::PrefKeys::kKorablik, 0);
    prefs.setInt(engine::PrefKeys::kPistolet, 0);
}

} // namespace game
