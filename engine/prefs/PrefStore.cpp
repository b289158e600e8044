#include "engine/prefs/PrefStore.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#define STEEL_PREFS_POSIX 1
#include <fcntl.h>
#include <unistd.h>
#endif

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

} // namespace

PrefStore& PrefStore::instance() {
    static PrefStore store;
    return store;
}

bool PrefStore::open(const fs::path& dir) {
    m_values.clear();
    m_dirty = false;
    m_scratch = false;
    m_scratchSaved.clear();
    m_blocked = false;
    m_lastError.clear();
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

    json root;
    try {
        root = json::parse(bytes.str());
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
    if (version->get<int64_t>() != kFormatVersion) {
        // Perhaps written by a newer game: keep it whole rather than guess.
        setAside("unknown format version " + version->dump());
        return;
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        setAside("\"values\" is missing or not an object");
        return;
    }

    for (const auto& [key, entry] : values->items()) {
        std::string why;
        if (auto v = parseEntry(entry, why))
            m_values.emplace(key, std::move(*v));
        else
            Log::error("prefs: skipped entry \"" + key + "\" in " + quoted(m_file) + ": " + why);
    }
}

void PrefStore::setAside(const std::string& why) {
    // Check-then-rename: two game processes sharing one folder are not a case
    // we support, and this keeps every earlier broken file intact.
    for (int n = 1; n <= kMaxBrokenIndex; ++n) {
        fs::path target = m_file;
        target += ".broken-" + std::to_string(n);
        if (!pathFree(target)) continue;
        std::error_code ec;
        fs::rename(m_file, target, ec);
        if (!ec) {
            Log::error("prefs: cannot read " + quoted(m_file) + " (" + why + "); moved it to " +
                       quoted(target) + " and started with defaults");
            return;
        }
        Log::error("prefs: cannot read " + quoted(m_file) + " (" + why + ") and cannot move it to " +
                   quoted(target) + " (" + ec.message() +
                   "); started with defaults, changes are kept in memory only");
        m_blocked = true;
        return;
    }
    Log::error("prefs: cannot read " + quoted(m_file) + " (" + why +
               ") and found no free name to move it to; changes are kept in memory only");
    m_blocked = true;
}

std::string PrefStore::getString(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return {};
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string();
}

int32_t PrefStore::getInt(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return 0;
    const auto* i = std::get_if<int32_t>(&it->second);
    return i ? *i : 0;
}

bool PrefStore::hasKey(const std::string& key) const { return m_values.count(key) != 0; }

void PrefStore::setString(const std::string& key, const std::string& value) {
    auto [it, inserted] = m_values.try_emplace(key, value);
    if (!inserted) {
        if (const auto* s = std::get_if<std::string>(&it->second); s && *s == value) return;
        it->second = value;
    }
    m_dirty = true;
}

void PrefStore::setInt(const std::string& key, int32_t value) {
    auto [it, inserted] = m_values.try_emplace(key, value);
    if (!inserted) {
        if (const auto* i = std::get_if<int32_t>(&it->second); i && *i == value) return;
        it->second = value;
    }
    m_dirty = true;
}

void PrefStore::deleteKey(const std::string& key) {
    if (m_values.erase(key) != 0) m_dirty = true;
}

void PrefStore::deleteAll() {
    m_values.clear();
    // Even when nothing is held in memory the file may still carry skipped
    // entries; after a reset it must be empty too.
    m_dirty = true;
}

void PrefStore::beginScratch() {
    if (m_scratch) return;
    m_scratch = true;
    m_scratchSaved = m_values;
    m_scratchDirty = m_dirty;
}

void PrefStore::endScratch() {
    if (!m_scratch) return;
    m_scratch = false;
    m_values = std::move(m_scratchSaved);
    m_scratchSaved.clear();
    m_dirty = m_scratchDirty;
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

    json values = json::object();
    for (const auto& [key, v] : m_values) {
        if (const auto* i = std::get_if<int32_t>(&v))
            values[key] = json{{"int", *i}};
        else
            values[key] = json{{"string", std::get<std::string>(v)}};
    }
    const json root = {{"version", kFormatVersion}, {"values", std::move(values)}};
    // Object keys come out sorted, so the same values give the same bytes.
    // Text that is not UTF-8 is written with U+FFFD rather than throwing.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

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
    const fs::path temp = m_dir / kTempName;
    std::error_code ignored;
#if defined(STEEL_PREFS_POSIX)
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + quoted(temp) + ": " + errnoText(errno);
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = "cannot write " + quoted(temp) + ": " + errnoText(n < 0 ? errno : EIO);
            ::close(fd);
            fs::remove(temp, ignored);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Data on the disk before the rename makes it visible.
    if (::fsync(fd) != 0) {
        reason = "cannot flush " + quoted(temp) + ": " + errnoText(errno);
        ::close(fd);
        fs::remove(temp, ignored);
        return false;
    }
    if (::close(fd) != 0) {
        reason = "cannot close " + quoted(temp) + ": " + errnoText(errno);
        fs::remove(temp, ignored);
        return false;
    }
    if (::rename(temp.c_str(), m_file.c_str()) != 0) {
        reason = "cannot rename " + quoted(temp) + " over it: " + errnoText(errno);
        fs::remove(temp, ignored);
        return false;
    }
    // The rename itself lives in the folder. Some file systems refuse to fsync
    // a folder; the new file is in place either way, so that is not a failure.
    const int dirFd = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
#else
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "cannot create " + quoted(temp) + ": " + errnoText(errno);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            reason = "cannot write " + quoted(temp) + ": " + errnoText(errno);
            out.close();
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, m_file, ec); // replaces the old file where the platform allows
    if (ec) {
        reason = "cannot rename " + quoted(temp) + " over it: " + ec.message();
        fs::remove(temp, ignored);
        return false;
    }
    return true;
#endif
}

} // namespace engine
