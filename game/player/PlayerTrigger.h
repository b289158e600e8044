#pragma once
// The player's tank meets an enemy bullet: a carried ship is lost instead of
// the tank, otherwise the tank dies, costs a life and comes back at its start
// cell, or hands over to the game-over flow.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace game {

class ReleaseManager;
class PistoletBonus;
class KorablikBonus;
class GameLevelProgress;

class PlayerTrigger : public engine::Behaviour {
public:
    std::string blow = "BlowTank";  // explosion template
    ReleaseManager* RELEASETHEKRAKEN = nullptr;
    engine::Ref<engine::SoundSource> playerExplosion;
    engine::GameObject* playerSprite = nullptr;
    PistoletBonus* playerPistolUp = nullptr;
    KorablikBonus* playerKorablikUp = nullptr;

    static constexpr float kRespawnX = 256, kRespawnY = 32; // anchor column 8, row 1

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void Death();
    void Die();
    void Respawn();
};

} // namespace game
