#pragma once
// The state dump: one JSON line of t, frame, scene and then one section per
// subsystem that registers one (docs/dump-format.md).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;

class Dump {
public:
    using Section = std::function<nlohmann::ordered_json(World&)>;
    // A section that returns absent() is left out of that line: one that
    // belongs to one scene only (the level editor's) is not in the others'.
    static void registerSection(const std::string& name, Section fn);
    static nlohmann::ordered_json absent() { return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded); }
    static void clearSections();
    // Keeps only the named sections in later lines (still in registration
    // order); an empty list writes them all again. t, frame and scene are
    // always written and may be named. Returns false, with the first name no
    // section answers to in `unknown`, and changes nothing.
    static bool selectSections(const std::vector<std::string>& names, std::string& unknown);
    // The registered section names, in registration order.
    static std::vector<std::string> sectionNames();
    // One dump line: t, frame, scene, then every selected section in registration order.
    static nlohmann::ordered_json line(World& w, double clock);
    // The line as text, newline included. Strings that are not UTF-8 (an
    // object name, a logged path) come out with U+FFFD in place of the bad
    // bytes rather than stopping the run.
    static std::string text(World& w, double clock);
    // Rounds positions so dumps read well and stay stable.
    static double round3(double v);
    // Positions and sizes are floats: the same rounding of the same value.
    static double round3(float v) { return round3(static_cast<double>(v)); }
    // The engine's own sections: the active objects, and the error lines of the log.
    static nlohmann::ordered_json objects(World& w);
    static nlohmann::ordered_json errors(World& w);
};

} // namespace engine
