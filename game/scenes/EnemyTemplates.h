#pragma once
namespace engine {
class World;
}
namespace game {
void registerEnemyTemplates(engine::World& w);
struct GameSceneRoots;
void buildEnemyScene(engine::World& w, const GameSceneRoots& roots);
void registerEnemyDumpSections();
} // namespace game
