#pragma once
// The ads' share of the game scene: the network's start, the three
// placements, the rewarded offer and the pages the simulated network shows.
namespace engine {
class World;
}

namespace game {

struct GameSceneRoots;

// First in the scene: the placements read the test mode when they start.
void buildAdStart(engine::World& w);
// After the match and the in-game menu (the offer is theirs to open and lock).
void buildAdScene(engine::World& w, const GameSceneRoots& roots);

} // namespace game
