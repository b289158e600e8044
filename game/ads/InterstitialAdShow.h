#pragma once
// The interstitial placement: loads one ad when it starts and shows it at
// most once; it never reloads (the next scene start does).
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Behaviour.h"

namespace game {

class InterstitialAdShow : public engine::Behaviour {
public:
    std::string interstitialID; // production unit, set in the scene

    void start() override;
    void onDestroy() override;
    void LoadInterstitialAd();
    // Shows the held ad when it can be shown; otherwise nothing.
    void ShowInterstitialAd();

    // What the dump and tests read.
    enum class State { Empty, Loading, Held, Shown };
    State state() const;
    static const char* stateName(State s);

private:
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd_;
    bool loading_ = false;
    uint64_t loadId_ = 0; // a completion of an earlier load is dropped
};

} // namespace game
