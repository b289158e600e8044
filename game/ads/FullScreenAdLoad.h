#pragma once
// The interstitial and the rewarded placement load their ad the same way: the
// ad held before is destroyed, one request with the game's keyword goes out,
// and only the newest answer for an owner that still lives is kept. An answer
// for a scene that is gone destroys its ad, so no ad outlives its scene.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/ads/AdUnits.h"

namespace game {

// Where an owner keeps what it loads, and the log lines of its placement.
template <class Owner, class Ad>
struct FullScreenAdSlot {
    std::shared_ptr<Ad> Owner::*held;
    bool Owner::*loading;
    uint64_t Owner::*loadId; // a completion of an earlier load is dropped
    const char* loadingLine;
    const char* failedLine; // followed by the error's text
    const char* loadedLine; // followed by the response
};

// send(request, done) asks the network for one ad of the placement.
template <class Owner, class Ad, class Send>
void loadFullScreenAd(Owner* owner, const FullScreenAdSlot<Owner, Ad>& slot, Send&& send) {
    if (auto& old = owner->*slot.held) {
        old->destroy();
        old.reset();
    }
    engine::Log::info(slot.loadingLine);
    engine::ads::AdRequest request;
    request.keywords.push_back(AdUnits::kRequestKeyword);
    owner->*slot.loading = true;
    const uint64_t id = ++(owner->*slot.loadId);
    engine::Ref<Owner> self = owner;
    send(request, [self, id, slot](std::shared_ptr<Ad> ad, const engine::ads::AdError* error) {
        Owner* p = self.get();
        if (!p) {
            if (ad) ad->destroy(); // its scene is gone
            return;
        }
        if (id != p->*slot.loadId) return;
        p->*slot.loading = false;
        if (error || !ad) {
            engine::Log::error(std::string(slot.failedLine) + (error ? error->text() : std::string("no ad")));
            return;
        }
        engine::Log::info(slot.loadedLine + ad->responseInfo().text);
        p->*slot.held = std::move(ad);
    });
}

} // namespace game
