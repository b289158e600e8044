#pragma once
// --dump-plans FILE: every plan an enemy tank asks for, as it asks for it
// (the live field, its anchor and the target), so the planner's benchmark
// and its exactness test can run on the game's own requests. The format is
// in docs/dump-format.md ("The plan dump"); bench/PlanFixture.h reads it.
// Process-wide, as the run's dump is: one file for the whole run.
#include <string>

#include "game/names/Grid.h"

namespace game::plandump {

// Starts the file (truncated). False, with a log line naming it, when it
// cannot be written; the run goes on without it.
bool open(const std::string& path);
bool isOpen();
// Flushes and closes; later requests are not written.
void close();
// Writes one request when the file is open; a no-op otherwise. `world` and
// `level` say which level's field it is (a line of their own when they
// change).
void record(const Grid& live, int startX, int startY, int targetX, int targetY, const std::string& world, int level);

} // namespace game::plandump
