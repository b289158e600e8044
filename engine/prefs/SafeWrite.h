#pragma once
// Writing a file so that a crash, a power loss or a full disk at any moment
// leaves the old file or the new one whole, never half of either: the bytes go
// to FILE.tmp beside it, are flushed to the disk, and the temporary is renamed
// over FILE (then the folder is flushed too, where the file system allows).
// The settings store saves this way, and so do the player's own levels.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False on any failure, with `reason` naming the step and the file, and the
// temporary removed; the file is then as it was. `error`, when given, gets the
// failure's errno (ENOSPC for a full disk), 0 when there was none.
bool writeFileSafely(const std::filesystem::path& file, std::string_view bytes, std::string& reason,
                     int* error = nullptr);

} // namespace engine
