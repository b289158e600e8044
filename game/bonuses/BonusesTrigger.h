#pragma once
// The bonus items' kinds and the one process-wide event that announces a
// pickup. Handlers listen while their behaviour is enabled.
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

class BonusesTrigger : public engine::Behaviour {
public:
    enum Types {
        Base_Defense = 0,
        Bonus_DestroyAI = 1,
        Bonus_Kaska = 2,
        Bonus_Life = 3,
        Bonus_TimeStop = 4,
        Bonus_UpTank = 5,
        Bonus_Pistol = 6,
        Bonus_Korablik = 7,
    };
    using BonusDelegate = std::function<void(Types)>;
    // Process-wide on purpose: it holds no state of a level, only the handlers
    // of the behaviours enabled now, which leave it with their behaviour.
    static inline engine::Event<Types> OnBonusPickedUp;

    std::string Score = "ScorePopup";                  // points popup template
    engine::Ref<engine::SoundSource> SoundBonusPickUP; // set in the template
    bool playerPicked = false; // who took the item: the player (true) or an enemy
    Types type = Base_Defense; // set in the template
    engine::Ref<engine::GameObject> player; // the tank that took the item

    // Where a taken item waits, off the field, while its sequences run on.
    static constexpr engine::Vec3 kTakenPlace{3500, 3500, 0};
    // Where the items still lying about go when a new one is placed.
    static constexpr engine::Vec3 kReplacedPlace{5000, 5000, 0};

    void onTriggerEnter(engine::Collider& other) override;
    void SendEvent();
    engine::Sequence WaitShieldStop();
    engine::Sequence WaitTimeStop();
    engine::Sequence BlinkPlayer();

    // The item whose pickup is being announced (the level's
    // bonuses.announcing), for the handlers that ask who took it. Taken items
    // stay alive, parked off the field, so a plain scene search could find an
    // older one; outside an announcement it falls back to that search.
    static BonusesTrigger* pickedItem();

private:
    void pickedByPlayer(engine::GameObject* tank);
    void pickedByEnemy(engine::GameObject* tank);
    void park();
    engine::Sequence EnemyShield(engine::Ref<engine::GameObject> enemy);
    // One taker only: a tank of each side may touch the item in the same step.
    bool taken_ = false;
    engine::Ref<engine::GameObject> frozen_; // the player's tank a time stop froze
};

} // namespace game
