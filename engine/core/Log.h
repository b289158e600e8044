#pragma once
// Info and error channels. Lines go to standard error and into a ring that the
// state dump (and tests) can read. A line may carry any bytes (a path, a
// script word, a stored value): what is not UTF-8 is kept as U+FFFD, so the
// dump's JSON and a terminal always get valid text.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// `text` with every byte that does not start or continue a well-formed UTF-8
// sequence replaced by U+FFFD; valid text comes back unchanged.
std::string validUtf8(std::string_view text);

class Log {
public:
    static void info(std::string_view text);
    static void error(std::string_view text);
    // The most recent lines, oldest first; bounded.
    static const std::deque<LogLine>& ring();
    static void clearRing();
    // Quiet mode keeps lines out of stderr (tests that provoke errors on purpose).
    static void setQuiet(bool quiet);
    // True when the ring holds a line containing `needle` (any level).
    static bool contains(std::string_view needle);
    static constexpr std::size_t kRingSize = 256;
};

} // namespace engine
