#pragma once
// The runner's dump sections, one per part of the game. They read every floor
// under the scenes and change nothing; registerContent registers them.
namespace game {
void registerGameDumpSections();  // match, map
void registerPlayerDumpSection();
void registerEnemyDumpSections();
void registerFrontendDumpSection();
void registerInGameMenuDumpSection();
void registerAdDumpSection();
void registerEditorDumpSection(); // only while the editor is up
} // namespace game
