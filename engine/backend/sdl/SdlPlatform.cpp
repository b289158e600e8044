// The desktop (and Android) backend: window, accelerated renderer, device
// services; its events are read by SdlEvents and its game controllers kept
// by SdlGamepads. Everything SDL lives under this folder.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/FramePacer.h"
#include "engine/app/Platform.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PngDecoder.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlDrawer.h"
#include "engine/backend/sdl/SdlEvents.h"
#include "engine/backend/sdl/SdlGamepads.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Textures.h"

namespace engine {

// ---- files and images -------------------------------------------------------------

namespace {

// Reads from the file system where the file is there, through SDL_RWops where
// it is not (inside an Android package, which plain file functions cannot
// see). Both stop at the size cap.
class SdlAssetReader : public AssetReader {
public:
    explicit SdlAssetReader(std::string root) : root_(std::move(root)) {}
    std::optional<std::vector<uint8_t>> read(const std::string& rel) override {
        const std::string full = root_.empty() ? rel : root_ + "/" + rel;
        FileRead how;
        auto onDisk = FolderAssetReader::readPath(full, rel, how);
        // Anything but Missing is the final answer: a file that is on disk but was not read is not
        // tried again through SDL.
        if (how != FileRead::Missing) return onDisk;
        SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
        if (!rw) return std::nullopt;
        std::vector<uint8_t> data;
        uint8_t buf[65536];
        size_t n;
        bool tooLarge = false;
        while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
            // Tested before the append, so data never holds more than the cap, whatever size the
            // file claims.
            if (data.size() + n > Assets::kMaxFileBytes) {
                tooLarge = true;
                break;
            }
            data.insert(data.end(), buf, buf + n);
        }
        SDL_RWclose(rw);
        if (tooLarge) {
            Log::error("asset \"" + rel + "\" refused: larger than " + std::to_string(Assets::kMaxFileBytes >> 20) +
                       " MB");
            return std::nullopt;
        }
        return data;
    }
private:
    std::string root_;
};

// True between a successful initCore and shutdown; it makes repeated calls of either do nothing.
bool gCoreUp = false;

} // namespace

namespace sdl {

bool initCore(std::string& error) {
    if (gCoreUp) return true;
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // We route touches and the mouse ourselves; no synthetic duplicates.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The software renderer draws into the window's own framebuffer. Left to
    // itself, SDL first opens a hidden OpenGL window and context to see
    // whether a GL texture would present it faster, which on a machine
    // without a graphics processor loads the whole GL driver (over 100 ms
    // of a cold start) to draw nothing. The SDL_FRAMEBUFFER_ACCELERATION
    // environment variable still decides when set.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(0) != 0) {
        error = SDL_GetError();
        return false;
    }
    gCoreUp = true;
    return true;
}

// SDL_Quit takes the video system down, so the platform object, whose destructor destroys its
// textures, renderer and window, must be gone before this is called.
void shutdown() {
    if (!gCoreUp) return;
    // The mixer closes while SDL is still up.
    Audio::setDevice(nullptr);
    SDL_Quit();
    gCoreUp = false;
}

std::shared_ptr<AssetReader> makeAssetReader(const std::string& root) { return std::make_shared<SdlAssetReader>(root); }
std::shared_ptr<ImageDecoder> makeImageDecoder() { return std::make_shared<PngDecoder>(); }

#ifndef __EMSCRIPTEN__
int hostLoop(std::function<bool(int&)> init, std::function<bool()> frame, std::function<int()> finish) {
    int status = 0;
    // When init refuses, neither frame nor finish runs, and the exit status is what init left in
    // status, or 0 if it left it alone.
    if (!init(status)) return status;
    while (frame()) {
    }
    return finish();
}
#endif

std::string prefPath() {
#ifdef __EMSCRIPTEN__
    // The IndexedDB-backed folder SdlWeb.cpp mounts.
    return kWebPrefsDir;
#endif
    // SDL creates the folder if needed and returns a path ending in a separator. The string is
    // SDL's allocation, so it is copied and then freed with SDL_free.
    char* p = SDL_GetPrefPath("SteelBastion", "SteelBastion");
    if (!p) return "";
    std::string s = p;
    SDL_free(p);
    return s;
}

std::string basePath() {
    char* p = SDL_GetBasePath();
    if (!p) return "";
    std::string s = p;
    SDL_free(p);
    return s;
}

std::string deviceLanguage() {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    // The list is in order of preference and ends with an entry whose language is null, so an
    // empty list shows up as a null in entry 0. The country may be null as well. The strings
    // belong to the list and are copied before it is freed.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales) {
        std::string lang, country;
        if (locales[0].language) {
            lang = locales[0].language;
            if (locales[0].country) country = locales[0].country;
        }
        SDL_free(locales);
        if (!lang.empty()) return languageFromLocale(lang, country);
    }
#endif
    return "English";
}

} // namespace sdl

// ---- the desktop platform -----------------------------------------------------------

namespace {

// A saved place is used only while some display still shows a good part of
// the title bar; otherwise the window would open out of reach.
bool onSomeDisplay(int x, int y, int w) {
    // At least 64 pixels of the window's width must show, and its top edge must lie on the
    // display, more than 32 pixels above the bottom. On a 1920x1080 display at 0,0, a window at x
    // = 1800 shows 120 pixels and passes; at x = 1870 it shows 50 and fails. If the displays
    // cannot be counted the answer is false, and the window is centred.
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        const int left = std::max(x, b.x), right = std::min(x + w, b.x + b.w);
        if (right - left >= 64 && y >= b.y && y < b.y + b.h - 32) return true;
    }
    return false;
}

// The performance counter, and a sleep that ends on time: the system's sleep
// for the most of it, the last moments spun (a sleep can overshoot by a
// millisecond or more).
class SdlClock : public FramePacer::Clock {
public:
    double now() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void sleepUntil(double t) override {
        // The time left is worked out anew after each sleep. With 10 ms to go it sleeps 8 (8.5 cut
        // to whole milliseconds) and spins for about the last 2. A time already past returns at
        // once.
        for (double left = t - now(); left > 0; left = t - now())
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000));
    }
};

// Returns 0 when the rate is not known; SDL itself also reports 0 for a display with an
// unspecified rate.
int refreshOf(SDL_Window* w) {
    SDL_DisplayMode m{};
    const int display = SDL_GetWindowDisplayIndex(w);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &m) != 0) return 0;
    return m.refresh_rate;
}

class SdlPlatform : public DesktopPlatform, private SdlWindowEvents {
public:
    bool open(const WindowOptions& o, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
            Log::info(std::string("game controllers unavailable: ") + SDL_GetError());
        else
            SdlGamepads::loadMappings(o.mappingsFile); // before any pad is opened, so they all see it
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (o.placed) {
            if (onSomeDisplay(o.x, o.y, o.width)) {
                x = o.x;
                y = o.y;
            } else {
                Log::info("saved window place " + std::to_string(o.x) + "," + std::to_string(o.y) +
                          " is on no display: centred");
            }
        }
        window_ = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        fullscreen_ = o.fullscreen;
        windowed_ = {x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, o.width, o.height,
                     false};
        // A window opened fullscreen keeps the place it had as a window.
        if (!fullscreen_) SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_SetWindowMinimumSize(window_, 480, 270);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer_) {
            Log::info(std::string("no accelerated renderer, using software: ") + SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        // The software renderer starts in step with the display whatever it
        // was asked: the stored setting off turns it off (the environment's
        // SDL_RENDER_VSYNC still decides over both).
        if (const char* env = SDL_getenv("SDL_RENDER_VSYNC"); !o.vsync && !(env && *env))
            SDL_RenderSetVSync(renderer_, 0);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::info(std::string("renderer: ") + (info.name ? info.name : "?") + (vsync_ ? " (vsync)" : ""));
        pacer_.configure(vsync_, refreshOf(window_));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        drawer_ = std::make_unique<SdlDrawer>(renderer_);
        if (auto icon = Assets::loadImage(o.iconAsset)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                                icon->width * 4, SDL_PIXELFORMAT_RGBA32);
            if (s) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
        }
        SdlMixerDevice::tryOpen(); // no sound card: silent, never fatal
        updateSize();
        Log::info("window " + std::to_string(windowed_.width) + "x" + std::to_string(windowed_.height) + " at " +
                  std::to_string(windowed_.x) + "," + std::to_string(windowed_.y) +
                  (fullscreen_ ? ", fullscreen" : ""));
        rememberWindow();
        // Pads already there are opened now; their "added" events, if still
        // queued, find them open.
        pads_.openPresent();
        return true;
    }

    Placement placement() const override {
        Placement p = windowed_;
        p.fullscreen = fullscreen_;
        return p;
    }
    int connectedPads() const override { return pads_.connected(); }
    int gpuTextureCount() const override { return drawer_ ? drawer_->textureCount() : 0; }
    bool away() const override { return background_ || minimised_; }
    bool vsync() const override { return vsync_; }

    ~SdlPlatform() override {
        drawer_.reset();
        pads_.closeAll();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    void pumpEvents(World& world) override {
        events_.refreshBindings();
        if (windowPending_ && !PrefStore::instance().inScratch()) rememberWindow();
        events_.pump(world);
    }

    double frameTime() override { return pacer_.frameTime(); }
    std::string pacingReport() const override { return pacer_.report(); }
    const FramePacer& pacer() const { return pacer_; }

    bool drawsFrames() const override { return true; }
    // Output pixels, not window units; pointer positions are scaled to the same measure.
    int screenWidth() const override { return outW_; }
    int screenHeight() const override { return outH_; }
    std::string deviceLanguage() const override { return sdl::deviceLanguage(); }

    bool openUrl(const std::string& url) override {
#if SDL_VERSION_ATLEAST(2, 0, 14)
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::error(std::string("open URL failed: ") + SDL_GetError());
#endif
        return false;
    }

    void setClipboardText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) != 0) Log::error(std::string("clipboard: cannot copy: ") + SDL_GetError());
    }
    std::string clipboardText() override {
        char* t = SDL_GetClipboardText(); // "" (never null) when empty or on failure
        std::string out = t ? t : "";
        SDL_free(t);
        return out;
    }

    void vibrate(int ms) override {
        if (!pads_.rumble(ms)) Log::info("vibrate " + std::to_string(ms) + " ms (no rumble device)");
    }

    void setVsync(bool on) override {
        // The environment's word (SDL_RENDER_VSYNC=0 or 1) is the player's
        // for this run; the stored setting takes over on a run without it.
        if (const char* env = SDL_getenv("SDL_RENDER_VSYNC"); env && *env) {
            Log::info(std::string("vsync stays ") + (vsync_ ? "on" : "off") + ": SDL_RENDER_VSYNC=" + env + " is set");
            return;
        }
        if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0) {
            Log::error(std::string("vsync ") + (on ? "on" : "off") + " failed: " + SDL_GetError());
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        pacer_.configure(vsync_, refreshOf(window_));
        Log::info(std::string("vsync ") + (vsync_ ? "on" : "off") + ", frames " + FramePacer::modeName(pacer_.mode()));
    }

    void setFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::error(std::string("fullscreen ") + (on ? "on" : "off") + " failed: " + SDL_GetError());
            return;
        }
        // Set at once, before the size events queued by the switch are handled: rememberWindow
        // then sees fullscreen_ and does not store the screen's size as the window's.
        fullscreen_ = on;
        updateSize();
        rememberWindow();
    }

    void present(const DrawList& list) override {
        draw(list);
        // The picture is made before the wait, not in the present after it.
        SDL_RenderFlush(renderer_);
        pacer_.beforePresent();
        SDL_RenderPresent(renderer_);
        pacer_.presented();
    }

    void draw(const DrawList& list) { drawer_->draw(list); }

    void endFrame() override { pacer_.endFrame(); }

private:
    void updateSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        outW_ = std::max(1, w);
        outH_ = std::max(1, h);
        events_.setScreen(outW_, outH_, ww > 0 ? static_cast<float>(outW_) / static_cast<float>(ww) : 1.f);
    }

    void toggleFullscreen() override { setFullscreen(!fullscreen_); }

    void windowEvent(World& world, const SDL_Event& e) override {
        switch (e.type) {
        // A phone may end a process in the background without a word: the
        // store goes to disk before that can happen.
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
        case SDL_APP_DIDENTERBACKGROUND: PrefStore::instance().save(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            PrefStore::instance().save();
            setAway(world, background_, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND: setAway(world, background_, false); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: world.notifyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: world.notifyFocus(false); break;
            // A minimised window is a game nobody sees: paused like one in the
            // background, once, however both come.
            case SDL_WINDOWEVENT_MINIMIZED: setAway(world, minimised_, true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                setAway(world, minimised_, false);
                maximised_ = e.window.event == SDL_WINDOWEVENT_MAXIMIZED;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                updateSize();
                rememberWindow();
                break;
            case SDL_WINDOWEVENT_MOVED: rememberWindow(); break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            case SDL_WINDOWEVENT_DISPLAY_CHANGED: pacer_.configure(vsync_, refreshOf(window_)); break;
#endif
            default: break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET: drawer_->dropTextures(); break;
        default: break;
        }
    }

    // flag is background_ or minimised_, and the game hears only when their combination changes.
    // Minimised and then sent to the background gives one pause; it resumes when both are false
    // again.
    void setAway(World& world, bool& flag, bool on) {
        const bool before = away();
        flag = on;
        if (away() != before) world.notifyPause(away());
    }

    // The windowed size and place go to the store as they change (not while
    // fullscreen or maximised: the next start opens the window the player
    // sized), the fullscreen state too.
    void rememberWindow() {
        if (!window_) return;
        PrefStore& prefs = PrefStore::instance();
        // The demonstration's scratch store forgets what it is told: the
        // window is written once it is over.
        windowPending_ = prefs.inScratch();
        if (windowPending_) return;
        const Uint32 f = SDL_GetWindowFlags(window_);
        // The window's own flags are asked besides maximised_, since a size or move event can be
        // handled before the event that reports the maximising.
        if (!fullscreen_ && !maximised_ && !(f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
            prefs.setInt(WindowPrefKeys::kX, windowed_.x);
            prefs.setInt(WindowPrefKeys::kY, windowed_.y);
            prefs.setInt(WindowPrefKeys::kWidth, windowed_.width);
            prefs.setInt(WindowPrefKeys::kHeight, windowed_.height);
        }
        // Written in both cases, so a switch to fullscreen is kept while the stored size stays
        // that of the normal window.
        prefs.setInt(WindowPrefKeys::kFullscreen, fullscreen_ ? 1 : 0);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool maximised_ = false;
    bool windowPending_ = false;
    bool background_ = false, minimised_ = false;
    Placement windowed_;
    SdlClock clock_;
    FramePacer pacer_{clock_};
    int outW_ = 1280, outH_ = 720;
    std::unique_ptr<SdlDrawer> drawer_;
    SdlGamepads pads_;
    SdlEvents events_{*this, pads_};
};

} // namespace

void applySavedWindow(const PrefStore& prefs, WindowOptions& o, bool sizeGiven, bool fullscreenGiven) {
    const int w = prefs.getInt(WindowPrefKeys::kWidth), h = prefs.getInt(WindowPrefKeys::kHeight);
    if (!sizeGiven && prefs.hasKey(WindowPrefKeys::kWidth)) {
        // A size from a broken or hand-edited store is kept within reason.
        if (w >= 480 && h >= 270 && w <= 16384 && h <= 16384) {
            o.width = w;
            o.height = h;
        } else {
            Log::error("saved window size " + std::to_string(w) + "x" + std::to_string(h) + " refused: " +
                       std::to_string(o.width) + "x" + std::to_string(o.height) + " instead");
        }
    }
    if (!sizeGiven && prefs.hasKey(WindowPrefKeys::kX) && prefs.hasKey(WindowPrefKeys::kY)) {
        o.placed = true;
        o.x = prefs.getInt(WindowPrefKeys::kX);
        o.y = prefs.getInt(WindowPrefKeys::kY);
    }
    if (!fullscreenGiven) o.fullscreen = prefs.getInt(WindowPrefKeys::kFullscreen) == 1;
    o.vsync = prefs.getString(PrefKeys::kVsync) != "00";
}

std::unique_ptr<DesktopPlatform> sdl::makeDesktopPlatform(const WindowOptions& o, std::string& error) {
    auto p = std::make_unique<SdlPlatform>();
    // p goes out of scope here, and its destructor releases whatever open had already made.
    if (!p->open(o, error)) return nullptr;
    return p;
}

} // namespace engine
