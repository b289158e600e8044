#pragma once
// What a backend gives the game: a clock, events, a screen and a few device
// services. The SDL backend opens a real window and sound; the headless one
// runs on a fixed frame time with no display and no sound card.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class World;

class Platform {
public:
    virtual ~Platform() = default;
    // Feeds this frame's events into Input and the World (focus, pause, quit).
    virtual void pumpEvents(World& world) = 0;
    // Seconds the next frame should advance (measured, or fixed headless).
    virtual double frameTime() = 0;
    // Shows a frame (desktop only).
    virtual void present(const DrawList&) {}
    virtual bool drawsFrames() const { return false; }
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Device language as a language name ("English", "Russian", "Chinese", ...).
    virtual std::string deviceLanguage() const { return "English"; }
    virtual bool openUrl(const std::string& url);
    // A phone's store client opens "market://" links; elsewhere they become
    // the store's web page.
    virtual bool opensStoreLinks() const { return false; }
    virtual void vibrate(int milliseconds);
    virtual void setFullscreen(bool) {}
    // The desktop window's vsync, switched at once (no window: nothing to do).
    virtual void setVsync(bool) {}
    virtual void setRunInBackground(bool on) { runInBackground_ = on; }
    // The system's clipboard (text). Without one (headless) the platform
    // keeps the text itself, so a copy and a paste meet as they would.
    virtual void setClipboardText(const std::string& text) { clipboard_ = text; }
    virtual std::string clipboardText() { return clipboard_; }
    bool runInBackground() const { return runInBackground_; }
    // Between frames: wait for the display (vsync) or pace the loop.
    virtual void endFrame() {}
    // How evenly frames were shown (desktop; "" elsewhere), for the log at exit.
    virtual std::string pacingReport() const { return {}; }
protected:
    bool runInBackground_ = false;
    std::string clipboard_;
};

// Maps a locale language code ("ru", "zh", "pt") and optional country or
// script to our language names.
std::string languageFromLocale(const std::string& language, const std::string& country);
// Every name languageFromLocale gives for a known language, in its table's
// order (the device languages --lang may name).
const std::vector<std::string>& deviceLanguageNames();

} // namespace engine
