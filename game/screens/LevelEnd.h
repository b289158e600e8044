#pragma once
// The level's ending in the game scene: a won level's clear and the way on
// after its tally, the last life's offer of one more (a rewarded video) and
// the lost game's clear. It owns the progression: the tally only shows the
// kills and then asks it to go on (tallyShown()).
#include "engine/core/Behaviour.h"
#include "game/match/GameLevelProgress.h"

namespace game {

class LevelEnd : public GameLevelProgress {
public:
    // The way on after the tally (set in the scene): the game-over screen
    // (none: the game goes back to the main menu) and the loading overlay.
    engine::GameObject* GameOverScreen = nullptr;
    engine::GameObject* Loading = nullptr;

    void start() override;
    void fixedUpdate() override;

    void startGameOver() override;
    void adsYes() override;
    void adsNo() override;
    void RewardedShown() override;
    void rewardedNotEarned(const char* why) override;
    void clearField() override;
    bool offerShown() const override;
    bool rewardedReady() const override;

    // The tally has counted the kills: the progression goes on from here.
    void tallyShown();

    engine::Sequence WaitTillClear();
    engine::Sequence noAdsCor();
    engine::Sequence WaitTillClearGameOver();
    engine::Sequence playerSpawn();
    // After the tally: a lost game's screens; or the won level saved as
    // passed, then the next level, or after a world's last level the record's
    // screen or the main menu, an interstitial before the load.
    engine::Sequence goOn();
};

} // namespace game
