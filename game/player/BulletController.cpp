#include "game/player/BulletController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

void BulletController::onEnable() {
    landing = false;
    // Boxes do not turn with their object, so the box is laid along the facing.
    if (auto* c = gameObject()->getComponent<engine::Collider>()) {
        const bool sideways = std::fabs(gameObject()->up().x) > 0.5f;
        c->size = sideways ? engine::Vec2{along, across} : engine::Vec2{across, along};
    }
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
    if (BulletsFromPlayer > 0) --BulletsFromPlayer;
}

} // namespace game
