#include "game/ads/BannerAd.h"

#include "engine/core/Log.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/AdUnits.h"

namespace game {

void BannerAd::start() {
    if (AdInitialize::IsTestMode()) bannerID = AdUnits::kTestBanner;
    adSize = engine::ads::AdSize::banner();
    CreateBannerView();
    // A shown view with no ad in it is an empty strip: fill it at once.
    LoadAd();
}

void BannerAd::CreateBannerView() {
    engine::Log::info("Creating banner view");
    DestroyBannerView();
    bannerView_ = engine::ads::Ads::network().createBannerView(bannerID, adSize, adPosition);
    bannerView_->show();
}

void BannerAd::LoadAd() {
    if (!bannerView_) CreateBannerView();
    engine::ads::AdRequest request; // banners carry no keyword
    engine::Log::info("Loading banner ad.");
    loading_ = true;
    engine::Ref<BannerAd> self = this;
    bannerView_->onBannerAdLoaded = [self] {
        if (BannerAd* p = self.get()) p->loading_ = false;
    };
    bannerView_->onBannerAdLoadFailed = [self](const engine::ads::AdError& e) {
        if (BannerAd* p = self.get()) p->loading_ = false;
        engine::Log::error("banner ad failed to load an ad with error : " + e.text());
    };
    bannerView_->loadAd(request);
}

void BannerAd::DestroyBannerView() {
    if (!bannerView_) return;
    engine::Log::info("Destroying banner view.");
    bannerView_->destroy();
    bannerView_.reset();
    loading_ = false;
}

const char* BannerAd::stateName() const {
    if (!bannerView_) return "empty";
    if (bannerView_->loaded()) return bannerView_->visible() ? "shown" : "held";
    return loading_ ? "loading" : "empty";
}

// The view belongs to its scene; a phone's banner would otherwise stay on
// over the next one.
void BannerAd::onDestroy() { DestroyBannerView(); }

} // namespace game
