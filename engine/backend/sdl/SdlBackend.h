#pragma once
// Entry points of the SDL backend for the rest of the engine. This header
// includes no SDL header, so the runner can use it.
#include <memory>
#include <string>

namespace engine {

class Platform;
class AssetReader;
class ImageDecoder;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Steel Bastion";
    std::string iconAsset = "icons/icon_64";
};

namespace sdl {
// SDL with no video (headless and tools): image decoding, fonts, files.
bool initCore(std::string& error);
void shutdown();
std::unique_ptr<Platform> makeDesktopPlatform(const WindowOptions& opt, std::string& error);
std::shared_ptr<AssetReader> makeAssetReader(const std::string& root);
// The PNG decoder (PngDecoder, libspng): the same on every platform.
std::shared_ptr<ImageDecoder> makeImageDecoder();
// Per-user writable folder for the preference store ("" if none).
std::string prefPath();
// Folder of the executable ("" if unknown).
std::string basePath();
std::string deviceLanguage();
} // namespace sdl

} // namespace engine
