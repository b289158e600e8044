#pragma once
// Text rasterised with SDL_ttf. No SDL header here, so the runner and the
// tests can make one without seeing SDL.
#include <memory>
#include <string>

#include "engine/render/Fonts.h"

namespace engine {

class SdlFontBackend : public FontBackend {
public:
    SdlFontBackend();
    ~SdlFontBackend() override;
    SdlFontBackend(const SdlFontBackend&) = delete;
    SdlFontBackend& operator=(const SdlFontBackend&) = delete;

    bool render(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth,
                TextAlign align, Image& out) override;

    // Sizes beyond this are drawn at this size: nothing on a phone screen needs
    // more, and it bounds the memory one label can take.
    static constexpr int kMaxPixelSize = 512;
    // Open (font, size) pairs kept; the least recently used is closed first.
    static constexpr size_t kMaxOpenFonts = 24;
    // Longer texts are cut (with a log line) before they are laid out.
    static constexpr size_t kMaxCodepoints = 4096;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
