#pragma once
// Playing a level the player made, with the game's normal rules (start
// screen, twenty enemies, bonuses, the offer of one more life, the tally) in a
// match of its own: the custom world (WorldNo::custom()), which no shipped
// world's progress, grid or share of passed levels ever reads or writes.
#include <filesystem>
#include <functional>

#include "game/editor/EditorLevel.h"

namespace game::editor {

// Sets the level's field and roster for the game scene and opens it in the
// match as a new game (the caller then loads the game scene; the runner's
// --level-file opens on it). `file` is where the level was read from: a
// file of the player's Workshop folder is marked won when the level is won.
// False, with a log line and nothing changed, for a level that breaks a rule.
bool playCustomLevel(const EditorLevel& level, const std::filesystem::path& file = {});

// What comes after a custom level: after its tally when it was won, or
// after the tally of its lost game (won false). The editor's screen sets it
// to go back to the editor; with none set the main menu comes.
using AfterCustomLevel = std::function<void(bool won)>;
void setAfterCustomLevel(AfterCustomLevel after);
bool hasAfterCustomLevel();

// The level's end calls this once (game/screens/LevelEnd.cpp): a won level
// is marked won in the Workshop, then the hook runs. False when no hook is
// set: the level's end goes on its usual way to the main menu.
bool customLevelEnded(bool won);

} // namespace game::editor
