/*
 * Static services that the game calls without holding a platform or a world. Scene and quit calls
 * go to the installed World, else to the current one, else do nothing; the rest go to the
 * installed Platform, and without one they fall back to a log line, a fixed default or nothing.
 * install() keeps plain pointers, so whoever installs an object must keep it alive or install null
 * before it goes. The state is static and unlocked, shared by every caller.
 */
#include "engine/app/App.h"

#include <algorithm>

#include "engine/app/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool Platform::openUrl(const std::string& url) {
    Log::info("open URL (not available here): " + url);
    return false;
}

void Platform::vibrate(int milliseconds) { Log::info("vibrate " + std::to_string(milliseconds) + " ms"); }

namespace {
const struct {
    const char* code;
    const char* name;
} kLocaleNames[] = {
        {"en", "English"}, {"ru", "Russian"}, {"uk", "Ukrainian"}, {"be", "Belarusian"},
        {"it", "Italian"}, {"es", "Spanish"}, {"fr", "French"}, {"de", "German"},
        {"pl", "Polish"}, {"cs", "Czech"}, {"ja", "Japanese"}, {"ko", "Korean"},
        {"pt", "Portuguese"}, {"nl", "Dutch"}, {"sv", "Swedish"}, {"tr", "Turkish"},
        {"fi", "Finnish"}, {"da", "Danish"}, {"no", "Norwegian"}, {"nb", "Norwegian"},
        {"el", "Greek"}, {"he", "Hebrew"}, {"hu", "Hungarian"}, {"ro", "Romanian"},
        {"sk", "Slovak"}, {"sl", "Slovenian"}, {"bg", "Bulgarian"}, {"ar", "Arabic"},
        {"th", "Thai"}, {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"lt", "Lithuanian"},
        {"lv", "Latvian"}, {"et", "Estonian"}, {"ca", "Catalan"}, {"eu", "Basque"},
        {"is", "Icelandic"}, {"af", "Afrikaans"}, {"fo", "Faroese"},
};
} // namespace

// Built once, on the first call, in table order. The search drops repeats, since "no" and "nb"
// both give Norwegian. The Chinese names are appended by hand because languageFromLocale picks
// them outside the table.
const std::vector<std::string>& deviceLanguageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& e : kLocaleNames)
            if (std::find(out.begin(), out.end(), e.name) == out.end()) out.push_back(e.name);
        for (const char* chinese : {"Chinese", "ChineseSimplified", "ChineseTraditional"}) out.push_back(chinese);
        return out;
    }();
    return names;
}

// Expects a bare language code in any case, but compares the country exactly as given: "ZH" with
// "TW" gives ChineseTraditional, "zh" with "CN" ChineseSimplified. An empty language counts as
// English, a code outside the table as "Unknown".
std::string languageFromLocale(const std::string& language, const std::string& country) {
    std::string lang;
    for (char ch : language) lang += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lang == "zh") {
        // The plain value when the system names no region.
        if (country.empty()) return "Chinese";
        if (country == "TW" || country == "HK" || country == "MO" || country == "Hant") return "ChineseTraditional";
        return "ChineseSimplified";
    }
    for (const auto& e : kLocaleNames)
        if (lang == e.code) return e.name;
    return lang.empty() ? "English" : "Unknown";
}

void Application::loadScene(int index) {
    if (world_) world_->loadScene(index);
    else if (World::hasCurrent()) World::current().loadScene(index);
}

// Returns -1 when there is neither an installed nor a current world.
int Application::sceneIndex() {
    World* w = world_ ? world_ : (World::hasCurrent() ? &World::current() : nullptr);
    return w ? w->sceneIndex() : -1;
}

void Application::quit() {
    if (world_) world_->requestQuit();
    else if (World::hasCurrent()) World::current().requestQuit();
}

void Application::setRunInBackground(bool on) {
    if (platform_) platform_->setRunInBackground(on);
}

std::string Application::deviceLanguage() {
    if (!languageOverride_.empty()) return languageOverride_;
    return platform_ ? platform_->deviceLanguage() : "English";
}

bool Application::openURL(const std::string& url) {
    const bool allowed = url.rfind("market://", 0) == 0 || url.rfind("https://", 0) == 0 ||
                         url.rfind("http://", 0) == 0;
    // One of these characters anywhere refuses the whole address, so a link that joins a second
    // query parameter with & is not opened.
    if (!allowed || url.find_first_of("\n\r\"'`$;|&<> ") != std::string::npos) {
        Log::error("open URL refused: " + url);
        return false;
    }
    static constexpr const char* kStoreLink = "market://details?id=";
    std::string target = url;
    if (url.rfind(kStoreLink, 0) == 0 && !(platform_ && platform_->opensStoreLinks()))
        target = kStoreWebPage + url.substr(std::char_traits<char>::length(kStoreLink));
    // Recorded before the platform is asked, so it is set even when opening fails; a refused
    // address leaves the previous value.
    lastOpened_ = target;
    return platform_ ? platform_->openUrl(target) : false;
}

void Application::setVsync(bool on) {
    if (platform_) platform_->setVsync(on);
}

void Application::vibrate(int milliseconds) {
    if (platform_) platform_->vibrate(milliseconds);
    else Log::info("vibrate " + std::to_string(milliseconds) + " ms");
}

void Application::setClipboardText(const std::string& text) {
    if (platform_) platform_->setClipboardText(text);
    else clipboard_ = text;
}

std::string Application::clipboardText() { return platform_ ? platform_->clipboardText() : clipboard_; }

int Application::screenWidth() { return platform_ ? platform_->screenWidth() : 1920; }
int Application::screenHeight() { return platform_ ? platform_->screenHeight() : 1080; }
float Application::aspect() {
    // The shape of the game area the player sees: on a window outside the
    // shapes our layouts are made for, that is the letterboxed part.
    World* w = world_ ? world_ : (World::hasCurrent() ? &World::current() : nullptr);
    // A game area under one pixel in either direction gives no usable ratio, so the screen size
    // answers instead. There a zero height is raised to 1 to avoid dividing by zero; 1920 by 1080
    // gives about 1.78.
    if (RenderSystem* r = w ? w->findSystem<RenderSystem>() : nullptr) {
        const Rect a = r->gameArea();
        if (a.w >= 1 && a.h >= 1) return a.w / a.h;
    }
    return static_cast<float>(screenWidth()) / static_cast<float>(std::max(1, screenHeight()));
}

} // namespace engine
