#pragma once
// The ad settings, all in one place: the game's production ad units, the ad
// network's published test units of each format, and the keyword every
// interstitial and rewarded request carries (banner requests carry none).
// The production units are the publisher account's; a build for the store
// fills them in here (docs/ads.md). An empty unit fails to load with a
// logged error, so a forgotten one shows at once.
namespace game::AdUnits {

inline constexpr const char* kProductionBanner = "";
inline constexpr const char* kProductionInterstitial = "";
inline constexpr const char* kProductionRewarded = "";

// The ad network's own test units: they always serve test ads and never count.
inline constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";

inline constexpr const char* kRequestKeyword = "tank-arcade-game";

} // namespace game::AdUnits
