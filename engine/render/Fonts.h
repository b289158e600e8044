#pragma once
// Text drawn with TrueType fonts (UTF-8, so Latin, Cyrillic and Chinese all
// render). The SDL backend rasterises with SDL_ttf; the result is cached as a
// texture keyed by font, pixel size, wrap width and text.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// How the lines of a multi-line text sit against each other in its image.
enum class TextAlign : uint8_t { Left, Center, Right };

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // White text on transparent, tinted when drawn. `wrapWidth` 0: one line per
    // '\n'; otherwise lines are also broken to fit that many pixels. The image
    // is as wide as the widest line. False (and a log line) if the font cannot
    // be opened.
    virtual bool render(const std::string& fontPath, int pixelSize, const std::string& utf8,
                        int wrapWidth, TextAlign align, Image& out) = 0;
};

class Fonts {
public:
    static void setBackend(std::shared_ptr<FontBackend> b);
    static FontBackend* backend();
    // Texture id of the rendered text, -1 if it cannot be rendered (no
    // backend, empty text, bad font). Cached; at most kCacheSize entries kept.
    static int textTexture(const std::string& fontPath, int pixelSize, const std::string& utf8,
                           int wrapWidth = 0, TextAlign align = TextAlign::Left);
    static void clearCache();
    static constexpr size_t kCacheSize = 512;
    // The default UI font, and the fonts tried in turn when the asked-for one
    // lacks a glyph of the text (Chinese labels in a Latin font, say).
    static inline std::string defaultFont = "fonts/DejaVuSans.ttf";
    static inline std::vector<std::string> fallbackFonts = {"fonts/DejaVuSans.ttf",
                                                            "fonts/NotoSansSC-Subset.otf"};
};

} // namespace engine
