/*
 * Carries one full-screen ad through a scene: start() picks the unit and asks for the ad, and the
 * shared loader fills interstitialAd_ once an answer arrives. ShowInterstitialAd() puts it up only
 * if it can be shown by then, so a late or failed load simply means no ad. A spent ad stays held
 * until the next load or the end of the scene.
 */
#include "game/ads/InterstitialAdShow.h"

#include "engine/core/Log.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/AdUnits.h"
#include "game/ads/FullScreenAdLoad.h"

namespace game {

void InterstitialAdShow::start() {
    if (AdInitialize::IsTestMode()) interstitialID = AdUnits::kTestInterstitial;
    LoadInterstitialAd();
}

void InterstitialAdShow::LoadInterstitialAd() {
    static const FullScreenAdSlot<InterstitialAdShow, engine::ads::InterstitialAd> slot{
        &InterstitialAdShow::interstitialAd_, &InterstitialAdShow::loading_, &InterstitialAdShow::loadId_,
        "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
        "Interstitial ad loaded with response : "};
    // Capturing plain `this` works because loadFullScreenAd calls this lambda before returning;
    // only `done`, which holds a Ref, waits for the network.
    loadFullScreenAd(this, slot, [this](const engine::ads::AdRequest& request, auto done) {
        engine::ads::Ads::network().loadInterstitial(interstitialID, request, std::move(done));
    });
}

void InterstitialAdShow::ShowInterstitialAd() {
    if (interstitialAd_ && interstitialAd_->canShowAd()) {
        engine::Log::info("Ad is show!");
        interstitialAd_->show();
    }
}

void InterstitialAdShow::onDestroy() {
    if (interstitialAd_) interstitialAd_->destroy();
    interstitialAd_.reset();
}

InterstitialAdShow::State InterstitialAdShow::state() const {
    // A held ad that can no longer be shown counts as Shown.
    if (interstitialAd_) return interstitialAd_->canShowAd() ? State::Held : State::Shown;
    return loading_ ? State::Loading : State::Empty;
}

const char* InterstitialAdShow::stateName(State s) {
    switch (s) {
    case State::Empty: return "empty";
    case State::Loading: return "loading";
    case State::Held: return "held";
    case State::Shown: return "shown";
    }
    return "?";
}

} // namespace game
