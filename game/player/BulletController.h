#pragma once
// Who fired a bullet. The walls, tanks and the base read these flags.
#include "engine/core/Behaviour.h"

namespace game {

class BulletController : public engine::Behaviour {
public:
    bool AIOwner = false;
    bool playerOwner = false;
    static inline int BulletsFromPlayer = 0;
};

} // namespace game
