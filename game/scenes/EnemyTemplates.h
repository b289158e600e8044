#pragma once
namespace engine {
class World;
}
namespace game {
void registerEnemyTemplates(engine::World& w);
void buildEnemyScene(engine::World& w);
void registerEnemyDumpSections();
} // namespace game
