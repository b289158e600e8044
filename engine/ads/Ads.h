#pragma once
// The advertising interface the game talks to: the shape of a mobile ad SDK
// (initialise, request configuration, banner views, interstitial and
// rewarded loads with completions, can-show, show with a reward callback, the
// closed and failed-to-open events). On these machines the simulated network
// (SimulatedAdNetwork.h) stands behind it; on a phone the real SDK's adapter
// does (docs/ads.md lists every call and each callback's thread and order).
//
// Every callback and event reaches the game between frames, on the main
// loop, through AdNetwork::pump: the game asks for that delivery
// (setEventsOnMainThread) and touches its state from callbacks without locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

enum class Format { Banner, Interstitial, Rewarded };
const char* formatName(Format f);

// Why a load or a show did not happen.
struct AdError {
    int code = 0;
    std::string message;
    const std::string& text() const { return message; }
};

// What came back with a filled load (the network's own description).
struct ResponseInfo {
    std::string text;
};

// The earned reward of a rewarded ad, as the network's ad unit defines it.
struct Reward {
    std::string type;
    double amount = 0;
};

// Applied once, before the first request.
struct RequestConfiguration {
    enum class ChildDirected { Unspecified, True, False };
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
};

struct AdRequest {
    std::vector<std::string> keywords;
};

// Sizes and positions are in density-independent points, as on a phone.
struct AdSize {
    int width = 320, height = 50;
    static AdSize banner() { return {320, 50}; } // the standard banner
};

struct AdPosition {
    enum class Anchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };
    Anchor anchor = Anchor::Bottom;
    int x = 0, y = 0; // Custom: the banner's top-left corner, points from the screen's top-left
    static AdPosition custom(int x, int y) { return {Anchor::Custom, x, y}; }
};

// A rectangle in screen pixels, top-left origin.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// An interstitial or a rewarded ad once loaded. The placement owns it; the
// network keeps only a weak reference.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual Format format() const = 0;
    // Loaded, not yet shown, not destroyed.
    virtual bool canShowAd() const = 0;
    virtual const ResponseInfo& responseInfo() const = 0;
    // Forgets the ad; no event of it reaches the game afterwards.
    virtual void destroy() = 0;

    // Events of its full-screen content, delivered between frames.
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    Format format() const override { return Format::Interstitial; }
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    Format format() const override { return Format::Rewarded; }
    // The reward callback comes when the video was watched to its end, before
    // the closed event; a video closed early gives only the closed event.
    virtual void show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void destroy() = 0;
    virtual bool visible() const = 0;
    virtual bool loaded() const = 0;
    // Where it is on the screen now, in pixels.
    virtual ScreenRect rect() const = 0;

    // The answer of loadAd, delivered between frames.
    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
};

// A load's completion: the ad, or null and the error.
using InterstitialLoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)>;
using RewardedLoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;

// One per process.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void initialize(std::function<void()> onInitialized) = 0;
    virtual void setEventsOnMainThread(bool on) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& c) = 0;
    virtual std::unique_ptr<BannerView> createBannerView(const std::string& unit, AdSize size,
                                                         AdPosition position) = 0;
    virtual void loadInterstitial(const std::string& unit, const AdRequest& request,
                                  InterstitialLoadCallback done) = 0;
    virtual void loadRewarded(const std::string& unit, const AdRequest& request, RewardedLoadCallback done) = 0;
    // Delivers the callbacks and events that came due; the runner calls it
    // between frames with the real clock.
    virtual void pump(double realNow) = 0;
    // A full-screen ad covers the game now (its page is up).
    virtual bool fullScreenShowing() const = 0;
};

// The installed network. Until one is installed the simulated network on its
// default settings answers, so a scene never finds none.
class Ads {
public:
    static AdNetwork& network();
    static void install(std::shared_ptr<AdNetwork> n);
    static bool fullScreenShowing() { return network().fullScreenShowing(); }
private:
    static inline std::shared_ptr<AdNetwork> network_;
};

} // namespace engine::ads
