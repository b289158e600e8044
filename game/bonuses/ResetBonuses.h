#pragma once
// Clears the carried pistol and ship: a new game starts without them.
#include "engine/core/Behaviour.h"

namespace game {

class ResetBonuses : public engine::Behaviour {
public:
    void start() override;
    void Reset();
};

} // namespace game
