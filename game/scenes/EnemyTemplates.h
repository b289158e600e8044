#pragma once
// The enemy tank templates (one per grade) and their parts in child order.
#include "game/scenes/TemplatePart.h"

namespace engine {
class World;
}
namespace game {

enum class EnemyTankPart : int {
    Body = 0,         // the tank's picture, with the gun under it
    ShipContact = 1,  // the ship's contact over water (KorablikBonus)
    ShipSprite = 2,   // the ship's picture
    SpawnFlash = 3,   // the arrival flash
    Spare4 = 4,
    Spare5 = 5,
    Shield = 6,       // the helmet's shield
};

inline engine::GameObject* part(engine::GameObject* tank, EnemyTankPart p) {
    static constexpr const char* kNames[] = {"body", "ship contact", "ship sprite", "spawn flash", "spare", "spare",
                                             "shield"};
    return checkedPart(tank, static_cast<int>(p), kNames[static_cast<int>(p)]);
}

void registerEnemyTemplates(engine::World& w);
struct GameSceneRoots;
void buildEnemyScene(engine::World& w, const GameSceneRoots& roots);
void registerEnemyDumpSections();
} // namespace game
