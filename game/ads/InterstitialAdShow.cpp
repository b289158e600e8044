#include "game/ads/InterstitialAdShow.h"

#include "engine/core/Log.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/AdUnits.h"

namespace game {

void InterstitialAdShow::start() {
    if (AdInitialize::IsTestMode) interstitialID = AdUnits::kTestInterstitial;
    LoadInterstitialAd();
}

void InterstitialAdShow::LoadInterstitialAd() {
    if (interstitialAd_) {
        interstitialAd_->destroy();
        interstitialAd_.reset();
    }
    engine::Log::info("Loading the interstitial ad.");
    engine::ads::AdRequest request;
    request.keywords.push_back(AdUnits::kRequestKeyword);
    loading_ = true;
    const uint64_t id = ++loadId_;
    engine::Ref<InterstitialAdShow> self = this;
    engine::ads::Ads::network().loadInterstitial(
        interstitialID, request,
        [self, id](std::shared_ptr<engine::ads::InterstitialAd> ad, const engine::ads::AdError* error) {
            InterstitialAdShow* p = self.get();
            if (!p) {
                if (ad) ad->destroy(); // its scene is gone
                return;
            }
            if (id != p->loadId_) return;
            p->loading_ = false;
            if (error || !ad) {
                engine::Log::error("interstitial ad failed to load an ad with error : " +
                                   (error ? error->text() : std::string("no ad")));
                return;
            }
            engine::Log::info("Interstitial ad loaded with response : " + ad->responseInfo().text);
            p->interstitialAd_ = std::move(ad);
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
