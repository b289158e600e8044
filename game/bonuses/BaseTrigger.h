#pragma once
// The base itself: any bullet that reaches it ends the game at once.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace game {

class BaseTrigger : public engine::Behaviour {
public:

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace game
