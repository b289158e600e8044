#pragma once
namespace game {
// Registers the dump sections of the game: match, map.
void registerGameDumpSections();
}
