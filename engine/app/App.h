#pragma once
// Application services for the game code: scenes, quitting, the device
// language, store links, vibration, the screen.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Platform;
class World;

class Application {
public:
    static void install(Platform* p, World* w) { platform_ = p; world_ = w; }
    static void loadScene(int index);
    static int sceneIndex();
    static void quit();
    static void setRunInBackground(bool on);
    static std::string deviceLanguage();
    static void setLanguageOverride(std::string lang) { languageOverride_ = std::move(lang); }
    // Only store and web links are opened; anything else is refused and logged.
    static bool openURL(const std::string& url);
    static void vibrate(int milliseconds = 400);
    static int screenWidth();
    static int screenHeight();
    static float aspect();
    // Our layouts are landscape only; the platform is told so at start.
    static constexpr const char* kOrientations = "LandscapeLeft LandscapeRight";
private:
    static inline Platform* platform_ = nullptr;
    static inline World* world_ = nullptr;
    static inline std::string languageOverride_;
};

} // namespace engine
