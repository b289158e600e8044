#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::deque<LogLine>& ringStore() {
    static std::deque<LogLine> r;
    return r;
}
bool gQuiet = false;

void push(LogLevel level, std::string_view text) {
    auto& r = ringStore();
    r.push_back({level, std::string(text)});
    while (r.size() > Log::kRingSize) r.pop_front();
    if (!gQuiet) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                     static_cast<int>(text.size()), text.data());
    }
}
} // namespace

void Log::info(std::string_view text) { push(LogLevel::Info, text); }
void Log::error(std::string_view text) { push(LogLevel::Error, text); }
const std::deque<LogLine>& Log::ring() { return ringStore(); }
void Log::clearRing() { ringStore().clear(); }
void Log::setQuiet(bool quiet) { gQuiet = quiet; }
bool Log::contains(std::string_view needle) {
    for (const auto& l : ringStore())
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

} // namespace engine
