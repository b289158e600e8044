#pragma once
// Application services for the game code: scenes, quitting, the device
// language, store links, vibration, the screen.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Platform;
class World;

struct ScreenOrientations {
    bool landscapeLeft = true, landscapeRight = true, portrait = false, portraitUpsideDown = false;
};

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
    // A "market://details?id=" link opens the store's web page where no store
    // client takes it (the desktop).
    static bool openURL(const std::string& url);
    static constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";
    // The last address handed to the platform (the dump and tests read it).
    static const std::string& lastOpenedURL() { return lastOpened_; }
    static void vibrate(int milliseconds = 400);
    // The clipboard's text (the level editor's share code); without a
    // platform, a process-wide text stands in.
    static void setClipboardText(const std::string& text);
    static std::string clipboardText();
    // The desktop's vsync setting (PrefKeys::kVsync), applied to the window
    // at once.
    static void setVsync(bool on);
    // The settings only a desktop window has (vsync): not on a phone or in a
    // browser, where the display paces every frame.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    static constexpr bool kDesktopSettings = false;
#else
    static constexpr bool kDesktopSettings = true;
#endif
    static int screenWidth();
    static int screenHeight();
    static float aspect();
    // Our layouts are landscape only; the platform is told so at start.
    static constexpr const char* kOrientations = "LandscapeLeft LandscapeRight";
    // Which ways automatic rotation may turn the screen. A desktop window has
    // nothing to turn; a phone backend reads them.
    using Orientations = ScreenOrientations;
    static void allowOrientations(Orientations o) { orientations_ = o; }
    static Orientations allowedOrientations() { return orientations_; }
private:
    static inline Platform* platform_ = nullptr;
    static inline World* world_ = nullptr;
    static inline std::string languageOverride_;
    static inline Orientations orientations_;
    static inline std::string lastOpened_;
    static inline std::string clipboard_;
};

} // namespace engine
