#include "engine/prefs/PrefStore.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/SafeWrite.h"


namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr const char* kTempName = "prefs.json.tmp";
// Far more broken stores than anyone will ever have; only here so that a folder
// we cannot even stat does not spin forever.
constexpr int kMaxBrokenIndex = 100000;

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string errnoText(int err) { return std::generic_category().message(err); }

bool pathFree(const fs::path& p) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::symlink_status(p, ec).type() == fs::file_type::not_found;
}

// One entry of "values": {"int": N} or {"string": "..."}, nothing else.
std::optional<std::variant<int32_t, std::string>> parseEntry(const json& e, std::string& why) {
    if (!e.is_object() || e.size() != 1) {
        why = "expected an object with one member, \"int\" or \"string\"";
        return std::nullopt;
    }
    const auto member = e.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "string") {
        if (v.is_string()) return v.get<std::string>();
        why = "\"string\" does not hold a string";
        return std::nullopt;
    }
    if (type == "int") {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() <= static_cast<uint64_t>(hi)) return static_cast<int32_t>(v.get<uint64_t>());
        } else if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i >= lo && i <= hi) return static_cast<int32_t>(i);
        } else {
            why = "\"int\" does not hold a whole number";
            return std::nullopt;
        }
        why = "\"int\" is outside the 32-bit range";
        return std::nullopt;
    }
    why = "unknown value type \"" + type + "\"";
    return std::nullopt;
}

// Where each member's value lies in a JSON text that json::parse has already
// accepted. The text is known to be well formed, so a few rules find the ends;
// none of them recurses, however deep an entry nests.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(const std::string& t, std::size_t i) {
    while (i < t.size() && isSpace(t[i])) ++i;
    return i;
}

// t[i] is an opening quote: the index just past its closing one.
std::size_t skipString(const std::string& t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') ++i;
        else if (t[i] == '"') return i + 1;
    }
    return t.size();
}

// t[i] begins a value: the index just past its end.
std::size_t skipValue(const std::string& t, std::size_t i) {
    if (i >= t.size()) return i;
    if (t[i] == '"') return skipString(t, i);
    if (t[i] != '{' && t[i] != '[') {
        while (i < t.size() && !isSpace(t[i]) && t[i] != ',' && t[i] != ']' && t[i] != '}') ++i;
        return i;
    }
    std::size_t depth = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            i = skipString(t, i);
            continue;
        }
        ++i;
        if (c == '{' || c == '[') ++depth;
        else if ((c == '}' || c == ']') && --depth == 0) return i;
    }
    return i;
}

struct Member {
    std::string key;
    std::string text; // the value exactly as written
};

// The members of the object whose '{' is at t[i], in the file's order.
std::vector<Member> members(const std::string& t, std::size_t i) {
    std::vector<Member> out;
    i = skipSpace(t, i + 1);
    while (i < t.size() && t[i] == '"') {
        const std::size_t keyEnd = skipString(t, i);
        std::string key = json::parse(t.begin() + static_cast<std::ptrdiff_t>(i),
                                      t.begin() + static_cast<std::ptrdiff_t>(keyEnd))
                              .get<std::string>();
        i = skipSpace(t, skipSpace(t, keyEnd) + 1); // past the colon
        const std::size_t end = skipValue(t, i);
        out.push_back({std::move(key), t.substr(i, end - i)});
        i = skipSpace(t, end);
        if (i >= t.size() || t[i] != ',') break;
        i = skipSpace(t, i + 1);
    }
    return out;
}

std::string jsonText(const std::string& s) {
    // Text that is not UTF-8 is written with U+FFFD rather than throwing.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

PrefStore& PrefStore::instance() {
    static PrefStore store;
    return store;
}

bool PrefStore::open(const fs::path& dir) {
    m_now = {};
    m_dirty = false;
    m_scratch = false;
    m_scratchSaved = {};
    m_blocked = false;
    m_lastError.clear();
    m_foundNewer = false;
    m_mistypeLogged.clear();
    m_dir = dir;
    m_file = dir / kFileName;

    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code isDirEc;
    if (!fs::is_directory(dir, isDirEc)) {
        const std::string reason = ec ? ec.message() : "not a folder";
        Log::error("prefs: cannot use folder " + quoted(dir) + " (" + reason +
                   "); settings are kept in memory only");
        return false;
    }
    // Left by a crash in the middle of a save; the real store is untouched.
    fs::remove(dir / kTempName, ec);
    load();
    return true;
}

void PrefStore::load() {
    std::error_code ec;
    const fs::file_status st = fs::status(m_file, ec);
    if (st.type() == fs::file_type::not_found) return; // first run: all defaults
    if (st.type() != fs::file_type::regular) {
        setAside(ec ? ec.message() : "not a regular file");
        return;
    }

    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        setAside("cannot read it: " + errnoText(errno));
        return;
    }

    const std::string text = bytes.str();
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        setAside(std::string("not valid JSON: ") + e.what());
        return;
    }
    if (!root.is_object()) {
        setAside("the top level is not an object");
        return;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        setAside("no format version");
        return;
    }
    const bool newer = version->is_number_unsigned() ? version->get<uint64_t>() > kFormatVersion
                                                     : version->get<int64_t>() > kFormatVersion;
    if (newer) {
        // Written by a newer game: keep it whole rather than guess. The menu
        // tells the player their progress is kept, not gone.
        m_foundNewer = true;
        setAside("format version " + version->dump() + ", from a newer version of the game");
        return;
    }
    if (version->get<int64_t>() != kFormatVersion) {
        setAside("unknown format version " + version->dump());
        return;
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        setAside("\"values\" is missing or not an object");
        return;
    }

    // The text of every member, for what this version keeps without reading.
    // Of two members with one key the last counts, as it does for the parser.
    std::map<std::string, std::string> entryText;
    const std::size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; // the parser skips one
    std::vector<Member> top;
    try {
        top = members(text, skipSpace(text, bom));
        for (Member& m : top)
            if (m.key == "values") {
                entryText.clear();
                for (Member& e : members(m.text, 0)) entryText[e.key] = std::move(e.text);
            }
    } catch (const json::exception& e) {
        // Only a fault in the scan can get here; each entry it misses is logged below.
        Log::error(std::string("prefs: cannot find the entries' text in ") + quoted(m_file) + ": " + e.what());
        top.clear();
        entryText.clear();
    }
    for (Member& m : top) {
        if (m.key == "values" || m.key == "version") continue;
        Log::error("prefs: left \"" + m.key + "\" at the top of " + quoted(m_file) + " unread; it is kept as it is");
        m_now.unreadTop[m.key] = std::move(m.text);
    }

    std::size_t unreadBytes = 0;
    for (const auto& [key, kept] : m_now.unreadTop) unreadBytes += kept.size();
    for (const auto& [key, entry] : values->items()) {
        std::string why;
        if (auto v = parseEntry(entry, why)) {
            m_now.values.emplace(key, std::move(*v));
            continue;
        }
        const auto raw = entryText.find(key);
        if (raw == entryText.end()) {
            // The parser and the scan above disagree: a fault here, not in the file.
            Log::error("prefs: entry \"" + key + "\" in " + quoted(m_file) +
                       " has no text to keep; skipped (" + why + ")");
            continue;
        }
        Log::error("prefs: left entry \"" + key + "\" in " + quoted(m_file) + " unread (" + why +
                   "); it is kept as it is");
        unreadBytes += raw->second.size();
        m_now.unread.emplace(key, std::move(raw->second));
    }
    if (unreadBytes > kMaxUnreadBytes &&
        copyAside("what this version cannot read takes " + std::to_string(unreadBytes) + " bytes, more than " +
                  std::to_string(kMaxUnreadBytes) + " are written back")) {
        m_now.unread.clear();
        m_now.unreadTop.clear();
        m_dirty = true; // the next save writes the store without them
    }
}

void PrefStore::setAside(const std::string& why) {
    // Check-then-rename: two game processes sharing one folder are not a case
    // we support, and this keeps every earlier broken file intact.
    const fs::path target = freeBrokenName();
    if (target.empty()) {
        Log::error("prefs: cannot read " + quoted(m_file) + " (" + why +
                   ") and found no free name to move it to; changes are kept in memory only");
        m_blocked = true;
        return;
    }
    std::error_code ec;
    fs::rename(m_file, target, ec);
    if (!ec) {
        Log::error("prefs: cannot read " + quoted(m_file) + " (" + why + "); moved it to " + quoted(target) +
                   " and started with defaults");
        return;
    }
    Log::error("prefs: cannot read " + quoted(m_file) + " (" + why + ") and cannot move it to " + quoted(target) +
               " (" + ec.message() + "); started with defaults, changes are kept in memory only");
    m_blocked = true;
}

bool PrefStore::copyAside(const std::string& why) {
    const fs::path target = freeBrokenName();
    std::error_code ec;
    if (!target.empty() && fs::copy_file(m_file, target, ec)) {
        Log::error("prefs: " + why + "; copied " + quoted(m_file) + " whole to " + quoted(target) +
                   " and dropped them from the store");
        return true;
    }
    std::error_code ignored;
    if (!target.empty()) fs::remove(target, ignored); // a copy cut short is no copy
    Log::error("prefs: " + why + ", but " + quoted(m_file) + " cannot be copied aside (" +
               (target.empty() ? std::string("no free name") : ec.message()) + "); they are kept and written back");
    return false;
}

fs::path PrefStore::freeBrokenName() const {
    for (int n = 1; n <= kMaxBrokenIndex; ++n) {
        fs::path target = m_file;
        target += ".broken-" + std::to_string(n);
        if (pathFree(target)) return target;
    }
    return {};
}

void PrefStore::noteMistype(const std::string& key, const char* holds, const char* asked) const {
    if (!m_mistypeLogged.insert(key).second) return;
    Log::error("prefs: \"" + key + "\" holds " + holds + " where " + asked +
               " is read; it reads as the default and is kept as it is until the game sets it");
}

std::string PrefStore::getString(const std::string& key) const {
    const auto it = m_now.values.find(key);
    if (it == m_now.values.end()) return {};
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    noteMistype(key, "an integer", "a string");
    return {};
}

int32_t PrefStore::getInt(const std::string& key) const {
    const auto it = m_now.values.find(key);
    if (it == m_now.values.end()) return 0;
    if (const auto* i = std::get_if<int32_t>(&it->second)) return *i;
    noteMistype(key, "a string", "an integer");
    return 0;
}

bool PrefStore::hasKey(const std::string& key) const { return m_now.values.count(key) != 0; }

PrefKind PrefStore::kind(const std::string& key) const {
    if (const auto it = m_now.values.find(key); it != m_now.values.end())
        return std::holds_alternative<int32_t>(it->second) ? PrefKind::Int : PrefKind::String;
    return m_now.unread.count(key) != 0 ? PrefKind::Unread : PrefKind::Missing;
}

void PrefStore::setString(const std::string& key, const std::string& value) {
    // Set on purpose: an unread entry or a value of the other type gives way.
    if (m_now.unread.erase(key) != 0) m_dirty = true;
    m_mistypeLogged.erase(key);
    auto [it, inserted] = m_now.values.try_emplace(key, value);
    if (!inserted) {
        if (const auto* s = std::get_if<std::string>(&it->second); s && *s == value) return;
        it->second = value;
    }
    m_dirty = true;
}

void PrefStore::setInt(const std::string& key, int32_t value) {
    if (m_now.unread.erase(key) != 0) m_dirty = true;
    m_mistypeLogged.erase(key);
    auto [it, inserted] = m_now.values.try_emplace(key, value);
    if (!inserted) {
        if (const auto* i = std::get_if<int32_t>(&it->second); i && *i == value) return;
        it->second = value;
    }
    m_dirty = true;
}

void PrefStore::deleteKey(const std::string& key) {
    m_mistypeLogged.erase(key);
    if (m_now.values.erase(key) + m_now.unread.erase(key) != 0) m_dirty = true;
}

void PrefStore::deleteAll() {
    m_now = {};
    m_mistypeLogged.clear();
    // Even when nothing is held in memory the file may still hold entries;
    // after a reset it must be empty too.
    m_dirty = true;
}

void PrefStore::beginScratch() {
    if (m_scratch) return;
    m_scratch = true;
    m_scratchSaved = m_now;
    m_scratchDirty = m_dirty;
}

void PrefStore::endScratch() {
    if (!m_scratch) return;
    m_scratch = false;
    m_now = std::move(m_scratchSaved);
    m_scratchSaved = {};
    m_dirty = m_scratchDirty;
}

std::string PrefStore::fileText() const {
    // Put together by hand rather than as one json value: an unread entry goes
    // out as the text it came in, never parsed into a tree and printed again
    // (that would change its numbers' spelling and its members' order, and
    // recurse as deep as it nests). The layout is json's dump(2): keys sorted,
    // two spaces a level, so the same values give the same bytes.
    std::string values;
    auto add = [&values](const std::string& key, const std::string& body) {
        values += values.empty() ? "{\n" : ",\n";
        values += "    " + jsonText(key) + ": " + body;
    };
    auto v = m_now.values.begin();
    auto u = m_now.unread.begin();
    while (v != m_now.values.end() || u != m_now.unread.end()) {
        if (u == m_now.unread.end() || (v != m_now.values.end() && v->first < u->first)) {
            if (const auto* i = std::get_if<int32_t>(&v->second))
                add(v->first, "{\n      \"int\": " + std::to_string(*i) + "\n    }");
            else
                add(v->first, "{\n      \"string\": " + jsonText(std::get<std::string>(v->second)) + "\n    }");
            ++v;
        } else {
            add(u->first, u->second);
            ++u;
        }
    }
    values = values.empty() ? "{}" : values + "\n  }";

    std::map<std::string, const std::string*> top;
    for (const auto& [key, text] : m_now.unreadTop) top[key] = &text;
    const std::string version = std::to_string(kFormatVersion);
    top["values"] = &values;
    top["version"] = &version;
    std::string text = "{";
    for (const auto& [key, body] : top) {
        text += text.size() == 1 ? "\n" : ",\n";
        text += "  " + jsonText(key) + ": " + *body;
    }
    return text + "\n}\n";
}

bool PrefStore::save() {
    if (!m_dirty) return true;
    if (m_scratch) return true; // kept in memory only, and dropped at the end
    if (m_file.empty()) {
        reportSaveError("the store was never opened");
        return false;
    }
    if (m_blocked) {
        reportSaveError("the unreadable store there could not be moved aside, so it is not overwritten");
        return false;
    }

    const std::string text = fileText();

    // A folder deleted while the game runs is made again.
    std::error_code ec;
    fs::create_directories(m_dir, ec);

    std::string reason;
    if (!writeFile(text, reason)) {
        reportSaveError(reason);
        return false;
    }
    if (!m_lastError.empty()) Log::info("prefs: saved " + quoted(m_file) + " again");
    m_lastError.clear();
    m_dirty = false;
    if (m_afterWrite) m_afterWrite();
    return true;
}

void PrefStore::reportSaveError(const std::string& reason) {
    // The engine retries every frame with a change; one line per distinct failure.
    if (reason == m_lastError) return;
    m_lastError = reason;
    Log::error("prefs: cannot save " + quoted(m_file) + ": " + reason + "; the values are kept in memory");
}

bool PrefStore::writeFile(const std::string& text, std::string& reason) const {
    return writeFileSafely(m_file, text, reason);
}

} // namespace engine
