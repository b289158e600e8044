/*
 * Remembers the last shipped world in the preference store and reads it back as a number in 1..5,
 * with world 1 as the fallback.
 */
#include "game/match/PlayedWorld.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace game {

void PlayedWorld::keep(WorldNo world) {
    if (!world.isShipped()) return;
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const int32_t n = world.number();
    if (prefs.getInt(kKey) != n) prefs.setInt(kKey, n);
}

int32_t PlayedWorld::last() {
    const int32_t n = engine::PrefStore::instance().getInt(kKey);
    // 0 gives world 1 without a log; -1 or 6 also gives it, but logged.
    if (n == 0) return 1;
    if (n < 1 || n > 5) {
        engine::Log::error(std::string("stored \"") + kKey + "\" " + std::to_string(n) +
                           " names no world (1..5); the carousel opens on world 1");
        return 1;
    }
    return n;
}

} // namespace game
