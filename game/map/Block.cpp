/*
 * Stores the start position as cell indices; later moves don't update them.
 */
#include "game/map/Block.h"

#include "game/names/Grid.h"

namespace game {

void Block::start() {
    const engine::Vec3 p = gameObject()->position();
    blockX = cellOf(p.x);
    blockY = cellOf(p.y);
}

} // namespace game
