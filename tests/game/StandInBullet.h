#pragma once
// A bullet that stays where a test puts it: tagged "Bullet", moving, with its
// owner flags and a small box (the flags go on first, since a real bullet
// sizes its box along its flight when it is switched on).
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/BulletController.h"

namespace testing_game {

inline engine::GameObject* standInBullet(engine::World& w, engine::Vec3 at, bool playerOwned) {
    engine::GameObject* b = w.createObject("StandInBullet");
    b->setTag("Bullet");
    b->setPosition(at);
    b->addComponent<engine::Body>();
    auto* bc = b->addComponent<game::BulletController>();
    b->addComponent<engine::Collider>(engine::Vec2{6, 6});
    bc->playerOwner = playerOwned;
    bc->AIOwner = !playerOwned;
    bc->bulletSpeed = 0;
    return b;
}

} // namespace testing_game
