#pragma once
// Every appearance of the tank: a release of 1 s (hull hidden, no steering,
// no harm), then a shield of 2 s.
#include "engine/core/Behaviour.h"

namespace game {

class ReleaseManager : public engine::Behaviour {
public:
    engine::GameObject* Player = nullptr; // the tank that is released
    engine::GameObject* shield = nullptr; // part 1 of the tank, its animator shows "shieldActive"

    static constexpr double kRelease = 1.0; // seconds of game time
    static constexpr double kShield = 2.0;

    void start() override;

    engine::Sequence SpawnTank();
    engine::Sequence WaitTillEnd();
    engine::Sequence ShieldAfterRespawn();

private:
    void setBool(engine::GameObject* o, const char* name, bool v);
};

} // namespace game
