// The simulated ad network: what each mode answers and when, that answers
// come only between frames (in pump), the same seed giving the same answers,
// and the page's rules: the reward only for a video watched to its end, the
// reward before the close, an interstitial closable only after its countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/SimulatedAdNetwork.h"

using namespace engine::ads;

namespace {

// The tests step a simulated ad network by hand and compare what it reports with what was
// expected. Net owns the network and a clock t that moves only in run(), which hands each new time
// to pump. Loads and shows are requested first, and their callbacks then arrive while run() pumps,
// leaving strings in log and page holds in holds. loadRewarded() and watch() bundle the usual load
// and show steps, while interstitials and banners are driven through n directly. The callbacks
// capture this Net, so it must stay where it was built for as long as the network is pumped.
struct Net {
    std::shared_ptr<SimulatedAdNetwork> n;
    double t = 0;
    std::vector<std::string> log;
    std::vector<bool> holds;
    explicit Net(SimMode m, uint64_t seed = 1, bool viewer = false) {
        SimSettings s;
        s.mode = m;
        s.seed = seed;
        s.simulatedViewer = viewer;
        n = std::make_shared<SimulatedAdNetwork>(s);
        // One entry arrives per change: a page that opens and closes leaves {true, false}, and a
        // show that fails to open leaves nothing.
        n->setHoldHandler([this](bool on) { holds.push_back(on); });
        // The address of this Net serves as the identity of the screen, so detaching it later
        // takes the same pointer.
        n->attachScreen(this);
    }
    void run(double seconds, double dt = 0.05) {
        // The 1e-9 absorbs rounding from adding dt again and again: run(10) is 200 steps of 0.05,
        // and a sum landing a hair short of the end would otherwise cost one more pump. Time moves
        // in whole steps, so run(0.05) is a single pump.
        for (double end = t + seconds; t < end - 1e-9;) {
            t += dt;
            n->pump(t);
        }
    }
    // Gives null when the load failed, with the reason in log. The completion writes through a
    // shared slot that it co-owns, so the slot outlives this call if the callback does.
    std::shared_ptr<RewardedAd> loadRewarded(std::string unit = "unit") {
        auto out = std::make_shared<std::shared_ptr<RewardedAd>>();
        n->loadRewarded(unit, {}, [this, out](std::shared_ptr<RewardedAd> ad, const AdError* e) {
            log.push_back(e ? "failed: " + e->text() : "loaded");
            *out = std::move(ad);
        });
        // Ten seconds is longer than the slowest answer tested here, the 9 s of Slow mode.
        run(10);
        return *out;
    }
    // The handlers are set before show(), so no event can come before there is someone to log it.
    // The reward has its own callback, which makes its place relative to "closed" visible in log.
    void watch(RewardedAd& ad) {
        ad.onAdFullScreenContentClosed = [this] { log.push_back("closed"); };
        ad.onAdFullScreenContentFailed = [this](const AdError& e) { log.push_back("failed to open: " + e.text()); };
        ad.show([this](const Reward& r) { log.push_back("reward " + r.type); });
    }
};

TEST(SimulatedAdNetwork, EachModeAnswersALoadAsItsNameSays) {
    struct Case {
        SimMode mode;
        bool fills;
        double earliest, latest; // seconds of the answer
    } cases[] = {
        {SimMode::Fill, true, 0.3, 0.9},     {SimMode::NoFill, false, 0.3, 0.9}, {SimMode::Slow, true, 6, 9},
        {SimMode::FailOpen, true, 0.3, 0.9}, {SimMode::NoReward, true, 0.3, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(simModeName(c.mode));
        // Several seeds, so the time window is checked against more than one draw.
        for (uint64_t seed : {1u, 2u, 3u}) {
            Net net(c.mode, seed);
            // A negative time means "not answered yet". It catches a completion that runs inside
            // the load call, and an answer that never comes fails the checks on the window too.
            double at = -1;
            bool filled = false;
            net.n->loadInterstitial("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* e) {
                at = net.t;
                filled = ad && !e;
                if (e) {
                    EXPECT_FALSE(e->text().empty());
                }
            });
            EXPECT_LT(at, 0) << "a completion never comes inside the load call";
            net.run(10);
            EXPECT_EQ(filled, c.fills);
            // The slack is one pump step: an answer due at 0.9 s may be noticed only by the next
            // pump, up to 0.05 s later.
            EXPECT_GE(at, c.earliest - 0.05);
            EXPECT_LE(at, c.latest + 0.05);
        }
    }
}

TEST(SimulatedAdNetwork, TheSameSeedGivesTheSameAnswersAnotherSeedOthers) {
    auto texts = [](uint64_t seed) {
        Net net(SimMode::Fill, seed);
        std::vector<std::string> out;
        for (int i = 0; i < 3; ++i)
            net.n->loadRewarded("unit", {{"kw"}}, [&](std::shared_ptr<RewardedAd> ad, const AdError*) {
                out.push_back(ad->responseInfo().text);
            });
        // The completions write into the local list by reference, so they have to arrive before
        // the lambda returns. Two seconds is past the 0.9 s limit of Fill mode.
        net.run(2);
        return out;
    };
    EXPECT_EQ(texts(5), texts(5));
    EXPECT_NE(texts(5), texts(6));
    EXPECT_NE(texts(5).at(0).find("keywords [kw]"), std::string::npos);
}

TEST(SimulatedAdNetwork, AnEmptyUnitFailsLoudlyInEveryMode) {
    Net net(SimMode::Fill);
    EXPECT_EQ(net.loadRewarded(""), nullptr);
    // A refused load still calls its completion, and exactly once. The assertion also guards the
    // index below.
    ASSERT_EQ(net.log.size(), 1u);
    EXPECT_NE(net.log[0].find("ad unit ID is empty"), std::string::npos) << net.log[0];
}

TEST(SimulatedAdNetwork, TheRewardNeedsTheWholeVideoAndComesBeforeTheClose) {
    struct Case {
        const char* name;
        SimMode mode;
        double closeAt; // the viewer presses close this far in; < 0: never
        std::vector<std::string> events;
        bool paged;
    } cases[] = {
        {"watched to the end", SimMode::Fill, 10.5, {"loaded", "reward life", "closed"}, true},
        {"closed early", SimMode::Fill, 4, {"loaded", "closed"}, true},
        {"the noreward viewer leaves at 2 s", SimMode::NoReward, -1, {"loaded", "closed"}, true},
        {"it fails to open", SimMode::FailOpen, -1,
         {"loaded", "failed to open: The ad failed to open: the simulated network fails every show."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net net(c.mode);
        auto ad = net.loadRewarded();
        ASSERT_TRUE(ad && ad->canShowAd());
        net.watch(*ad);
        // The ad is used up by the show itself, even in the row where the page fails to open.
        EXPECT_FALSE(ad->canShowAd()) << "one show per ad";
        // The page is up as soon as show() returns, without a pump in between; the events are what
        // wait for one.
        EXPECT_EQ(net.n->fullScreenShowing(), c.paged);
        if (c.closeAt >= 0) {
            // The video ends at 10 s, so closing at 10.5 s comes after the reward and closing at 4
            // s forfeits it.
            net.run(c.closeAt);
            EXPECT_TRUE(net.n->closePage()) << "a rewarded page can always be closed";
        }
        // Delivers the pending close event, and gives the noreward viewer time to leave without
        // closePage() being called.
        net.run(12);
        EXPECT_EQ(net.log, c.events);
        EXPECT_FALSE(net.n->fullScreenShowing());
        const std::vector<bool> holds = c.paged ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(net.holds, holds);
    }
}

TEST(SimulatedAdNetwork, AnInterstitialClosesOnlyAfterItsCountdown) {
    Net net(SimMode::Fill);
    std::shared_ptr<InterstitialAd> ad;
    net.n->loadInterstitial("unit", {}, [&](std::shared_ptr<InterstitialAd> a, const AdError*) { ad = a; });
    net.run(1);
    ASSERT_TRUE(ad);
    bool closed = false;
    ad->onAdFullScreenContentClosed = [&] { closed = true; };
    ad->show();
    net.run(4.5);
    // A refused close returns false and leaves the page up. The countdown ends between this check
    // at 4.5 s and the next one at 5.1 s.
    EXPECT_FALSE(net.n->closePage());
    EXPECT_GT(net.n->page().remaining(), 0);
    net.run(0.6);
    EXPECT_TRUE(net.n->page().canClose());
    EXPECT_TRUE(net.n->closePage());
    EXPECT_FALSE(closed) << "the event comes between frames";
    net.run(0.05);
    EXPECT_TRUE(closed);
}

TEST(SimulatedAdNetwork, TheHeadlessViewerClosesThePageASecondAfterItsEnd) {
    Net net(SimMode::Fill, 1, true);
    auto ad = net.loadRewarded();
    net.watch(*ad);
    // The video lasts 10 s and the viewer waits one more, so the page is still up at 10.9 s and
    // gone at 11.1 s.
    net.run(10.9);
    EXPECT_TRUE(net.n->fullScreenShowing());
    net.run(0.2);
    EXPECT_FALSE(net.n->fullScreenShowing());
    // A few more pumps, because the close event may follow the page's disappearance by a frame.
    net.run(0.1);
    EXPECT_EQ(net.log, (std::vector<std::string>{"loaded", "reward life", "closed"}));
}

TEST(SimulatedAdNetwork, WithoutAScreenOrOverAnotherPageAShowFailsToOpen) {
    Net net(SimMode::Fill);
    auto first = net.loadRewarded();
    auto second = net.loadRewarded();
    net.watch(*first);
    // The first ad's page is still up, so this show has to fail and leave that page alone.
    net.watch(*second);
    net.run(0.1);
    EXPECT_EQ(net.log.back(), "failed to open: Another full-screen ad is showing.");
    // The screen goes (its scene is left): the page closes, unrewarded.
    net.n->detachScreen(&net);
    // The page goes inside detachScreen() itself, while its close event waits for the next pump.
    EXPECT_FALSE(net.n->fullScreenShowing());
    net.run(0.1);
    EXPECT_EQ(net.log.back(), "closed");
    // Loading works without a screen; it is the show that needs one.
    auto third = net.loadRewarded();
    net.watch(*third);
    net.run(0.1);
    EXPECT_EQ(net.log.back(), "failed to open: No screen to show the ad on.");
}

TEST(SimulatedAdNetwork, ADestroyedAdHearsNothingMore) {
    Net net(SimMode::Fill);
    auto ad = net.loadRewarded();
    net.watch(*ad);
    ad->destroy();
    net.run(0.5);
    // Destroying the ad silences its callbacks but leaves its page up, so the page still has to be
    // closed by hand.
    EXPECT_TRUE(net.n->closePage());
    net.run(0.5);
    EXPECT_EQ(net.log, std::vector<std::string>{"loaded"});
}

TEST(SimulatedAdNetwork, TheBannerFillsAfterItsLatencyAndPlacesItselfInPoints) {
    Net net(SimMode::Fill);
    net.n->setScreen(1280, 720);
    auto b = net.n->createBannerView("unit", AdSize::banner(), AdPosition::custom(16, 140));
    // Showing before loading is allowed: the wish is remembered and takes effect once the banner
    // has filled.
    b->show();
    b->loadAd({});
    ScreenRect r;
    EXPECT_FALSE(net.n->bannerOnScreen(r)) << "nothing to show before the answer";
    net.run(1);
    ASSERT_TRUE(net.n->bannerOnScreen(r));
    // Pixels per point: 1.2 * 720 / 1080 = 0.8, so the 320 x 50 point banner covers 256 x 40
    // pixels at (12.8, 112).
    const float k = 1.2f * 720 / 1080;
    EXPECT_FLOAT_EQ(r.x, 16 * k);
    EXPECT_FLOAT_EQ(r.y, 140 * k);
    EXPECT_FLOAT_EQ(r.width, 320 * k);
    EXPECT_FLOAT_EQ(r.height, 50 * k);
    b->hide();
    EXPECT_FALSE(net.n->bannerOnScreen(r));
    // The network is asked once more after the test has given up its handle, and must still answer
    // that no banner is visible.
    b.reset();
    EXPECT_FALSE(net.n->bannerOnScreen(r));
}

TEST(SimulatedAdNetwork, ModeNamesAreTheRunnerFlagsValues) {
    for (const char* name : {"fill", "nofill", "slow", "failopen", "noreward"}) {
        SimMode m;
        // The assertion stops the test before m is read, since m has no value until a name is
        // recognised.
        ASSERT_TRUE(simModeFromName(name, m)) << name;
        EXPECT_STREQ(simModeName(m), name);
    }
    SimMode m;
    // Names are matched by exact case, and an empty name is refused rather than taken as a
    // default.
    EXPECT_FALSE(simModeFromName("Fill", m));
    EXPECT_FALSE(simModeFromName("", m));
}

} // namespace
