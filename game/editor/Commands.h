#pragma once
// The game's own commands on the runner's flags: a run that checks a level
// file and exits instead of playing (engine::GameHooks::command).
#include <optional>

#include "engine/app/RunnerArgs.h"

namespace game::editor {

// --validate-level PATH: each problem of the file (a file that cannot be read
// as a level is one problem) on its own line of standard output, in the
// --lang language (English by default); exit status 0 when the level is
// sound, 2 otherwise. Nothing for a run without the flag.
std::optional<int> runCommand(const engine::RunOptions& options);

} // namespace game::editor
