#include "game/player/BulletController.h"

#include "engine/core/World.h"

namespace game {

void BulletController::onEnable() { landing = false; }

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
    if (BulletsFromPlayer > 0) --BulletsFromPlayer;
}

} // namespace game
