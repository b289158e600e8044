#pragma once
// The codes of the field's cells, as the level pictures give them (through the
// colour key of the block templates) and as the rules write them while a level
// runs. Every rule that reads or writes a cell uses these names.
#include <cstdint>

namespace game {

namespace cell {
constexpr int32_t kFree = 0;
constexpr int32_t kBrick = 1;
constexpr int32_t kSteel = 2;
constexpr int32_t kSpawn = 3;      // a spawn point in the picture; at run time an enemy's anchor cell
constexpr int32_t kPlayer = 4;     // the player's footprint, written while it drives
constexpr int32_t kBaseWall = 5;   // the ring round the base
constexpr int32_t kWoods = 6;
constexpr int32_t kWater = 7;
constexpr int32_t kIce = 8;
constexpr int32_t kBase = 9;
constexpr int32_t kEnemy = 11;     // an enemy's footprint beside its anchor
} // namespace cell

// Passable for every tank: free ground, woods and ice.
constexpr bool isDrivable(int32_t code) { return code == cell::kFree || code == cell::kWoods || code == cell::kIce; }
// A block a bullet meets: brick, steel, the base ring and the base.
constexpr bool isWall(int32_t code) {
    return code == cell::kBrick || code == cell::kSteel || code == cell::kBaseWall || code == cell::kBase;
}
// A tank's footprint: the player's, or an enemy's (anchor or beside it).
constexpr bool isTank(int32_t code) { return code == cell::kPlayer || code == cell::kSpawn || code == cell::kEnemy; }
// Any code a grid may hold; anything else is a fault of whoever wrote it.
constexpr bool isKnownCode(int32_t code) {
    return isDrivable(code) || isWall(code) || isTank(code) || code == cell::kWater;
}

} // namespace game
