#include "game/player/BulletController.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/match/LevelScope.h"

namespace game {

void BulletController::onEnable() {
    landing = false;
    // The box is laid out in the bullet's own frame (its up is the flight) and
    // turns with it, so a shot cuts the same from every side.
    if (auto* c = gameObject()->getComponent<engine::Collider>()) c->size = engine::Vec2{across, along};
}

void BulletController::fixedUpdate() {
    if (landing) return;
    const engine::Vec2 up = gameObject()->up();
    const float d = bulletSpeed * 8.f * engine::Time::deltaTime();
    gameObject()->translate({up.x * d, up.y * d, 0});
}

void BulletController::onBecameInvisible() {
    gameObject()->setActive(false);
    countDown();
}

void BulletController::countDown() {
    if (!playerOwner || !counted) return;
    counted = false;
    if (int& n = LevelScope::level().player.BulletsFromPlayer; n > 0) --n;
}

} // namespace game
