#pragma once
// A bullet in flight: its owner, its speed, the flight along its facing every
// physics step and its retirement when it leaves the view.
#include "engine/core/Behaviour.h"
#include "game/names/ShotOwner.h"

namespace game {

class BulletController : public engine::Behaviour, public ShotOwner {
public:
    bool AIOwner = false;      // an enemy's bullet
    float bulletSpeed = 60;    // the bullet covers bulletSpeed * 8 world units a second
    bool playerOwner = false;  // the player's bullet
    // The player's bullets counted as in flight.

    // This flight is still in BulletsFromPlayer. A bullet is counted down
    // once per flight, however many things it touches on the way out.
    bool counted = false;
    // It has landed and waits for the end of the frame: it flies no further.
    bool landing = false;
    // The hit box: as wide as the tank's tracks across the flight, so a shot
    // cuts a passage the tank fits through, and shallow along it.
    float across = 56;
    float along = 16; // two head-on bullets cannot step past each other

    bool firedByPlayer() const override { return playerOwner; }

    void fixedUpdate() override;
    void onEnable() override;
    void onBecameInvisible() override;

    // Lowers BulletsFromPlayer for a player's bullet, never below 0.
    void countDown();
};

} // namespace game
