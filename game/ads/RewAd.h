#pragma once
// The rewarded placement: the video that buys one more life. It loads when it
// starts and again after each show (closed or failed to open).
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Behaviour.h"
#include "game/ads/AdUnits.h"

namespace game {

class RewAd : public engine::Behaviour {
public:
    std::string rewardID = AdUnits::kProductionRewarded;
    // Public: the match asks whether it can be shown.
    std::shared_ptr<engine::ads::RewardedAd> rewardedAd;

    void start() override;
    void onDestroy() override;
    void LoadRewardedAd();
    // Shows the held video with the reward callback, then attaches the reload
    // handlers; otherwise nothing. True when the video went up to be shown.
    bool ShowRewardedAd();
    void GiveReward(const engine::ads::Reward& reward);

    // A video that could be shown now.
    bool ready() const { return rewardedAd && rewardedAd->canShowAd(); }

    enum class State { Empty, Loading, Held, Shown };
    State state() const;

private:
    void RegisterReloadHandler(engine::ads::RewardedAd& ad);
    // The show ended without the reward (closed early or never opened).
    void notEarned(const char* why);
    bool loading_ = false;
    bool earned_ = false; // the reward of the current show came
    uint64_t loadId_ = 0;
};

} // namespace game
