#pragma once
// Text drawn with TrueType fonts (UTF-8, so Latin, Cyrillic and Chinese all
// render). The SDL backend rasterises with SDL_ttf; the result is cached as a
// texture keyed by font, pixel size, wrap width and text.
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Image.h"

namespace engine {

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // White text on transparent, tinted when drawn. `wrapWidth` 0: one line per
    // '\n'. False (and a log line) if the font cannot be opened.
    virtual bool render(const std::string& fontPath, int pixelSize, const std::string& utf8,
                        int wrapWidth, Image& out) = 0;
};

class Fonts {
public:
    static void setBackend(std::shared_ptr<FontBackend> b);
    static FontBackend* backend();
    // Texture id of the rendered text, -1 if it cannot be rendered (no
    // backend, empty text, bad font). Cached; at most kCacheSize entries kept.
    static int textTexture(const std::string& fontPath, int pixelSize, const std::string& utf8,
                           int wrapWidth = 0);
    static void clearCache();
    static constexpr size_t kCacheSize = 512;
    // The default UI font and the fallbacks tried per script.
    static inline std::string defaultFont = "fonts/DejaVuSans.ttf";
};

} // namespace engine
