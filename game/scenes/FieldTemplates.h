#pragma once
// Scene data of the field: the cell templates, the colour key and the border.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/names/FieldParts.h"

namespace engine {
class World;
class GameObject;
}

namespace game {

// Drawing layers of the field, bottom to top.
constexpr int kLayerGround = 0;  // ice, water
constexpr int kLayerWalls = 1;   // walls, the base, the border
constexpr int kLayerTanks = 5;
constexpr int kLayerBullets = 6;
constexpr int kLayerWoods = 8;   // woods hide the tanks under them
constexpr int kLayerEffects = 9;

struct KeyEntry {
    std::string templateName;
    int code;
    engine::Color32 colour;
};

// In the loader's order: both lookups take the first match.
const std::vector<KeyEntry>& colourKey();
void registerFieldTemplates(engine::World& w);
engine::GameObject* buildBorder(engine::World& w);

// Shows the right quarter of the base picture for the cell it stands on.
class BaseQuarter : public engine::Behaviour {
public:
    void awake() override;
};

} // namespace game
