#pragma once
// Info and error channels. Lines go to standard error and into a ring that the
// state dump (and tests) can read.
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
