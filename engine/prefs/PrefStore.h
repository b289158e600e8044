#pragma once
// The player's saved settings and records: strings and 32-bit integers by key.
//
// One file, prefs.json, in the per-user data folder (or --prefs-dir). Saving
// writes a temporary file beside it, fsyncs it and renames it over the old one,
// so a crash or power loss leaves the old store or the new one, never half of
// each. A store that cannot be read is moved aside (prefs.json.broken-N) rather
// than overwritten, and the game goes on with defaults.
//
// Main thread only: the engine calls save() at the end of every frame in which
// something changed. The store never throws and never saves on its own in the
// destructor (the process-wide instance outlives the log at exit).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The store the game reads settings from, anywhere.
    static PrefStore& instance();

    // Uses `dir` (created if needed) and loads dir/prefs.json if there is one;
    // whatever was held before is dropped. Returns false only when the folder
    // cannot be used at all: then the store runs in memory and save() fails.
    bool open(const std::filesystem::path& dir);

    // "" when the key is missing or holds an integer.
    std::string getString(const std::string& key) const;
    // 0 when the key is missing or holds a string.
    int32_t getInt(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // A key holds one value: setting a string on an integer key replaces it.
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int32_t value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the file now if anything changed since the last good write. On
    // failure: one error line naming the file and the reason, values stay in
    // memory, the store stays dirty (the next save retries), returns false.
    bool save();
    // A scratch session (the game's demonstration): from begin to end every
    // change stays in memory and nothing reaches the file; the end puts back
    // the values, and the unsaved state, as they were at the begin.
    void beginScratch();
    void endScratch();
    bool inScratch() const { return m_scratch; }
    bool dirty() const { return m_dirty; }
    // Called after every good write: a host whose files live in memory until
    // copied out (a browser page and its IndexedDB) persists them here.
    void setAfterWrite(std::function<void()> hook) { m_afterWrite = std::move(hook); }
    // dir/prefs.json; empty before open().
    const std::filesystem::path& file() const { return m_file; }

    static constexpr int kFormatVersion = 1;

private:
    using Value = std::variant<int32_t, std::string>;

    void load();
    // Moves an unreadable prefs.json to the first free prefs.json.broken-N.
    void setAside(const std::string& why);
    bool writeFile(const std::string& text, std::string& reason) const;
    void reportSaveError(const std::string& reason);

    std::map<std::string, Value> m_values; // sorted: the file comes out sorted
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
    bool m_dirty = false;
    bool m_scratch = false;
    std::map<std::string, Value> m_scratchSaved;
    bool m_scratchDirty = false;
    // An unreadable store that could not be moved aside: we never write over it.
    bool m_blocked = false;
    // Last save failure, so a folder that stays broken does not log every frame.
    std::string m_lastError;
    std::function<void()> m_afterWrite;
};

} // namespace engine
