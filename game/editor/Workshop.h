#pragma once
// The player's own levels: one file each (LevelFile.h) in a folder of the
// per-user data folder, "levels/" beside the settings (on the browser page
// that folder lives in its IndexedDB, as the settings do). The Workshop page
// lists them, and plays, edits, copies, renames and deletes them here.
//
// The folder may hold anything: a damaged file, a picture from elsewhere, a
// stray text file. Each is listed on its own (a damaged one with its reason)
// and never stops the others from loading; nothing here deletes or rewrites a
// file the player did not ask to change.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"

namespace game::editor {

struct WorkshopEntry {
    // The file's name in the folder ("level-0007.png"): the entry's key for
    // every call below. The level's own name is `name`.
    std::string file;
    std::string name;
    bool won = false;
    // The file cannot be read as a level: error and reason say why (the
    // screen shows fileErrorTextKey(damage)); the entry can still be deleted.
    FileError damage = FileError::None;
    std::string reason;
    // A readable level that breaks a layout rule: a draft, which can be
    // edited and saved but not played or shared.
    bool draft = false;
    bool damaged() const { return damage != FileError::None; }
};

class Workshop {
public:
    // Far more than anyone draws, and the listing stays quick; past it a
    // new level is refused with SaveFailed and a log line.
    static constexpr int kMaxLevels = 9999;

    // `folder` is created on the first save if it is not there.
    explicit Workshop(std::filesystem::path folder);
    // PrefStore::instance()'s folder + "levels": where the game keeps them.
    static Workshop forPlayer();
    const std::filesystem::path& folder() const { return folder_; }

    // Reads the folder again: every *.png in it (other files are not
    // levels and are left out), sorted by file name, so the oldest first.
    const std::vector<WorkshopEntry>& refresh();
    const std::vector<WorkshopEntry>& entries() const { return entries_; }
    const WorkshopEntry* find(const std::string& file) const;

    LevelRead load(const std::string& file) const;
    // Saves into an existing entry's file (or a new file of that name). The
    // won flag stays when the field and the roster are what was won, and
    // goes with any change to them. The list follows each change here
    // without reading the folder again.
    LevelWrite save(const std::string& file, const EditorLevel& level);
    // A new file for the level; `file` gets its name.
    LevelWrite saveNew(const EditorLevel& level, std::string& file);
    // A copy of the entry as a new level, named "<name> 2" etc; not won.
    LevelWrite copy(const std::string& file, std::string& newFile);
    // A new name inside the file (the file keeps its own).
    LevelWrite rename(const std::string& file, const std::string& name);
    // The file is gone; false with a log line when it could not be removed.
    bool remove(const std::string& file);
    // A custom level was won: the flag is set in its file.
    LevelWrite markWon(const std::string& file);

    // The next free "level-NNNN.png".
    std::optional<std::string> newFileName() const;

private:
    std::filesystem::path path(const std::string& file) const;
    // The list kept in step with one file just written, without reading the folder again.
    void note(const std::string& file, const EditorLevel& level, bool won);
    // A name from the list, never a path: "../x" or "a/b" are refused.
    bool validFileName(const std::string& file) const;
    std::filesystem::path folder_;
    std::vector<WorkshopEntry> entries_;
};

} // namespace game::editor
