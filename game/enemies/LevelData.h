#pragma once
// One level's roster: the enemy templates in order of appearance.
#include <string>
#include <vector>

namespace game {

struct LevelData {
    std::vector<std::string> tankTemplates; // 20 template names
};

// The rosters of levels 1..35 from "Levels/rosters" (a line of 20 grade digits
// per level). A missing or malformed line falls back to basic tanks, with a
// log line, so a level always has its twenty.
std::vector<LevelData> loadRosters();
std::string enemyTemplateName(int grade);

} // namespace game
