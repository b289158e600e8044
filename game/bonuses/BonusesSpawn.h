#pragma once
// On every enemy tank: places a bonus item when a carrier is first hit.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class BonusesSpawn : public engine::Behaviour {
public:
    // The eight item templates, by index (set in the tank template).
    std::vector<std::string> BonusTemplates;

    void start() override;
    // Parks the items still on the field and places a new one.
    void BonusMethod();
    engine::Sequence SpawnBonus();
    int drops = 0; // drops this tank started (tests and the dump read it)
};

} // namespace game
