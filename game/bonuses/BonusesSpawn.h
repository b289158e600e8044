#pragma once
// On every enemy tank: places a bonus item when a carrier is first hit.
#include "engine/core/Behaviour.h"

namespace game {

class BonusesSpawn : public engine::Behaviour {
public:
    // Parks the items still on the field and places a new one. Until the bonus
    // items exist in the game, the drop is announced in the log only.
    void BonusMethod();
    int drops = 0; // items placed by this tank (tests and the dump read it)
};

} // namespace game
