#pragma once
// Every key the game and its platform keep in the preference store, in one
// place: a key spelt twice can drift apart, and one read where another was
// written reads as a fresh store (0 or ""). docs/prefs.md describes each; a
// test holds this list and that table to each other.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct PrefKeys {
    // On/off settings, "01" or "00".
    static constexpr const char* kSound = "Sound";
    static constexpr const char* kVibro = "Vibro";
    static constexpr const char* kButtons = "Buttons"; // big on-screen buttons
    static constexpr const char* kVsync = "Vsync";     // the desktop window's; missing is on
    // Progress and records.
    static constexpr const char* kHiScore = "HiScore";
    static constexpr const char* kPassedLevels = "PassedLevelsInt";
    static constexpr const char* kLastWorld = "LastWorld";
    // Bonuses held from one level to the next.
    static constexpr const char* kKorablik = "Korablik";
    static constexpr const char* kPistolet = "Pistolet";
    static constexpr const char* kLastBonus = "lastBonus";
    // The rating prompt and the star panel.
    static constexpr const char* kGameLaunch = "GameLaunch";
    static constexpr const char* kGameIsRated = "GameIsRated";
    static constexpr const char* kAlreadyRated = "alreadyRated";
    // The desktop: window, controls, the simulated ad network.
    static constexpr const char* kWindowX = "WindowX";
    static constexpr const char* kWindowY = "WindowY";
    static constexpr const char* kWindowWidth = "WindowWidth";
    static constexpr const char* kWindowHeight = "WindowHeight";
    static constexpr const char* kWindowFullscreen = "WindowFullscreen";
    static constexpr const char* kControls = "Controls";
    static constexpr const char* kAdsMode = "AdsMode";

    // Every fixed key above.
    static constexpr std::array<std::string_view, 20> kAll = {
        kSound, kVibro, kButtons, kVsync, kHiScore, kPassedLevels, kLastWorld, kKorablik, kPistolet, kLastBonus,
        kGameLaunch, kGameIsRated, kAlreadyRated, kWindowX, kWindowY, kWindowWidth, kWindowHeight,
        kWindowFullscreen, kControls, kAdsMode};

    // A passed level's key: its number, then its world ("123" is level 12 of
    // world 3).
    static std::string level(int32_t level, const std::string& world) { return std::to_string(level) + world; }
};

} // namespace engine
