#include "game/ads/AdInitialize.h"

#include "engine/ads/Ads.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// Process-wide: the network is started once, and the placements of every
// later scene load their units in its mode.
bool testMode = false;
} // namespace

bool AdInitialize::IsTestMode() { return testMode; }

void AdInitialize::awake() {
    using namespace engine::ads;
    AdNetwork& net = Ads::network();
    net.initialize([] {});
    // Callbacks then touch the game's state between frames, without locks.
    net.setEventsOnMainThread(true);
    testMode = IsTest;
    RequestConfiguration c;
    c.tagForChildDirectedTreatment =
        isChildDirected ? RequestConfiguration::ChildDirected::True : RequestConfiguration::ChildDirected::False;
    net.setRequestConfiguration(c);
    engine::Log::info("Done initialized!");
}

} // namespace game
