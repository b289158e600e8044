/*
 * Turns a world's roster text into 35 lists of enemy template names. loadRosters picks the asset
 * through rosterAsset, gathers the usable lines, then checks each one and maps its digits through
 * enemyTemplateName. Bad input is logged and replaced, so callers get full lists even when the
 * asset fails to load.
 */
#include "game/enemies/LevelData.h"

#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace game {

std::string enemyTemplateName(int grade) { return "EnemyTank" + std::to_string(grade); }

std::string rosterAsset(const std::string& world) {
    if (world.size() == 1 && world[0] >= '1' && world[0] <= '5') return "Levels/rosters-" + world;
    // No world chosen yet (a game scene opened on its level grid) or the one
    // a game over leaves: world 1, as the level pictures take it.
    if (world.empty() || world == "0") return "Levels/rosters-1";
    engine::Log::error("enemy rosters asked for world \"" + world + "\"; using world 1's");
    return "Levels/rosters-1";
}

std::vector<LevelData> loadRosters(const std::string& world) {
    std::vector<LevelData> levels(35);
    const std::string asset = rosterAsset(world);
    auto text = engine::Assets::loadText(asset);
    std::vector<std::string> lines;
    if (text) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            // Skipped lines take no level number, but deleting a roster line moves every later
            // level up by one.
            if (line.empty() || line[0] == '#' || line[0] == ';') continue;
            lines.push_back(line);
        }
    }
    for (size_t n = 0; n < levels.size(); ++n) {
        const std::string line = n < lines.size() ? lines[n] : "";
        bool ok = line.size() == 20;
        for (char ch : line) ok = ok && ch >= '1' && ch <= '4';
        if (!ok)
            engine::Log::error("enemy roster of level " + std::to_string(n + 1) + " in " + asset +
                               " is missing or malformed; using basic tanks");
        // One bad character rejects the whole line, giving twenty EnemyTank1; in a valid line '3'
        // - '0' yields EnemyTank3.
        for (size_t k = 0; k < 20; ++k)
            levels[n].tankTemplates.push_back(enemyTemplateName(ok ? line[k] - '0' : 1));
    }
    return levels;
}

} // namespace game
