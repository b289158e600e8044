#pragma once
// The game's own commands on the runner's flags: a run that checks a level
// file and exits instead of playing (engine::GameHooks::command).
#include <optional>

#include "engine/app/RunnerArgs.h"

namespace game::editor {

// --validate-level PATH: each problem of the file (a file that cannot be read
// as a level is one problem) on its own line of standard output, in the
// --lang language (English by default); exit status 0 when the level is
// sound, 2 otherwise. --level-file PATH that cannot be played (not a level,
// or one that breaks a rule): its problems on standard error and status 2.
// Nothing for any other run, which then starts as usual.
std::optional<int> runCommand(const engine::RunOptions& options);

} // namespace game::editor
