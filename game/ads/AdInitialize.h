#pragma once
// Starts the ad network when its object is created, before the placements
// start (they read IsTestMode then).
#include "engine/core/Behaviour.h"

namespace game {

class AdInitialize : public engine::Behaviour {
public:
    bool IsTest = false;          // set in the scene
    bool isChildDirected = false; // set in the scene
    static inline bool IsTestMode = false;

    void awake() override;
};

} // namespace game
