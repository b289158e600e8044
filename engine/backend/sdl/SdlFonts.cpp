/*
 * Turns one UTF-8 label into an RGBA picture: white pixels whose alpha holds the letter shapes.
 * The text is decoded to code points, cleared of control characters, given a single font from the
 * fallback chain, cut into lines, drawn line by line by SDL_ttf and merged into one image. Between
 * calls Impl keeps the font files' bytes, a bounded set of open fonts ordered by a use counter,
 * and a record of what was already logged. Lines are half-open index ranges [b, e) over the code
 * points, turned back into UTF-8 just before they are measured or drawn.
 */
#include "engine/backend/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// --- UTF-8 ---------------------------------------------------------------

// Decodes leniently: a broken sequence becomes U+FFFD and decoding goes on at
// the next byte, so a bad string still shows what can be shown.
std::u32string decodeUtf8(const std::string& s, bool& clean) {
    std::u32string out;
    out.reserve(s.size());
    clean = true;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int len = 0;
        char32_t cp = 0, min = 0;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; min = 0x10000; }
        // len stays 0 for a stray continuation byte and for F8 to FF. A sequence cut off by the
        // end of the string fails here too, before its missing bytes are read.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = p[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Well-formed bits can still be refused: a longer form than needed, a value past U+10FFFF,
        // or a surrogate. C0 AF decodes to 0x2F, below the two-byte minimum of 0x80, so it becomes
        // two U+FFFD, one for each byte.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            clean = false;
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Does not check cp, as decodeUtf8 has already replaced surrogates and values past U+10FFFF.
// U+00E9 takes the second branch and gives C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encodeUtf8(const char32_t* b, const char32_t* e) {
    std::string out;
    for (const char32_t* p = b; p != e; ++p) appendUtf8(out, *p);
    return out;
}

// --- line breaking -------------------------------------------------------

// Chinese has no spaces: a line may break between any two ideographs, but not
// before closing punctuation or after opening punctuation.
bool isWide(char32_t c) {
    // The first range covers kana as well as ideographs, the last the full-width forms. Hangul
    // syllables (from U+AC00) lie outside and count as letters of a word.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool noBreakBefore(char32_t c) {
    static const std::u32string s = U",.!?:;)]}%，。、！？：；）」』》〉】”’…～";
    return s.find(c) != std::u32string::npos;
}
bool noBreakAfter(char32_t c) {
    static const std::u32string s = U"([{（「『《〈【“‘";
    return s.find(c) != std::u32string::npos;
}
// Needs 1 <= j < t.size(), since it reads both neighbours. The break comes after a run of spaces
// and not before it, so the spaces end up at the tail of the finished line, where trimEnd drops
// them.
bool canBreakBefore(const std::u32string& t, size_t j) {
    const char32_t prev = t[j - 1], cur = t[j];
    if (cur == U' ') return false;
    if (prev == U' ') return true;
    return (isWide(prev) || isWide(cur)) && !noBreakBefore(cur) && !noBreakAfter(prev);
}

size_t trimEnd(const std::u32string& t, size_t b, size_t e) {
    while (e > b && t[e - 1] == U' ') --e;
    return e;
}

struct OpenFont {
    TTF_Font* font = nullptr;
    // Shared with Impl::files: an open font keeps its bytes even if a failure at another size
    // erases the path from there.
    std::shared_ptr<std::vector<uint8_t>> bytes; // SDL_ttf reads glyphs from here while open
    uint64_t lastUse = 0;
};

} // namespace

struct SdlFontBackend::Impl {
    bool ttfUp = false;
    uint64_t clock = 0;
    // One copy of each file's bytes, shared by the sizes opened from it. Closing a font does not
    // drop them, so opening it again needs no disk read.
    std::unordered_map<std::string, std::shared_ptr<std::vector<uint8_t>>> files;
    std::unordered_map<std::string, OpenFont> open; // key: path + '\x1f' + size
    std::set<std::string> failed;                   // paths already reported
    bool badTextReported = false;

    // Fonts are closed before TTF_Quit, which frees the library they depend on.
    ~Impl() {
        for (auto& [k, f] : open)
            if (f.font) TTF_CloseFont(f.font);
        open.clear();
        if (ttfUp) TTF_Quit();
    }

    // Null (logged once per path) when the file is missing or not a font.
    TTF_Font* font(const std::string& path, int size) {
        if (!ttfUp || failed.count(path)) return nullptr;
        // The separator keeps path and size apart: without it "font1" at 2 and "font" at 12 would
        // share a key.
        const std::string key = path + '\x1f' + std::to_string(size);
        auto it = open.find(key);
        if (it != open.end()) {
            it->second.lastUse = ++clock;
            return it->second.font;
        }
        // operator[] puts in an empty entry for a new path, so both failure branches below erase
        // it again.
        auto& bytes = files[path];
        if (!bytes) {
            auto data = Assets::readFile(path);
            if (!data || data->empty()) {
                Log::error("font " + path + " is missing; texts in it are not drawn");
                failed.insert(path);
                files.erase(path);
                return nullptr;
            }
            bytes = std::make_shared<std::vector<uint8_t>>(std::move(*data));
        }
        // The bytes are not copied, and the 1 lets SDL_ttf close rw itself, on failure as well.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!f) {
            Log::error("font " + path + " cannot be opened (" + TTF_GetError() + "); texts in it are not drawn");
            // The mark is for the path, not the size: from now on the first check returns null for
            // this file at any size.
            failed.insert(path);
            files.erase(path);
            return nullptr;
        }
        // Room is made before the insert, so the map never grows past kMaxOpenFonts. Pointers
        // handed out earlier for the closed font are dead after this; a font just asked for has
        // the highest lastUse and is the last in line.
        if (open.size() >= kMaxOpenFonts) {
            auto oldest = std::min_element(open.begin(), open.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            TTF_CloseFont(oldest->second.font);
            open.erase(oldest);
        }
        open[key] = {f, bytes, ++clock};
        return f;
    }

    // Width in pixels of t[b, e) in this font.
    static int width(TTF_Font* f, const std::u32string& t, size_t b, size_t e) {
        if (e <= b) return 0;
        const std::string s = encodeUtf8(t.data() + b, t.data() + e);
        int w = 0, h = 0;
        // A range that cannot be measured counts as 0 wide, and so as fitting.
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Greedy breaking at the allowed places; a word wider than the whole line
    // is cut between letters rather than left sticking out.
    static std::vector<std::pair<size_t, size_t>> wrap(TTF_Font* f, const std::u32string& t, size_t b, size_t e,
                                                       int wrapWidth) {
        std::vector<std::pair<size_t, size_t>> lines;
        // A width of zero or less turns wrapping off.
        if (wrapWidth <= 0) {
            lines.push_back({b, e});
            return lines;
        }
        size_t start = b;
        while (start < e) {
            // 0 stands for "no allowed break fits"; a real end is at least start + 1.
            size_t end = 0;
            for (size_t j = start + 1; j <= e; ++j) {
                if (j < e && !canBreakBefore(t, j)) continue;
                // Trailing spaces do not count towards the width. With letters and spaces 10 px
                // wide and wrapWidth 50, "abcde fg" fits up to j = 6 (5 letters, 50 px), fails at
                // j = 8 (80 px), and gives [0, 5) and [6, 8).
                if (width(f, t, start, trimEnd(t, start, j)) > wrapWidth) break;
                end = j;
            }
            if (end == 0) {
                // At least one code point is taken even when it is too wide by itself; otherwise
                // start would not move and the loop would not end.
                end = start + 1;
                while (end < e && width(f, t, start, end + 1) <= wrapWidth) ++end;
            }
            lines.push_back({start, trimEnd(t, start, end)});
            start = end;
            while (start < e && t[start] == U' ') ++start;
        }
        return lines;
    }
};

SdlFontBackend::SdlFontBackend() : impl_(std::make_unique<Impl>()) {
    // Without ttfUp, font() returns null for any path, so render fails quietly after this one log
    // line.
    if (TTF_Init() == 0) impl_->ttfUp = true;
    else Log::error(std::string("SDL_ttf cannot start (") + TTF_GetError() + "); no text is drawn");
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
SdlFontBackend::~SdlFontBackend() = default;

// On false, out is a default Image: it gets its size and pixels only after the last early return.
bool SdlFontBackend::render(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth,
                            TextAlign align, Image& out) {
    Impl& m = *impl_;
    out = Image{};
    if (pixelSize <= 0 || utf8.empty()) return false;
    pixelSize = std::min(pixelSize, kMaxPixelSize);

    bool clean = true;
    std::u32string text = decodeUtf8(utf8, clean);
    // Control characters other than line breaks would show as boxes (and a
    // NUL would cut the string short inside SDL_ttf).
    for (char32_t& c : text) {
        if (c == U'\t') c = U' ';
        else if (c == U'\r') c = U'\n';
        else if (c < 0x20 && c != U'\n') c = U' ';
    }
    if (text.size() > kMaxCodepoints) {
        // Cut by code points rather than bytes, so no UTF-8 sequence is split.
        text.resize(kMaxCodepoints);
        clean = false;
    }
    if (!clean && !m.badTextReported) {
        m.badTextReported = true;
        Log::error("text is not valid UTF-8 or is too long; drawn as far as it can be: " + utf8.substr(0, 40));
    }

    // The asked-for font must exist; then the first font of the chain that has
    // every glyph wins, or else the one missing the fewest.
    TTF_Font* primary = m.font(fontPath, pixelSize);
    if (!primary) return false;
    std::vector<std::string> chain{fontPath};
    for (const auto& f : Fonts::fallbackFonts)
        if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    TTF_Font* chosen = nullptr;
    // The comparison below is strict, so on a tie the earlier font stays: 3, 1, 1 missing picks
    // the second. The whole text uses that one font.
    size_t fewest = SIZE_MAX;
    for (const auto& path : chain) {
        TTF_Font* f = path == fontPath ? primary : m.font(path, pixelSize);
        if (!f) continue;
        size_t missing = 0;
        for (char32_t c : text)
            if (c != U'\n' && c != U' ' && !TTF_GlyphIsProvided32(f, c)) ++missing;
        if (missing < fewest) {
            fewest = missing;
            chosen = f;
        }
        if (missing == 0) break;
    }
    if (!chosen) return false;

    // Lay out: paragraphs at '\n', then wrapped lines.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t b = 0;
    // Runs one step past the end to close the last paragraph. "a\n\nb" gives [0, 1), the empty [2,
    // 2) and [3, 4); the empty line draws nothing but keeps its height.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != U'\n') continue;
        if (i == b) lines.push_back({b, b});
        else for (auto& l : Impl::wrap(chosen, text, b, i, wrapWidth)) lines.push_back(l);
        b = i + 1;
    }

    const SDL_Color white{255, 255, 255, 255};
    // One entry per line, null where there is nothing to draw, so that the index still gives the
    // line's height in the picture.
    std::vector<SDL_Surface*> surfaces;
    int maxW = 0;
    for (auto& [lb, le] : lines) {
        SDL_Surface* s = nullptr;
        if (le > lb) {
            const std::string line = encodeUtf8(text.data() + lb, text.data() + le);
            if (SDL_Surface* raw = TTF_RenderUTF8_Blended(chosen, line.c_str(), white)) {
                // RGBA32 means R, G, B, A in byte order on any machine, so the copy below can read
                // alpha at offset 3.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
        }
        surfaces.push_back(s);
        if (s) maxW = std::max(maxW, s->w);
    }
    const int skip = std::max(1, TTF_FontLineSkip(chosen));
    const int height = TTF_FontHeight(chosen);
    const int lineCount = static_cast<int>(lines.size());
    if (maxW <= 0) {
        for (auto* s : surfaces) SDL_FreeSurface(s);
        return false; // only spaces: nothing to draw
    }
    out.width = std::min(maxW, Assets::kMaxImageSide);
    // The last line takes the full font height, the others one line skip: 3 lines with skip 20 and
    // height 24 need 64 pixels.
    out.height = std::min(skip * (lineCount - 1) + std::max(height, 1), Assets::kMaxImageSide);
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    // Clear pixels are white too, so a colour multiplied in tints the letters cleanly and blending
    // with a neighbour brings no dark edge.
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;

    for (int li = 0; li < lineCount; ++li) {
        SDL_Surface* s = surfaces[static_cast<size_t>(li)];
        if (!s) continue;
        int x0 = 0;
        if (align == TextAlign::Center) x0 = (out.width - s->w) / 2;
        else if (align == TextAlign::Right) x0 = out.width - s->w;
        const int y0 = li * skip;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            const int ty = y0 + y;
            // Rows and columns outside the picture are dropped, which matters when kMaxImageSide
            // cut it; a centred or right-aligned line wider than that starts at a negative x0.
            if (ty < 0 || ty >= out.height) continue;
            for (int x = 0; x < s->w; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= out.width) continue;
                // Rows are pitch bytes apart, which may be more than width * 4.
                const uint8_t a = px[static_cast<size_t>(y) * static_cast<size_t>(s->pitch) + static_cast<size_t>(x) * 4 + 3];
                uint8_t& dst = out.rgba[(static_cast<size_t>(ty) * static_cast<size_t>(out.width) + static_cast<size_t>(tx)) * 4 + 3];
                dst = std::max(dst, a); // lines that overlap a little keep both
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return true;
}

} // namespace engine
