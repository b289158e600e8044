#pragma once
// One level's roster: the enemy templates in order of appearance.
#include <string>
#include <vector>

namespace game {

struct LevelData {
    std::vector<std::string> tankTemplates; // 20 template names
};

// The rosters of levels 1..35 of a world ("1".."5") from "Levels/rosters-W"
// (a line of 20 grade digits per level): each world has its own, so a level's
// enemies suit its layout. No world ("" or "0") reads world 1's, as the
// level pictures do; any other world outside 1..5 is a logged error and reads
// world 1's; a missing or malformed line falls back to basic tanks, with a
// log line, so a level always has its twenty.
std::vector<LevelData> loadRosters(const std::string& world);
std::string rosterAsset(const std::string& world);
std::string enemyTemplateName(int grade);

} // namespace game
