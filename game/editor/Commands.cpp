#include "game/editor/Commands.h"

#include <cstdio>

#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/localisation/Localisation.h"

namespace game::editor {

std::optional<int> runCommand(const engine::RunOptions& o) {
    if (o.validateLevel.empty()) return std::nullopt;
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
