/*
 * Loads a rewarded video, shows it on request and tells the scene's GameLevelProgress how the show
 * ended. GiveReward() sets earned_, and the closed handler reads it to tell a finished video from
 * an abandoned one. Closing or failing to open then starts the next load, which destroys the spent
 * ad first.
 */
#include "game/ads/RewAd.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/FullScreenAdLoad.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Find.h"

namespace game {

void RewAd::start() {
    if (AdInitialize::IsTestMode()) rewardID = AdUnits::kTestRewarded;
    LoadRewardedAd();
}

void RewAd::LoadRewardedAd() {
    static const FullScreenAdSlot<RewAd, engine::ads::RewardedAd> slot{
        &RewAd::rewardedAd, &RewAd::loading_, &RewAd::loadId_, "Loading the rewarded ad.",
        "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : "};
    loadFullScreenAd(this, slot, [this](const engine::ads::AdRequest& request, auto done) {
        engine::ads::Ads::network().loadRewarded(rewardID, request, std::move(done));
    });
}

bool RewAd::ShowRewardedAd() {
    if (!ready()) return false;
    // Cleared for each show, or a reward from the previous video would hide an early close of this
    // one.
    earned_ = false;
    engine::Ref<RewAd> self = this;
    rewardedAd->show([self](const engine::ads::Reward& r) {
        if (RewAd* p = self.get()) p->GiveReward(r);
    });
    // The handlers sit on the ad object and each load brings a new one, so they are attached again
    // at every show.
    RegisterReloadHandler(*rewardedAd);
    return true;
}

void RewAd::GiveReward(const engine::ads::Reward& reward) {
    // Set before the lookup, so the close does not count as unearned even when the scene has no
    // GameLevelProgress.
    earned_ = true;
    if (GameLevelProgress* g = findOne<GameLevelProgress>(world(), "rewarded ad: no level-ending behaviour in the scene to give the reward to"))
        g->RewardedShown();
    char amount[32];
    // %g drops trailing zeros: an amount of 1.0 is logged as "1".
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    engine::Log::info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount + ".");
}

void RewAd::RegisterReloadHandler(engine::ads::RewardedAd& ad) {
    engine::Ref<RewAd> self = this;
    ad.onAdFullScreenContentClosed = [self] {
        RewAd* p = self.get();
        if (!p) return;
        engine::Log::info("Rewarded Ad full screen content closed.");
        if (!p->earned_) p->notEarned("closed before its end");
        p->LoadRewardedAd();
    };
    ad.onAdFullScreenContentFailed = [self](const engine::ads::AdError& e) {
        RewAd* p = self.get();
        if (!p) return;
        engine::Log::error("Rewarded ad failed to open full screen content with error : " + e.text());
        p->notEarned("could not open");
        p->LoadRewardedAd();
    };
}

void RewAd::notEarned(const char* why) {
    if (GameLevelProgress* g = findOne<GameLevelProgress>(world(), "rewarded ad: no level-ending behaviour in the scene to end the offer"))
        g->rewardedNotEarned(why);
}

void RewAd::onDestroy() {
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
}

RewAd::State RewAd::state() const {
    if (rewardedAd) return rewardedAd->canShowAd() ? State::Held : State::Shown;
    // A failed load leaves no ad and clears loading_, so it reads as Empty until LoadRewardedAd()
    // is called again.
    return loading_ ? State::Loading : State::Empty;
}

} // namespace game
