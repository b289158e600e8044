#pragma once
// The player's saved settings and records: strings and 32-bit integers by key.
// Entries of another shape (what a newer game may write) are kept as their
// JSON text stood and written back untouched, until the game sets or deletes
// that key.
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
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

// What a key holds. Unread: an entry in the file that this version cannot
// read (a float, a list, an unknown type); it reads as "" or 0.
enum class PrefKind { Missing, Int, String, Unread };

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

    // "" when the key is missing, unread or holds an integer; 0 when it is
    // missing, unread or holds a string. Reading a key of the other type logs
    // once per key: the value stays as it is until the game sets it.
    std::string getString(const std::string& key) const;
    int32_t getInt(const std::string& key) const;
    // True when the key holds a string or an integer (not an unread entry).
    bool hasKey(const std::string& key) const;
    PrefKind kind(const std::string& key) const;
    // The entries this version cannot read, by key: each one's JSON text as
    // it stood in the file.
    const std::map<std::string, std::string>& unreadEntries() const { return m_now.unread; }
    // The file open() found was written in a newer format: it was moved
    // aside (or, if that failed, left alone), and the store began empty.
    bool foundNewerStore() const { return m_foundNewer; }

    // A key holds one value: setting a string on an integer key, or on an
    // unread entry, replaces it.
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
    // The same hook, for other files the game writes into the store's folder
    // (the player's levels): empty where files need no persisting.
    const std::function<void()>& afterWrite() const { return m_afterWrite; }
    // dir/prefs.json; empty before open().
    const std::filesystem::path& file() const { return m_file; }

    static constexpr int kFormatVersion = 1;
    // Unread entries are written back with every save. Past this many bytes
    // of them, the file is copied aside whole (prefs.json.broken-N) and they
    // are dropped, so a huge one does not slow every save from then on.
    static constexpr std::size_t kMaxUnreadBytes = 256 * 1024;

private:
    using Value = std::variant<int32_t, std::string>;

    // Everything the file will hold. A key is in `values` or in `unread`,
    // never both; `unreadTop` keeps members of the top level other than
    // "values" and "version", as text too.
    struct Contents {
        std::map<std::string, Value> values; // sorted: the file comes out sorted
        std::map<std::string, std::string> unread;
        std::map<std::string, std::string> unreadTop;
    };

    void load();
    // Moves an unreadable prefs.json to the first free prefs.json.broken-N.
    void setAside(const std::string& why);
    // Copies prefs.json to the first free prefs.json.broken-N; false if it cannot.
    bool copyAside(const std::string& why);
    std::filesystem::path freeBrokenName() const; // empty when none is free
    std::string fileText() const;
    void noteMistype(const std::string& key, const char* holds, const char* asked) const;
    bool writeFile(const std::string& text, std::string& reason) const;
    void reportSaveError(const std::string& reason);

    Contents m_now;
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
    bool m_dirty = false;
    bool m_scratch = false;
    Contents m_scratchSaved;
    bool m_scratchDirty = false;
    // An unreadable store that could not be moved aside: we never write over it.
    bool m_blocked = false;
    // Last save failure, so a folder that stays broken does not log every frame.
    std::string m_lastError;
    bool m_foundNewer = false;
    // Keys read as the other type and logged, so a per-frame read logs once.
    mutable std::set<std::string> m_mistypeLogged;
    std::function<void()> m_afterWrite;
};

} // namespace engine
