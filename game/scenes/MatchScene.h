#pragma once
namespace engine {
class World;
}
namespace game {
struct GameSceneRoots;
// Adds the HUD and the loading overlay to `roots`.
void buildMatchScene(engine::World& w, GameSceneRoots& roots);
}
