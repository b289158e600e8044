#pragma once
// The banner placement: one banner view, made and shown when the behaviour
// starts, gone with its scene.
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Behaviour.h"

namespace game {

class BannerAd : public engine::Behaviour {
public:
    std::string bannerID;                  // production unit, set in the scene
    engine::ads::AdSize adSize;
    engine::ads::AdPosition adPosition;    // set in the scene

    void start() override;
    void onDestroy() override;

    void CreateBannerView();
    // Fills the view (made if there is none) with an empty request.
    void LoadAd();
    void DestroyBannerView();

    const engine::ads::BannerView* view() const { return bannerView_.get(); }
    // empty (no view or no ad in it), loading, held (filled, hidden), shown.
    const char* stateName() const;

private:
    std::unique_ptr<engine::ads::BannerView> bannerView_;
    bool loading_ = false;
};

} // namespace game
