#pragma once
namespace engine {
class World;
}
namespace game {
void buildMatchScene(engine::World& w);
}
