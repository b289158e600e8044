#pragma once
// Scene data of the in-game menu: the pause, the menu's panels, the level grid
// and the setting toggles, over the game scene's controls.
namespace engine {
class World;
class GameObject;
class Button;
}

namespace game {

struct GameSceneRoots;

// Needs what the other parts added to `roots`: the HUD, the start screen,
// the loading overlay and the play controls.
void buildInGameMenu(engine::World& w, const GameSceneRoots& roots);
// The menu's dump section.

} // namespace game
