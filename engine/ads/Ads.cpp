#include "engine/ads/Ads.h"

#include "engine/ads/SimulatedAdNetwork.h"

namespace engine::ads {

const char* formatName(Format f) {
    switch (f) {
    case Format::Banner: return "banner";
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded";
    }
    return "?";
}

AdNetwork& Ads::network() {
    // Until the runner installs its own: the simulated network on its defaults,
    // answering only when someone pumps it (in-process tests do).
    if (!network_) network_ = std::make_shared<SimulatedAdNetwork>();
    return *network_;
}

void Ads::install(std::shared_ptr<AdNetwork> n) { network_ = std::move(n); }

} // namespace engine::ads
