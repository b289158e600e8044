#pragma once
// The contact sheets of docs/menus/: one screen of the game scene in four
// languages (rows English, German, Russian, Chinese) and four screen shapes
// (columns 4:3, 16:10, 16:9, 21:9), each frame drawn at its size with the
// game's own scenes and software renderer, with the simulated ad network's
// banner, and shrunk to a third. Used by tools/menushots and by the test
// that keeps the committed sheets fresh.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace menushots {

// The sheets, by the name of their file in docs/menus/ (without ".png").
std::vector<std::string> sheetNames();

// Assets from `assetsDir`, fonts, pictures and a quiet log, as the sheets
// need them. False (with `error`) when SDL cannot start.
bool setUp(const std::string& assetsDir, std::string& error);

// Draws sheet `name` (one of sheetNames()); with `fullDir`, each frame at its
// own size too, as fullDir/<name>_<language>_<shape>.png. The match state,
// the preference store (opened in a scratch folder under `scratch`) and the
// string tables are left as a fresh process has them, but for the store's
// folder. False for a name that is not a sheet.
bool drawSheet(const std::string& name, const std::filesystem::path& scratch, engine::Image& out,
               const std::filesystem::path& fullDir = {});

// The command that draws every committed picture of docs/ again.
inline constexpr const char* kRedrawCommand = "tools/shots/all.sh";

} // namespace menushots
