#pragma once
// A level as a file: one PNG, 26 x 26 pixels in the level pictures' colour key
// (so any image viewer shows the field and the game's own pictures read the
// same way), with the roster, the name and the won flag in an iTXt chunk of the
// PNG (keyword "steel-bastion-level") before the picture data. One file is one
// level; the format is in docs/editor.md.
//
// Reading is for files from anywhere: every refusal is an error value the
// screen shows (its string-table key) and a log line naming the file and the
// reason. Writing goes through engine::writeFileSafely, so a save cut short at
// any moment leaves the old file or the new one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/EditorLevel.h"

namespace game::editor {

enum class FileError : uint8_t {
    None,
    Missing,        // no such file
    Unreadable,     // there, but cannot be read (a folder, a device, no permission)
    TooLarge,       // past kMaxLevelFileBytes: no level is anywhere near
    NotPicture,     // not a PNG, or one cut short or damaged
    WrongSize,      // a picture, but not 26 x 26
    UnknownColours, // a colour outside the key
    BadRoster,      // the level's chunk is there but its roster is damaged
    SaveFailed,     // a save did not happen (the file before it is kept)
    DiskFull,       // a save did not happen for want of space (the file before it is kept)
};
// "missing", "wrong-size", ...: logs and tests.
const char* fileErrorCode(FileError e);
// The string-table key of the text the screen shows for it.
const char* fileErrorTextKey(FileError e);

// A level file is about 1 KB; a hundred times that is no level.
constexpr size_t kMaxLevelFileBytes = 128 * 1024;

struct LevelRead {
    FileError error = FileError::None;
    // The reason in words for the log (not shown): which colour, what size.
    std::string detail;
    // The level when error is None.
    std::optional<EditorLevel> level;
    bool won = false;
    // The file carries no roster (a picture drawn elsewhere, or a shipped
    // level's picture): `level` has the fallback roster, the first line.
    bool rosterMissing = false;
    bool ok() const { return error == FileError::None; }
};

// From bytes in memory (a file dropped on the window, an upload). `name`
// names the file in the log line of a refusal.
LevelRead decodeLevelFile(const uint8_t* data, size_t size, const std::string& name);
LevelRead readLevelFile(const std::filesystem::path& path);

// The file's bytes: the same level always gives the same bytes.
std::vector<uint8_t> encodeLevelFile(const EditorLevel& level, bool won = false);

struct LevelWrite {
    FileError error = FileError::None;
    std::string detail;
    bool ok() const { return error == FileError::None; }
};
// Written safely; on failure a log line and SaveFailed or DiskFull, the file
// as it was. After a good write the settings store's persist hook runs, so a
// browser page copies the folder to its IndexedDB as it does the settings.
LevelWrite writeLevelFile(const std::filesystem::path& path, const EditorLevel& level, bool won = false);

} // namespace game::editor
