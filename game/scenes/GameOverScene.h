#pragma once
// Scene data of the end of a game: the rising "game over" label on the field,
// the game-over screen (picture 999 in blocks) and the high-score screen
// (picture 1000 and the score).
namespace engine {
class World;
class GameObject;
}

namespace game {

struct GameSceneRoots;
class LevelEnd;
class ScreenScore;

void buildGameOverScreens(engine::World& w, const GameSceneRoots& roots, LevelEnd& ending, ScreenScore& tally);

} // namespace game
