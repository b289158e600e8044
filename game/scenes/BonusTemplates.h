#pragma once
// Scene data of the bonuses: the item templates and the bonus objects of scene 2.
#include <string>
#include <vector>

#include "game/names/TemplatePart.h"

namespace engine {
class World;
}

namespace game {

// The parts of a bonus item, in child order.
enum class BonusItemPart : int {
    PickupSound = 0,  // "SoundBonusPickUP"
};

inline engine::GameObject* part(engine::GameObject* item, BonusItemPart p) {
    return checkedPart(item, static_cast<int>(p), "pickup sound");
}

void registerBonusTemplates(engine::World& w);
// The item templates in kind order, for the tanks that drop them.
const std::vector<std::string>& bonusTemplateNames();
void buildBonusScene(engine::World& w);
} // namespace game
