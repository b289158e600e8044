#pragma once
// The world whose cartridge went in last (its grid or one of its levels
// opened), kept in the store under "LastWorld": the main menu's carousel
// opens with the focus on it, in a later process too.
#include <cstdint>

#include "engine/prefs/PrefKeys.h"
#include "game/match/Match.h"

namespace game {

struct PlayedWorld {
    static constexpr const char* kKey = engine::PrefKeys::kLastWorld;
    // A shipped world is kept; the marks (a lost game's, none yet) name no
    // world to remember and leave the stored one.
    static void keep(WorldNo world);
    // 1..5: the stored world, world 1 for a new player. A stored value that
    // names no world is logged, and world 1 is used.
    static int32_t last();
};

} // namespace game
