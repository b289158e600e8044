#pragma once
// The body of an enemy tank: its marks in the shared grid every physics step,
// hits from the player's bullets, the carrier's bonus drop and the death.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/bonuses/BonusesTrigger.h"

namespace game {

// Frees every cell of the grid that holds an enemy's mark (kSpawn, kEnemy).
void clearEnemyCells(std::vector<int32_t>& cells);

class AITrigger : public engine::Behaviour {
public:
    int thisX = 0, thisY = 0;              // the anchor whose marks the tank keeps
    std::string blow = "EnemyExplosion";    // explosion template
    std::string Score = "ScorePopup";       // points popup template
    int tankLevel = 1;                      // grade 1..4, from the template
    int health = 1;                         // hits left, from the template
    bool giveScore = true;
    bool bonus = false;                     // carries a bonus (set by the spawner)
    engine::GameObject* AISprite = nullptr;
    bool dead = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void TriggerCode();
    void DieAI(BonusesTrigger::Types type);
    engine::Sequence Die();

    static int pointsOf(int grade) { return grade * 100; }

private:
    bool shipOn() const;
    bool hurtBy(engine::Collider& other) const;
    engine::Sequence RandMove();
    engine::Sequence AISpriteDisable();
    engine::Sequence ClearFromArray();
    engine::Sequence ClearAllMapFromAI();
    engine::SequenceId randMove_;
};

} // namespace game
