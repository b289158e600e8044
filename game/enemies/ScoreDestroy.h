#pragma once
// On points popups: they go away after a second.
#include "engine/core/Behaviour.h"

namespace game {

class ScoreDestroy : public engine::Behaviour {
public:
    void start() override;
    engine::Sequence Wait();
};

} // namespace game
