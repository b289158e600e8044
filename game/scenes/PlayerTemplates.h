#pragma once
// The player's tank template, "PlayerFirstTank", and its parts in child order.
#include "game/scenes/TemplatePart.h"

namespace engine {
class World;
}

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

void registerPlayerTemplates(engine::World& world);

} // namespace game
