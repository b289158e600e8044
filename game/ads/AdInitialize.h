#pragma once
// Starts the ad network when its object is created, before the placements
// start (they read IsTestMode then).
#include "engine/core/Behaviour.h"

namespace game {

class AdInitialize : public engine::Behaviour {
public:
    bool IsTest = false;          // set in the scene
    bool isChildDirected = false; // set in the scene
    // The network's mode, as the scene set it when the network started:
    // every placement of the process reads it (false before that).
    static bool IsTestMode();

    void awake() override;
};

} // namespace game
