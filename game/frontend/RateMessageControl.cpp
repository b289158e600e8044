/*
 * Counts launches in the store and shows the prompt at chosen counts. Once "GameIsRated" is 1,
 * start() neither counts nor asks.
 */
#include "game/frontend/RateMessageControl.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"

namespace game {

void RateMessageControl::SetRatedStatus() { engine::PrefStore::instance().setInt("GameIsRated", 1); }

void RateMessageControl::IncreaseGameLaunchCount() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    prefs.setInt("GameLaunch", prefs.getInt("GameLaunch") + 1);
}

void RateMessageControl::start() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    if (prefs.getInt("GameIsRated") == 1) return;
    if (Shown) return;
    // Tested before the count goes up: a stored 3 means this is the fourth launch. Shown then
    // stops later visits to the menu from counting again.
    if (promptAt(prefs.getInt("GameLaunch"))) {
        if (engine::GameObject* o = RateMessage.get()) o->setActive(true);
    }
    IncreaseGameLaunchCount();
    Shown = true;
}

} // namespace game
