/*
 * Runs a sequence from start() that waits one second, then destroys its own game object.
 */
#include "game/enemies/ScoreDestroy.h"

#include "engine/core/World.h"

namespace game {

void ScoreDestroy::start() { startSequence(Wait()); }

engine::Sequence ScoreDestroy::Wait() {
    co_await engine::seconds(1.0);
    world().destroy(gameObject());
}

} // namespace game
