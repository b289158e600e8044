#pragma once
// The parts of the tank templates in child order: the player's tank
// ("PlayerFirstTank") and the enemy tanks (one template per grade). The pieces
// on the field reach them here, a floor under the scenes that build them.
#include "game/names/TemplatePart.h"

namespace game {

enum class PlayerTankPart : int {
    Hull = 0,        // the tank's picture, with the gun's muzzle under it
    Shield = 1,      // the helmet's and the respawn's shield
    Release = 2,     // the respawn flash
    MoveSound = 3,   // tagged "PlayerMove"
    FireSound = 4,   // "Sound - BulletFired"
    Spare = 5,
    Ship = 6,        // the ship's contact over water (KorablikBonus)
    ShipSprite = 7,  // the ship's picture
};

inline engine::GameObject* part(engine::GameObject* tank, PlayerTankPart p) {
    static constexpr const char* kNames[] = {"hull", "shield", "release", "move sound", "fire sound", "spare", "ship",
                                             "ship sprite"};
    return checkedPart(tank, static_cast<int>(p), kNames[static_cast<int>(p)]);
}

enum class EnemyTankPart : int {
    Body = 0,         // the tank's picture, with the gun under it
    ShipContact = 1,  // the ship's contact over water (KorablikBonus)
    ShipSprite = 2,   // the ship's picture
    SpawnFlash = 3,   // the arrival flash
    Spare4 = 4,
    Spare5 = 5,
    Shield = 6,       // the helmet's shield
};

inline engine::GameObject* part(engine::GameObject* tank, EnemyTankPart p) {
    static constexpr const char* kNames[] = {"body", "ship contact", "ship sprite", "spawn flash", "spare", "spare",
                                             "shield"};
    return checkedPart(tank, static_cast<int>(p), kNames[static_cast<int>(p)]);
}

} // namespace game
