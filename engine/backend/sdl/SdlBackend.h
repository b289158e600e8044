#pragma once
// Entry points of the SDL backend for the rest of the engine. This header
// includes no SDL header, so the runner can use it.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Platform.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class AssetReader;
class ImageDecoder;
class PrefStore;

struct WindowOptions {
    int width = 1280, height = 720;
    // The top-left corner on the desktop; centred when not placed, or when
    // the place is on no display any more (a monitor was unplugged).
    bool placed = false;
    int x = 0, y = 0;
    bool fullscreen = false;
    bool vsync = true;           // the stored setting (SDL_RENDER_VSYNC wins over it)
    std::string title = "Steel Bastion";
    std::string iconAsset = "icons/icon_64";
    // Extra gamepad mappings (SDL's text format), read when the file is there.
    std::string mappingsFile;
};

// Where the desktop window's size, place and fullscreen state are kept in
// the preference store: the window comes back as the player left it.
struct WindowPrefKeys {
    static constexpr const char* kX = PrefKeys::kWindowX;
    static constexpr const char* kY = PrefKeys::kWindowY;
    static constexpr const char* kWidth = PrefKeys::kWindowWidth;
    static constexpr const char* kHeight = PrefKeys::kWindowHeight;
    static constexpr const char* kFullscreen = PrefKeys::kWindowFullscreen;
};
// The file of extra gamepad mappings looked for in the player's folder.
inline constexpr const char* kGamepadMappingsFile = "gamecontrollerdb.txt";

// Fills in what the store remembers of the last window. `sizeGiven` and
// `fullscreenGiven`: the command line chose those, and they stay.
void applySavedWindow(const PrefStore& prefs, WindowOptions& o, bool sizeGiven, bool fullscreenGiven);

// The desktop platform, with what tests and the runner ask of it beyond a
// plain Platform.
class DesktopPlatform : public Platform {
public:
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    virtual Placement placement() const = 0;
    virtual int connectedPads() const = 0;
    // Textures now on the graphics device (made again after a device reset).
    virtual int gpuTextureCount() const = 0;
    // In the background or minimised: the game was told it is paused.
    virtual bool away() const = 0;
    virtual bool vsync() const = 0;
};

// SDL's software renderer drawing into a picture in memory, through the same
// drawing code as the window (its atlas pages too): what a device without a
// graphics processor pays for a frame, and what it shows.
class OffscreenDrawer {
public:
    virtual ~OffscreenDrawer() = default;
    virtual void draw(const DrawList& list) = 0;
    virtual const DrawStats& stats() const = 0;
    virtual Image picture() const = 0;
};

namespace sdl {
// Where a browser page keeps the preference store (an IndexedDB mount).
inline constexpr const char* kWebPrefsDir = "/prefs";
// SDL with no video (headless and tools): image decoding, fonts, files.
bool initCore(std::string& error);
void shutdown();
std::unique_ptr<DesktopPlatform> makeDesktopPlatform(const WindowOptions& opt, std::string& error);
// Null (and a log line) when SDL cannot make it. `atlas.pageSize` 0: a
// texture per picture, as the window drew before it packed them;
// `opaqueCopies` false: every picture blended, as it drew before it copied
// the opaque ones.
std::unique_ptr<OffscreenDrawer> makeSoftwareDrawer(int width, int height, TextureAtlas::Options atlas = {},
                                                    bool opaqueCopies = true);
std::shared_ptr<AssetReader> makeAssetReader(const std::string& root);
// The PNG decoder (PngDecoder, libspng): the same on every platform.
std::shared_ptr<ImageDecoder> makeImageDecoder();
// Per-user writable folder for the preference store ("" if none).
std::string prefPath();
// Folder of the executable ("" if unknown).
std::string basePath();
std::string deviceLanguage();

// Runs the program: `init` once (false: its status is the exit status), then
// `frame` until it returns false, then `finish` for the exit status. On a
// desktop and headless this is a plain loop. In a browser the page owns the
// loop: each frame is one animation-frame callback, `init` waits until the
// stored preferences are back from IndexedDB, and every write of the store is
// copied back there.
int hostLoop(std::function<bool(int&)> init, std::function<bool()> frame, std::function<int()> finish);
} // namespace sdl

} // namespace engine
