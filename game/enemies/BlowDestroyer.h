#pragma once
// On the explosion of an enemy death: plays the shared explosion sound.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace game {

class BlowDestroyer : public engine::Behaviour {
public:
    bool permissionSoundAIDie = false;
    void start() override;
    engine::Sequence Wait();
};

} // namespace game
