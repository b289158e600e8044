/*
 * Destroys its own object after lifeTime seconds, counted by a sequence.
 */
#include "game/player/BlowLife.h"

#include "engine/core/World.h"

namespace game {

engine::Sequence BlowLife::Live() {
    co_await engine::seconds(lifeTime);
    world().destroy(gameObject());
}

} // namespace game
