/*
 * Starts a custom level and handles its end. playCustomLevel() checks the rules, hands the field
 * and roster to the map code and remembers the file; customLevelEnded() later uses that file to
 * mark a win and then runs the stored callback.
 */
#include "game/editor/CustomPlay.h"

#include <system_error>

#include "engine/core/Log.h"
#include "game/editor/LevelRules.h"
#include "game/editor/Workshop.h"
#include "game/map/CustomField.h"
#include "game/match/GameLevelProgress.h"

namespace game::editor {

namespace {
// Process-wide, as the match is: the custom game runs across scene loads.
struct Played {
    std::filesystem::path file;
    AfterCustomLevel after;
};
Played& played() {
    static Played p;
    return p;
}
} // namespace

bool playCustomLevel(const EditorLevel& level, const std::filesystem::path& file) {
    const auto problems = checkLevel(level.grid());
    if (!problems.empty()) {
        engine::Log::error("custom level \"" + level.name() + "\" is not played: " + problemLine(problems.front()));
        return false;
    }
    CustomField f;
    f.cells = level.grid();
    f.grades = level.roster().grades;
    setCustomField(std::move(f));
    // Stored even when empty, so a win is not credited to the file of an earlier level.
    played().file = file;
    GameLevelProgress::match().customLevelOpened();
    engine::Log::info("custom level \"" + level.name() + "\" is played" +
                      (file.empty() ? std::string() : " from " + file.string()));
    return true;
}

void setAfterCustomLevel(AfterCustomLevel after) { played().after = std::move(after); }
bool hasAfterCustomLevel() { return static_cast<bool>(played().after); }

bool customLevelEnded(bool won) {
    const std::filesystem::path& file = played().file;
    if (won && !file.empty()) {
        Workshop shop = Workshop::forPlayer();
        // With an error code, equivalent() reports a missing path as false instead of throwing,
        // and the win is then not marked.
        std::error_code ec;
        // Only a level of the player's own folder carries a won flag.
        if (std::filesystem::equivalent(file.parent_path(), shop.folder(), ec))
            shop.markWon(file.filename().string());
    }
    // The callback stays set after it has run, so it serves the next custom level too.
    if (!played().after) return false;
    played().after(won);
    return true;
}

} // namespace game::editor
