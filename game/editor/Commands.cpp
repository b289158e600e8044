/*
 * Handles the runs that check a level file before the game starts. An exit status ends the run,
 * and an empty optional lets it go on. Both flags read the file first and check the rules only on
 * a level that was read.
 */
#include "game/editor/Commands.h"

#include <cstdio>

#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/localisation/Localisation.h"

namespace game::editor {

std::optional<int> runCommand(const engine::RunOptions& o) {
    // With both flags given, validation wins and the level to play is not looked at here.
    if (!o.levelFile.empty() && o.validateLevel.empty()) {
        // A level to play that cannot be played ends the run before it
        // starts, with its problems, as --validate-level prints them.
        const LevelRead read = readLevelFile(o.levelFile);
        if (!read.ok()) {
            std::fprintf(stderr, "--level-file: %s: %s\n", o.levelFile.c_str(), fileErrorCode(read.error));
            return 2;
        }
        const auto problems = checkLevel(read.level->grid());
        for (const LevelProblem& p : problems)
            std::fprintf(stderr, "--level-file: %s: %s\n", o.levelFile.c_str(), problemLine(p).c_str());
        if (!problems.empty()) return 2;
        return std::nullopt;
    }
    if (o.validateLevel.empty()) return std::nullopt;
    // Set before any message is built, because GetString() below looks its text up in the current
    // language.
    Localisation::CurrentLanguage = Localisation::languageForDevice(o.lang.empty() ? "English" : o.lang);
    const LevelRead read = readLevelFile(o.validateLevel);
    if (!read.ok()) {
        std::printf("%s: %s\n", fileErrorCode(read.error), Localisation::GetString(fileErrorTextKey(read.error)).c_str());
        return 2;
    }
    const auto problems = checkLevel(read.level->grid());
    for (const LevelProblem& p : problems) std::printf("%s\n", problemLine(p).c_str());
    std::fflush(stdout);
    return problems.empty() ? 0 : 2;
}

} // namespace game::editor
