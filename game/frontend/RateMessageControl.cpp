#include "game/frontend/RateMessageControl.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"

namespace game {

namespace {
// Process-wide: the launch is counted, and the prompt shown, once a process
// however often the main menu is built.
bool Shown = false;
} // namespace

void RateMessageControl::resetToProcessStart() { Shown = false; }

void RateMessageControl::SetRatedStatus() { engine::PrefStore::instance().setInt(engine::PrefKeys::kGameIsRated, 1); }

void RateMessageControl::IncreaseGameLaunchCount() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    prefs.setInt(engine::PrefKeys::kGameLaunch, prefs.getInt(engine::PrefKeys::kGameLaunch) + 1);
}

void RateMessageControl::start() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    if (prefs.getInt(engine::PrefKeys::kGameIsRated) == 1) return;
    if (Shown) return;
    if (promptAt(prefs.getInt(engine::PrefKeys::kGameLaunch))) {
        if (engine::GameObject* o = RateMessage.get()) o->setActive(true);
    }
    IncreaseGameLaunchCount();
    Shown = true;
}

} // namespace game
