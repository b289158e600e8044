#pragma once
// The world whose cartridge went in last (its grid or one of its levels
// opened), kept in the store under "LastWorld": the main menu's carousel
// opens with the focus on it, in a later process too.
#include <cstdint>
#include <string>

#include "engine/prefs/PrefKeys.h"

namespace game {

struct PlayedWorld {
    static constexpr const char* kKey = engine::PrefKeys::kLastWorld;
    // `world` is "1".."5"; anything else (the "0" of a lost game, none yet)
    // is no world to remember and leaves the stored one.
    static void keep(const std::string& world);
    // 1..5: the stored world, world 1 for a new player. A stored value that
    // names no world is logged, and world 1 is used.
    static int32_t last();
};

} // namespace game
