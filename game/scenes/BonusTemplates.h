#pragma once
// Scene data of the bonuses: the item templates and the bonus objects of scene 2.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {
void registerBonusTemplates(engine::World& w);
// The item templates in kind order, for the tanks that drop them.
const std::vector<std::string>& bonusTemplateNames();
void buildBonusScene(engine::World& w);
} // namespace game
