/*
 * Turns each message into well-formed UTF-8, keeps it in a bounded in-memory ring and echoes it to
 * stderr unless quiet. Both log levels go through push, which repairs the text before storing it,
 * so ring readers and searches see the repaired form.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 if there is none.
std::size_t sequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;      // no overlong forms
        else if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        else if (c == 0xF4) hi = 0x8F; // nothing past U+10FFFF
    } else
        return 0;
    // Must precede the reads below: a sequence cut off by the end of the text would index past it.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

} // namespace

std::string validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) break;
        i += n;
    }
    if (i == text.size()) return std::string(text);
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so a valid character right after a bad one survives: E2 82 41
            // gives two replacement characters, then "A".
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

namespace {
std::deque<LogLine>& ringStore() {
    // Built on first use, so logging from another file's static initializer works.
    static std::deque<LogLine> r;
    return r;
}
bool gQuiet = false;

void push(LogLevel level, std::string_view raw) {
    const std::string text = validUtf8(raw);
    auto& r = ringStore();
    r.push_back({level, text});
    while (r.size() > Log::kRingSize) r.pop_front();
    // Quiet mutes stderr only; the ring has already taken the line.
    if (!gQuiet) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                     static_cast<int>(text.size()), text.data());
    }
}
} // namespace

void Log::info(std::string_view text) { push(LogLevel::Info, text); }
void Log::error(std::string_view text) { push(LogLevel::Error, text); }
// A live reference: later logging adds and evicts lines under the caller.
const std::deque<LogLine>& Log::ring() { return ringStore(); }
void Log::clearRing() { ringStore().clear(); }
void Log::setQuiet(bool quiet) { gQuiet = quiet; }
bool Log::contains(std::string_view needle) {
    // An empty needle matches as soon as the ring holds one line.
    for (const auto& l : ringStore())
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
