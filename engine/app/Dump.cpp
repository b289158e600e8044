/*
 * Describes a world as one JSON object per line, assembled from named sections. Sections are
 * registered in a process-wide list, selectSections marks which are written, and line() runs those
 * in registration order after the time, frame and scene. Select after registering, because a
 * section added later starts out written.
 */
#include "engine/app/Dump.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Registered {
    std::string name;
    Dump::Section fn;
    bool written = true;
};

// A local static is built on first use, so registering works even during static initialisation.
std::vector<Registered>& sections() {
    static std::vector<Registered> s;
    return s;
}
} // namespace

void Dump::registerSection(const std::string& name, Section fn) {
    // Registering a name again swaps the function but keeps its place and its written flag.
    for (auto& s : sections())
        if (s.name == name) {
            s.fn = std::move(fn);
            return;
        }
    sections().push_back({name, std::move(fn)});
}

void Dump::clearSections() { sections().clear(); }

// Every name is checked before any flag changes, so a false return leaves the old selection
// intact. An empty list selects all sections; {"t"} alone turns them all off, as t, frame and
// scene are written regardless.
bool Dump::selectSections(const std::vector<std::string>& names, std::string& unknown) {
    auto known = [](const std::string& n) {
        if (n == "t" || n == "frame" || n == "scene") return true;
        for (const auto& s : sections())
            if (s.name == n) return true;
        return false;
    };
    for (const std::string& n : names)
        if (!known(n)) {
            unknown = n;
            return false;
        }
    for (auto& s : sections()) {
        s.written = names.empty();
        for (const std::string& n : names) s.written = s.written || n == s.name;
    }
    return true;
}

std::vector<std::string> Dump::sectionNames() {
    std::vector<std::string> out;
    for (const auto& s : sections()) out.push_back(s.name);
    return out;
}

// 1.23456 gives 1.235; -0.0004 rounds to negative zero, which the comparison turns into plain 0.
double Dump::round3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r; // no "-0"
}

nlohmann::ordered_json Dump::line(World& w, double clock) {
    nlohmann::ordered_json j;
    j["t"] = round3(clock);
    j["frame"] = w.time().frameCount;
    if (w.sceneIndex() == World::kDemoScene) j["scene"] = "demo";
    else j["scene"] = w.sceneIndex();
    // An unselected section is not even computed: leaving out `objects` is
    // what makes a dense dump cheap.
    for (auto& s : sections())
        if (s.written) {
            nlohmann::ordered_json v = s.fn(w);
            // A section returns a discarded value to leave its key out of this line.
            if (!v.is_discarded()) j[s.name] = std::move(v);
        }
    return j;
}

std::string Dump::text(World& w, double clock) {
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // instead of throwing.
    return line(w, clock).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

nlohmann::ordered_json Dump::objects(World& w) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (GameObject* o : w.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Vec3 p = o->position();
        nlohmann::ordered_json e;
        e["name"] = o->name();
        e["tag"] = o->tag();
        e["active"] = true;
        e["x"] = Dump::round3(p.x);
        e["y"] = Dump::round3(p.y);
        arr.push_back(std::move(e));
    }
    return arr;
}

nlohmann::ordered_json Dump::errors(World&) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (const auto& l : Log::ring())
        if (l.level == LogLevel::Error) arr.push_back(l.text);
    return arr;
}

} // namespace engine
