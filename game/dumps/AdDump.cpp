// The dump's "ads" section: the simulated network, each placement's state,
// the banner's rectangle, the page that is up, the offer and its counters.
#include <cmath>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/BannerAd.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/ads/RewAd.h"
#include "game/dumps/Dumps.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Find.h"

namespace game {

namespace {
// Rounds to three decimals: 1.23456 gives 1.235. A small negative such as -0.0004 rounds to -0,
// which the return turns into a plain 0.
double round3(double v) {
    const double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r; // never -0
}
double round3(float v) { return round3(static_cast<double>(v)); }
const char* rewardedName(RewAd::State s) {
    switch (s) {
    case RewAd::State::Empty: return "empty";
    case RewAd::State::Loading: return "loading";
    case RewAd::State::Held: return "held";
    case RewAd::State::Shown: return "shown";
    }
    return "?";
}
} // namespace

// The section is built anew on each call of the registered callback. ordered_json keeps keys in
// the order they are inserted, so moving an assignment moves its key in the output.
void registerAdDumpSection() {
    engine::Dump::registerSection("ads", [](engine::World& w) {
        using J = nlohmann::ordered_json;
        using G = GameLevelProgress;
        J j;
        // Null when the network in use is not the simulated one. The section is still written
        // then, with a null mode and banner rectangle, initialized false and the page closed.
        auto* sim = dynamic_cast<engine::ads::SimulatedAdNetwork*>(&engine::ads::Ads::network());
        j["mode"] = sim ? J(engine::ads::simModeName(sim->settings().mode)) : J(nullptr);
        j["initialized"] = sim && sim->initialized();
        j["testMode"] = AdInitialize::IsTestMode();
        // A scene without this object reports "empty" instead of dropping the key; the
        // interstitial and the rewarded ad below do the same.
        const BannerAd* banner = findOneIfAny<BannerAd>(w);
        J b;
        b["state"] = banner ? banner->stateName() : "empty";
        engine::ads::ScreenRect r;
        if (sim && sim->bannerOnScreen(r))
            b["rect"] = {round3(r.x), round3(r.y), round3(r.width), round3(r.height)};
        else
            b["rect"] = nullptr;
        j["banner"] = std::move(b);
        const InterstitialAdShow* inter = findOneIfAny<InterstitialAdShow>(w);
        j["interstitial"] = InterstitialAdShow::stateName(inter ? inter->state() : InterstitialAdShow::State::Empty);
        const RewAd* rew = findOneIfAny<RewAd>(w);
        j["rewarded"] = rewardedName(rew ? rew->state() : RewAd::State::Empty);
        J page;
        // The page's details are read only while it is open, so a closed page consists of the open
        // key alone.
        const bool open = sim && sim->page().open;
        page["open"] = open;
        if (open) {
            const engine::ads::SimPage& p = sim->page();
            page["format"] = engine::ads::formatName(p.format);
            page["remaining"] = round3(p.remaining());
            page["canClose"] = p.canClose();
            page["rewardEarned"] = p.rewardEarned;
        }
        j["page"] = std::move(page);
        const G* g = findOneIfAny<G>(w);
        // Accepted means that the offer is still open but no longer shown. Without a progress
        // object both values are false.
        j["offer"] = {{"shown", g && g->offerShown()}, {"accepted", g && g->offerOpen() && !g->offerShown()}};
        // This and the next value come from match(), not from the object searched for above, so
        // they do not depend on g being found.
        j["adsCount"] = G::match().adsCount;
        j["adsPermission"] = G::match().adsPermission;
        return j;
    });
}

} // namespace game
