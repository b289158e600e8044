#pragma once
// Scene data of the bonuses: the item templates and the bonus objects of scene 2.
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {
void registerBonusTemplates(engine::World& w);
void buildBonusScene(engine::World& w);
} // namespace game
