#pragma once
namespace engine {
class World;
}
namespace game {
struct GameSceneRoots;
void buildMatchScene(engine::World& w, const GameSceneRoots& roots);
}
