/*
 * Answers ad requests without a server: fills, failures and delays come from a settings record and
 * a seeded random stream. Loads, initialisation and show results are queued in events_ as closures
 * with a due time; pump moves the clock, ages the open page and runs what came due, so without
 * pump no callback arrives. Showing an ad opens page_ and raises the hold, and ending the page
 * drops the hold and queues the reward and closed events. Banners and ads point back at the
 * network weakly, so it must already be owned by a shared_ptr when it creates them.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine::ads {

namespace {
struct ModeName {
    SimMode mode;
    const char* name;
};
// Lookups in both directions walk this table, while simModeNames repeats the names by hand, so a
// new mode has to be added in both places.
constexpr ModeName kModes[] = {{SimMode::Fill, "fill"},
                               {SimMode::NoFill, "nofill"},
                               {SimMode::Slow, "slow"},
                               {SimMode::FailOpen, "failopen"},
                               {SimMode::NoReward, "noreward"}};

// The SplitMix64 step: the state moves on by a fixed odd constant and the result is a scrambled
// copy of it, so equal seeds give equal sequences.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", s);
    return b;
}
} // namespace

const char* simModeName(SimMode m) {
    for (const ModeName& n : kModes)
        if (n.mode == m) return n.name;
    return "?";
}

// Matches the exact spelling, case included; on an unknown name out keeps its old value.
bool simModeFromName(const std::string& name, SimMode& out) {
    for (const ModeName& n : kModes)
        if (name == n.name) {
            out = n.mode;
            return true;
        }
    return false;
}

const char* simModeNames() { return "fill, nofill, slow, failopen, noreward"; }

// --- the ads ------------------------------------------------------------------

namespace {
// What the simulated interstitial and rewarded ads share.
struct SimAdState {
    std::weak_ptr<SimulatedAdNetwork> net;
    ResponseInfo response;
    // Both flags are final: nothing sets them back, so an ad can be shown once at most.
    bool shown = false, destroyed = false;
};
} // namespace

// The ad holds only its state; the network's show decides whether it opens and marks it shown.
// shared_from_this needs a shared_ptr owner, which loadFullScreen provides with make_shared.
class SimulatedAdNetwork::SimInterstitial : public InterstitialAd,
                                            public std::enable_shared_from_this<SimInterstitial> {
public:
    SimAdState st;
    bool canShowAd() const override { return !st.shown && !st.destroyed; }
    const ResponseInfo& responseInfo() const override { return st.response; }
    void destroy() override { st.destroyed = true; }
    void show() override {
        if (auto n = st.net.lock()) n->show(shared_from_this(), nullptr);
        else Log::error("ads: an interstitial outlived its network");
    }
    friend class SimulatedAdNetwork;
};

class SimulatedAdNetwork::SimRewarded : public RewardedAd, public std::enable_shared_from_this<SimRewarded> {
public:
    SimAdState st;
    bool canShowAd() const override { return !st.shown && !st.destroyed; }
    const ResponseInfo& responseInfo() const override { return st.response; }
    void destroy() override { st.destroyed = true; }
    void show(std::function<void(const Reward&)> onUserEarnedReward) override {
        if (auto n = st.net.lock()) n->show(shared_from_this(), std::move(onUserEarnedReward));
        else Log::error("ads: a rewarded ad outlived its network");
    }
    friend class SimulatedAdNetwork;
};

namespace {
SimAdState& stateOf(FullScreenAd& ad);
} // namespace

class SimulatedAdNetwork::SimBanner : public BannerView {
public:
    SimBanner(std::weak_ptr<SimulatedAdNetwork> n, std::string u, AdSize s, AdPosition p)
        : net(std::move(n)), unit(std::move(u)), size(s), position(p) {}
    ~SimBanner() override { detach(); }
    // May be called before the load is answered: bannerOnScreen wants both shown and filled. After
    // destroy it leaves the banner hidden.
    void show() override { shown = !destroyed; }
    void hide() override { shown = false; }
    void loadAd(const AdRequest& request) override {
        auto n = net.lock();
        if (!n || destroyed) return;
        n->requests_.push_back({Format::Banner, unit, request.keywords});
        // The queued answer captures a raw this, and the game may delete the banner before it is
        // due. The token expires with the banner, so it has to be tested before any member is
        // read.
        std::weak_ptr<bool> token = alive;
        AdError err;
        // The outcome is settled at request time and only delivered later, so the answer reflects
        // the mode in force when loadAd was called.
        const bool ok = n->fills(unit, err);
        n->schedule(n->latency(), [this, token, ok, err] {
            if (token.expired() || destroyed) return;
            // A failed reload also clears an earlier fill, which takes the banner off the screen.
            // It is set before the callbacks so they see the new state.
            filled = ok;
            if (ok && onBannerAdLoaded) onBannerAdLoaded();
            if (!ok && onBannerAdLoadFailed) onBannerAdLoadFailed(err);
        });
    }
    void destroy() override {
        destroyed = true;
        shown = filled = false;
        detach();
    }
    bool visible() const override { return shown; }
    bool loaded() const override { return filled; }
    // Computed afresh on each call, so it follows a resize. On a 1920 x 1080 screen the scale is
    // 1.2: a 320 x 50 banner is 384 x 60 pixels, and anchored at the bottom it sits at x = (1920 -
    // 384) / 2 = 768, y = 1080 - 60 = 1020.
    ScreenRect rect() const override {
        auto n = net.lock();
        const float k = n ? n->pixelsPerPoint() : 1.f;
        const float sw = n ? static_cast<float>(n->screenW_) : 0.f, sh = n ? static_cast<float>(n->screenH_) : 0.f;
        ScreenRect r;
        r.width = static_cast<float>(size.width) * k;
        r.height = static_cast<float>(size.height) * k;
        using A = AdPosition::Anchor;
        switch (position.anchor) {
        case A::Top: r.x = (sw - r.width) / 2; r.y = 0; break;
        case A::Bottom: r.x = (sw - r.width) / 2; r.y = sh - r.height; break;
        case A::TopLeft: break;
        case A::TopRight: r.x = sw - r.width; break;
        case A::BottomLeft: r.y = sh - r.height; break;
        case A::BottomRight: r.x = sw - r.width; r.y = sh - r.height; break;
        case A::Center: r.x = (sw - r.width) / 2; r.y = (sh - r.height) / 2; break;
        case A::Custom:
            r.x = static_cast<float>(position.x) * k;
            r.y = static_cast<float>(position.y) * k;
            break;
        }
        return r;
    }

    void detach() {
        // The network lists banners by raw pointer, so the entry must go before the banner does. A
        // second call, from the destructor after destroy, finds nothing to erase.
        if (auto n = net.lock()) std::erase(n->banners_, this);
    }

    std::weak_ptr<SimulatedAdNetwork> net;
    std::string unit;
    AdSize size;
    AdPosition position;
    bool shown = false, filled = false, destroyed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {
// The format alone picks the cast, so every ad passed in must be one of the two simulated classes.
SimAdState& stateOf(FullScreenAd& ad) {
    if (ad.format() == Format::Rewarded) return static_cast<SimulatedAdNetwork::SimRewarded&>(ad).st;
    return static_cast<SimulatedAdNetwork::SimInterstitial&>(ad).st;
}
} // namespace

// --- the network --------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(SimSettings s) : s_(std::move(s)), rng_(s_.seed ^ 0xAD5EEDull) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The game owns the banners and they may outlive the network; their later calls then find no
    // network and do nothing with it.
    for (SimBanner* b : banners_) b->net.reset();
    // If a page is still open, whoever was told to hold is released.
    setHeld(false);
}

void SimulatedAdNetwork::initialize(std::function<void()> onInitialized) {
    initStarted_ = true;
    // Once initialised, a repeated call is answered with no delay but still through pump, not
    // inside this call. The flag turns true when the event runs, so calls made before that each
    // wait the full latency.
    schedule(initialized_ ? 0 : s_.initLatency, [this, cb = std::move(onInitialized)] {
        initialized_ = true;
        if (cb) cb();
    });
}

void SimulatedAdNetwork::setEventsOnMainThread(bool on) {
    mainThread_ = on;
    // There are no other threads here: events come in pump() either way.
    if (!on) Log::info("ads: events off the main thread asked for; the simulated network has only the main loop");
}

void SimulatedAdNetwork::setRequestConfiguration(const RequestConfiguration& c) { config_ = c; }

std::unique_ptr<BannerView> SimulatedAdNetwork::createBannerView(const std::string& unit, AdSize size,
                                                                 AdPosition position) {
    auto b = std::make_unique<SimBanner>(weak_from_this(), unit, size, position);
    banners_.push_back(b.get());
    return b;
}

double SimulatedAdNetwork::uniform(double lo, double hi) {
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly; dividing by 2^53
    // gives u in [0, 1), so lo can come up and, rounding aside, hi cannot.
    const double u = static_cast<double>(splitmix(rng_) >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * u;
}

double SimulatedAdNetwork::latency() {
    if (s_.mode == SimMode::Slow) return uniform(s_.slowLatencyMin, s_.slowLatencyMax);
    return uniform(s_.latencyMin, s_.latencyMax);
}

// The empty unit is tested first and fails in every mode. The modes other than NoFill all fill
// here; they differ in latency or in what happens at the show. err is written only on failure.
bool SimulatedAdNetwork::fills(const std::string& unit, AdError& err) const {
    if (unit.empty()) {
        err = {1, "Invalid request: the ad unit ID is empty."};
        return false;
    }
    if (s_.mode == SimMode::NoFill) {
        err = {3, "No fill: the simulated network has no ad for this request."};
        return false;
    }
    return true;
}

std::string SimulatedAdNetwork::responseText(Format f, const std::string& unit, const AdRequest& r, double lat) {
    std::string kw;
    for (const std::string& k : r.keywords) kw += (kw.empty() ? "" : ",") + k;
    // The counter rises only for filled full-screen loads. Keywords a and b in Fill mode give, for
    // instance, "simulated network (fill), rewarded unit u, keywords [a,b], response 1 after 0.50
    // s".
    return std::string("simulated network (") + simModeName(s_.mode) + "), " + formatName(f) + " unit " + unit +
           ", keywords [" + kw + "], response " + std::to_string(++responses_) + " after " + seconds(lat) + " s";
}

template <class SimAd, class Done>
void SimulatedAdNetwork::loadFullScreen(Format f, const std::string& unit, const AdRequest& request, Done done) {
    requests_.push_back({f, unit, request.keywords});
    // Drawn before the fill test, so a failed load takes its time too and uses up one random
    // number just as a filled one does.
    const double lat = latency();
    AdError err;
    if (!fills(unit, err)) {
        // The error passed on points into this closure and is valid only during the callback; a
        // receiver that wants it later must copy it.
        schedule(lat, [done = std::move(done), err] {
            if (done) done(nullptr, &err);
        });
        return;
    }
    auto ad = std::make_shared<SimAd>();
    ad->st.net = weak_from_this();
    ad->st.response.text = responseText(f, unit, request, lat);
    // Until delivery the queued event keeps the ad alive. Afterwards the receiver must hold the
    // pointer, or the ad is gone.
    schedule(lat, [done = std::move(done), ad] {
        if (done) done(ad, nullptr);
    });
}

void SimulatedAdNetwork::loadInterstitial(const std::string& unit, const AdRequest& request,
                                          InterstitialLoadCallback done) {
    loadFullScreen<SimInterstitial>(Format::Interstitial, unit, request, std::move(done));
}

void SimulatedAdNetwork::loadRewarded(const std::string& unit, const AdRequest& request, RewardedLoadCallback done) {
    loadFullScreen<SimRewarded>(Format::Rewarded, unit, request, std::move(done));
}

void SimulatedAdNetwork::schedule(double delay, std::function<void()> fn) {
    // A negative delay counts as zero. The order number separates events due at the same moment.
    events_.push_back({now_ + std::max(0.0, delay), order_++, std::move(fn)});
}

void SimulatedAdNetwork::show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> onReward) {
    std::weak_ptr<FullScreenAd> weak = ad;
    // Failures are queued, not reported from inside show. Whether the ad still exists and is not
    // destroyed is checked at delivery, so showing a destroyed ad ends in silence while showing a
    // used one reports code 4.
    auto fail = [this, weak](int code, std::string text) {
        schedule(0, [weak, err = AdError{code, std::move(text)}] {
            auto a = weak.lock();
            if (!a || stateOf(*a).destroyed) return;
            if (a->onAdFullScreenContentFailed) a->onAdFullScreenContentFailed(err);
        });
    };
    SimAdState& st = stateOf(*ad);
    if (st.destroyed || st.shown) return fail(4, "The ad was already shown or destroyed.");
    // Marked before the remaining checks: an attempt that fails to open uses the ad up as well,
    // and the game has to load another.
    st.shown = true;
    if (s_.mode == SimMode::FailOpen) return fail(5, "The ad failed to open: the simulated network fails every show.");
    if (page_.open) return fail(6, "Another full-screen ad is showing.");
    if (!screen_) return fail(7, "No screen to show the ad on.");
    // Clears the elapsed time and the earned flag of the previous page, which would otherwise
    // count for this ad.
    page_ = {};
    page_.open = true;
    page_.format = ad->format();
    page_.length = page_.format == Format::Rewarded ? s_.rewardedSeconds : s_.interstitialSeconds;
    // The page does not keep its ad alive. If the game lets go of the ad, the page still runs and
    // closes, but no reward or closed event follows.
    pageAd_ = weak;
    pageReward_ = std::move(onReward);
    setHeld(true);
}

void SimulatedAdNetwork::endPage(bool) {
    // Makes a second end harmless: the reward and closed events are queued once per page.
    if (!page_.open) return;
    page_.open = false;
    setHeld(false);
    std::weak_ptr<FullScreenAd> weak = pageAd_;
    // The reward before the close, as a phone delivers both when the game
    // comes back to the front.
    if (page_.rewardEarned && pageReward_)
        schedule(0, [weak, cb = std::move(pageReward_), r = s_.reward] {
            auto a = weak.lock();
            if (a && !stateOf(*a).destroyed) cb(r);
        });
    pageReward_ = nullptr;
    schedule(0, [weak] {
        auto a = weak.lock();
        if (!a || stateOf(*a).destroyed) return;
        if (a->onAdFullScreenContentClosed) a->onAdFullScreenContentClosed();
    });
    pageAd_.reset();
}

bool SimulatedAdNetwork::closePage() {
    // Refuses while the page may not be closed yet; the page stays open and the caller gets false.
    if (!page_.open || !page_.canClose()) return false;
    endPage(true);
    return true;
}

void SimulatedAdNetwork::detachScreen(const void* owner) {
    // An owner that is no longer the current screen is ignored, so its late departure cannot close
    // a page shown on its successor.
    if (screen_ != owner) return;
    screen_ = nullptr;
    // The page went with its screen: closed, the reward only if earned.
    endPage(false);
}

void SimulatedAdNetwork::setHeld(bool on) {
    // The hold callback hears changes only, so each true is followed by one false however many
    // paths end the page.
    if (held_ == on) return;
    held_ = on;
    if (hold_) hold_(on);
}

void SimulatedAdNetwork::setScreen(int width, int height) {
    screenW_ = width;
    screenH_ = height;
}

float SimulatedAdNetwork::pixelsPerPoint() const {
    // The tighter side decides, so a banner fits odd shapes: 1280 x 1080 gives min(0.667, 1) and a
    // scale of about 0.8.
    const float k = std::min(static_cast<float>(screenW_) / 1920.f, static_cast<float>(screenH_) / 1080.f);
    return 1.2f * std::max(k, 0.f);
}

bool SimulatedAdNetwork::bannerOnScreen(ScreenRect& out) const {
    // The earliest created banner that is both shown and filled wins; out is left alone when there
    // is none.
    for (const SimBanner* b : banners_)
        if (b->visible() && b->loaded()) {
            out = b->rect();
            return true;
        }
    return false;
}

void SimulatedAdNetwork::pump(double realNow) {
    // Measured before now_ moves. A clock that steps back adds nothing and leaves now_ where it
    // was, so due times stay comparable.
    const double dt = std::max(0.0, realNow - now_);
    now_ = std::max(now_, realNow);
    if (page_.open) {
        page_.elapsed += dt;
        // The small tolerance covers frame steps whose sum lands just short of the length. This
        // must precede the early-close test: with a length of 5 and a close at 2, steps of 1 close
        // the page at 2 unrewarded, but a single step of 6 earns the reward.
        if (page_.format == Format::Rewarded && page_.elapsed + 1e-9 >= page_.length) page_.rewardEarned = true;
        const bool early = s_.mode == SimMode::NoReward && page_.format == Format::Rewarded &&
                           !page_.rewardEarned && page_.elapsed + 1e-9 >= s_.noRewardCloseAt;
        const bool viewerDone = s_.simulatedViewer && page_.elapsed + 1e-9 >= page_.length + s_.viewerCloseDelay;
        // Runs before the due events are gathered, so the reward and closed events it queues go
        // out in this same pump.
        if (early || viewerDone) endPage(true);
    }
    // Only what is due now; what these schedule waits for the next pump.
    std::vector<Event> due;
    // Due events are moved out of the queue before any runs, because a callback may load or show
    // and so append to events_.
    for (auto it = events_.begin(); it != events_.end();) {
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
    // std::sort does not keep equal elements in place, so the order number is compared too: of two
    // events due at 2.0, numbers 4 and 5, number 4 runs first.
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Event& e : due) e.fn();
}

} // namespace engine::ads
