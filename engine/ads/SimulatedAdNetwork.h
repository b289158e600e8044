#pragma once
// The simulated ad network behind the advertising interface: no network is
// reachable from here, so this one fills, fails and times its answers by a
// mode and a seed, and puts its full-screen ads up as a page with a
// countdown and a close control (the game draws the page in its own look:
// game/ads/AdPages). Same mode, same seed, same clock: same answers.
//
// Every answer arrives between frames, in pump(), after a latency on the real
// clock. While a page is up the game is held as a phone holds an app under a
// full-screen ad: the hold handler stops its scaled time and its sound, and
// the page counts on the real clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"

namespace engine::ads {

enum class SimMode {
    Fill,     // every request fills
    NoFill,   // every load fails with an error
    Slow,     // loads take longer than a level start
    FailOpen, // loads fill, but full-screen ads fail to open
    NoReward, // the viewer closes a rewarded video before its end
};
const char* simModeName(SimMode m);
// The names are the runner's --ads values: fill nofill slow failopen noreward.
bool simModeFromName(const std::string& name, SimMode& out);
const char* simModeNames();

struct SimSettings {
    SimMode mode = SimMode::Fill;
    uint64_t seed = 1;
    // Seconds of real time from a request to its answer, drawn in [min, max].
    double latencyMin = 0.3, latencyMax = 0.9;
    double slowLatencyMin = 6, slowLatencyMax = 9; // above the level start's 2 s and its curtains
    double initLatency = 0.1;
    double interstitialSeconds = 5; // until the close control appears
    double rewardedSeconds = 10;    // the video's length; the reward needs all of it
    // The simulated viewer (headless runs): closes a page this long after its
    // end. In a window the player closes it.
    bool simulatedViewer = false;
    double viewerCloseDelay = 1;
    double noRewardCloseAt = 2; // NoReward: the viewer closes the video this far in
    Reward reward{"life", 1};
};

// The page of the full-screen ad that is up, as the game draws it.
struct SimPage {
    bool open = false;
    Format format = Format::Interstitial;
    double elapsed = 0, length = 0; // real seconds
    bool rewardEarned = false;
    double remaining() const { return length > elapsed ? length - elapsed : 0; }
    // Interstitial: after its countdown. Rewarded: at any time (closing
    // before the end forfeits the reward).
    bool canClose() const { return format == Format::Rewarded || remaining() <= 0; }
};

class SimulatedAdNetwork : public AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    explicit SimulatedAdNetwork(SimSettings s = {});
    ~SimulatedAdNetwork() override;

    // --- AdNetwork ---
    void initialize(std::function<void()> onInitialized) override;
    void setEventsOnMainThread(bool on) override;
    void setRequestConfiguration(const RequestConfiguration& c) override;
    std::unique_ptr<BannerView> createBannerView(const std::string& unit, AdSize size, AdPosition position) override;
    void loadInterstitial(const std::string& unit, const AdRequest& request, InterstitialLoadCallback done) override;
    void loadRewarded(const std::string& unit, const AdRequest& request, RewardedLoadCallback done) override;
    void pump(double realNow) override;
    bool fullScreenShowing() const override { return page_.open; }

    // --- the host (runner) ---
    // Holds or releases the game while a page is up.
    void setHoldHandler(std::function<void(bool)> h) { hold_ = std::move(h); }
    void setScreen(int width, int height);
    // Screen pixels per point: 1.2 canvas units of the 1920 x 1080 reference
    // box, so the standard banner fits beside the field at every aspect.
    float pixelsPerPoint() const;

    // --- the page's screen (the game's AdPages) ---
    // A scene that can draw pages attaches itself; without one a show fails to
    // open (it could never be closed).
    void attachScreen(const void* owner) { screen_ = owner; }
    void detachScreen(const void* owner);
    bool hasScreen() const { return screen_ != nullptr; }
    const SimPage& page() const { return page_; }
    // The page's close control: honoured when the page allows it.
    bool closePage();
    // The banner that shows now: visible and filled. False when none.
    bool bannerOnScreen(ScreenRect& out) const;

    // --- what tests and the dump read ---
    const SimSettings& settings() const { return s_; }
    bool initialized() const { return initialized_; }
    bool eventsOnMainThread() const { return mainThread_; }
    const RequestConfiguration& requestConfiguration() const { return config_; }
    size_t pendingEvents() const { return events_.size(); }
    // Every request's unit and keywords, in order (tests read the test units).
    struct RequestRecord {
        Format format;
        std::string unit;
        std::vector<std::string> keywords;
    };
    const std::vector<RequestRecord>& requests() const { return requests_; }

    // The simulated ads themselves (in the source file).
    class SimInterstitial;
    class SimRewarded;
    class SimBanner;

private:
    struct Event {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    void schedule(double delay, std::function<void()> fn);
    double latency();
    double uniform(double lo, double hi);
    // The answer of a load: null error when it fills.
    bool fills(const std::string& unit, AdError& err) const;
    std::string responseText(Format f, const std::string& unit, const AdRequest& r, double lat);
    // Both full-screen formats load alike: a filled ad or the error, after the latency.
    template <class SimAd, class Done>
    void loadFullScreen(Format f, const std::string& unit, const AdRequest& request, Done done);
    // Full-screen shows, from the ads.
    void show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward);
    void endPage(bool closedByViewer);
    void setHeld(bool on);

    SimSettings s_;
    uint64_t rng_;
    double now_ = 0;
    uint64_t order_ = 0;
    uint64_t responses_ = 0;
    std::vector<Event> events_;
    bool initialized_ = false;
    bool initStarted_ = false;
    bool mainThread_ = false;
    RequestConfiguration config_;
    std::vector<RequestRecord> requests_;
    std::function<void(bool)> hold_;
    bool held_ = false;
    int screenW_ = 1920, screenH_ = 1080;
    const void* screen_ = nullptr;
    SimPage page_;
    std::weak_ptr<FullScreenAd> pageAd_;
    std::function<void(const Reward&)> pageReward_;
    std::vector<SimBanner*> banners_;
};

} // namespace engine::ads
