/*
 * Keeps the player's levels as files in one folder, together with a list of them in memory.
 * refresh builds the list by reading the folder; the calls that change a level write or delete its
 * file first and touch the list only when that worked. New levels and copies pass through save,
 * while rename and markWon write the file themselves so that they can set the won flag. The list
 * stays sorted by file name, and note relies on that order.
 */
#include "game/editor/Workshop.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace game::editor {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrefix = "level-";
constexpr const char* kSuffix = ".png";
} // namespace

Workshop::Workshop(fs::path folder) : folder_(std::move(folder)) {}

Workshop Workshop::forPlayer() {
    const fs::path prefs = engine::PrefStore::instance().file();
    // Before the store is opened (a test, a tool) the levels sit in the working folder's "levels".
    return Workshop(prefs.empty() ? fs::path("levels") : prefs.parent_path() / "levels");
}

// Only a single name may be joined to the folder. An embedded zero byte is refused because the
// system's file calls would end the path there.
bool Workshop::validFileName(const std::string& file) const {
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
        file.find('\\') != std::string::npos || file.find('\0') != std::string::npos) {
        engine::Log::error("workshop: \"" + file + "\" is no file of the levels folder");
        return false;
    }
    return true;
}

fs::path Workshop::path(const std::string& file) const { return folder_ / file; }

const std::vector<WorkshopEntry>& Workshop::refresh() {
    entries_.clear();
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return entries_; // nothing saved yet
    std::vector<std::string> files;
    // The error code keeps the iteration from throwing. If listing breaks off halfway, the files
    // found so far are still shown.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != kSuffix) continue;
        files.push_back(p.filename().string());
    }
    if (ec) engine::Log::error("workshop: cannot list " + folder_.string() + ": " + ec.message());
    // A directory is listed in no set order, and note searches the list by halves, so it must be
    // sorted.
    std::sort(files.begin(), files.end());
    entries_.reserve(files.size());
    for (const std::string& f : files) {
        WorkshopEntry e;
        e.file = f;
        const LevelRead r = readLevelFile(path(f));
        if (!r.ok()) {
            // A damaged file has no level name to show, so it is listed under its file name.
            e.damage = r.error;
            e.reason = r.detail;
            e.name = f;
        } else {
            e.name = r.level->name();
            e.won = r.won;
            e.draft = !checkLevel(r.level->grid()).empty();
        }
        entries_.push_back(std::move(e));
    }
    return entries_;
}

// Replaces the file's entry or inserts one at its sorted place. The entry is built afresh, so an
// earlier damage mark does not survive a good write.
void Workshop::note(const std::string& file, const EditorLevel& level, bool won) {
    WorkshopEntry e;
    e.file = file;
    e.name = level.name();
    e.won = won;
    e.draft = !checkLevel(level.grid()).empty();
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), file,
                                     [](const WorkshopEntry& x, const std::string& f) { return x.file < f; });
    if (at != entries_.end() && at->file == file) *at = std::move(e);
    else entries_.insert(at, std::move(e));
}

// The pointer leads into the list: a refresh, a save of a new file or a removal can make it
// invalid.
const WorkshopEntry* Workshop::find(const std::string& file) const {
    for (const WorkshopEntry& e : entries_)
        if (e.file == file) return &e;
    return nullptr;
}

LevelRead Workshop::load(const std::string& file) const {
    if (!validFileName(file)) {
        LevelRead r;
        r.error = FileError::Missing;
        r.detail = "no such file in the levels folder";
        return r;
    }
    return readLevelFile(path(file));
}

// Takes the lowest free number: with 0001 and 0003 present it gives 0002. The four digits make the
// order by name the order by number up to kMaxLevels.
std::optional<std::string> Workshop::newFileName() const {
    std::error_code ec;
    for (int n = 1; n <= kMaxLevels; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%04d%s", kPrefix, n, kSuffix);
        // symlink_status does not follow links, so a link to nothing still counts as a taken name,
        // and so does a name whose state cannot be read.
        if (fs::symlink_status(folder_ / name, ec).type() == fs::file_type::not_found) return std::string(name);
    }
    return std::nullopt;
}

LevelWrite Workshop::save(const std::string& file, const EditorLevel& level) {
    LevelWrite out;
    if (!validFileName(file)) {
        out.error = FileError::SaveFailed;
        out.detail = "no file of the levels folder";
        return out;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // create_directories also returns false when the folder is already there, so the error code is
    // what tells a failure.
    if (ec) {
        out.error = FileError::SaveFailed;
        out.detail = "cannot make " + folder_.string() + ": " + ec.message();
        engine::Log::error("workshop: " + out.detail);
        return out;
    }
    // The won flag belongs to the field and enemies that were won.
    bool won = false;
    // The old file has to be read before it is overwritten. The level's name is not compared, so a
    // new name alone keeps the flag; an unreadable old file loses it.
    if (fs::exists(path(file), ec)) {
        const LevelRead before = readLevelFile(path(file));
        won = before.ok() && before.won && before.level->grid() == level.grid() &&
              before.level->roster().grades == level.roster().grades;
    }
    out = writeLevelFile(path(file), level, won);
    if (out.ok()) note(file, level, won);
    return out;
}

LevelWrite Workshop::saveNew(const EditorLevel& level, std::string& file) {
    const auto name = newFileName();
    if (!name) {
        LevelWrite out;
        out.error = FileError::SaveFailed;
        out.detail = "the levels folder is full (" + std::to_string(kMaxLevels) + " levels)";
        engine::Log::error("workshop: " + out.detail);
        return out;
    }
    // Set before the write, so the caller must look at the result before it relies on the name.
    file = *name;
    return save(file, level);
}

LevelWrite Workshop::copy(const std::string& file, std::string& newFile) {
    const LevelRead r = load(file);
    if (!r.ok()) {
        LevelWrite out;
        out.error = r.error;
        out.detail = r.detail;
        return out;
    }
    EditorLevel level = *r.level;
    // "<name> 2", or one up from a copy's number.
    std::string base = level.name();
    int n = 2;
    const auto space = base.find_last_of(' ');
    // Accepts a space followed by one to four digits, which also keeps stoi within range. "Maze"
    // becomes "Maze 2", "Maze 2" becomes "Maze 3", and "Maze 12345" becomes "Maze 12345 2".
    if (space != std::string::npos && space + 1 < base.size() &&
        std::all_of(base.begin() + static_cast<long>(space) + 1, base.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
        base.size() - space <= 5) {
        n = std::stoi(base.substr(space + 1)) + 1;
        base = base.substr(0, space);
    }
    // The copy of a level without a name is called just "2".
    level.setName(base.empty() ? std::to_string(n) : base + " " + std::to_string(n));
    return saveNew(level, newFile);
}

// Writes the file directly and hands on the won flag it has read; the file name, and with it the
// place in the list, stays.
LevelWrite Workshop::rename(const std::string& file, const std::string& name) {
    LevelRead r = load(file);
    if (!r.ok()) {
        LevelWrite out;
        out.error = r.error;
        out.detail = r.detail;
        return out;
    }
    r.level->setName(name);
    LevelWrite out = writeLevelFile(path(file), *r.level, r.won);
    if (out.ok()) note(file, *r.level, r.won);
    return out;
}

bool Workshop::remove(const std::string& file) {
    if (!validFileName(file)) return false;
    std::error_code ec;
    // remove returns false without an error code when there was no such file, hence the two
    // messages below.
    if (!fs::remove(path(file), ec)) {
        engine::Log::error("workshop: cannot delete " + path(file).string() + ": " +
                           (ec ? ec.message() : std::string("no such file")));
        return false;
    }
    // The store's hook may be unset, and it runs only after the file is gone.
    if (const auto& persist = engine::PrefStore::instance().afterWrite()) persist();
    std::erase_if(entries_, [&file](const WorkshopEntry& e) { return e.file == file; });
    return true;
}

LevelWrite Workshop::markWon(const std::string& file) {
    LevelRead r = load(file);
    if (!r.ok()) {
        LevelWrite out;
        out.error = r.error;
        out.detail = r.detail;
        engine::Log::error("workshop: the won level " + file + " cannot be marked: " + r.detail);
        return out;
    }
    // A level already marked is left as it is, so winning it again does not rewrite the file.
    if (r.won) return {};
    LevelWrite out = writeLevelFile(path(file), *r.level, true);
    if (out.ok()) note(file, *r.level, true);
    return out;
}

} // namespace game::editor
