#pragma once
// The roots of scene 2 that its parts hang their objects on, made first by the
// scene's builder and handed to each part's builder, so no part has to find
// another's objects by name.
#include <vector>

namespace engine {
class GameObject;
class Button;
} // namespace engine

namespace game {

class GameStart;
class Loader;
class InterfaceLevelsNDLifes;
class GameLevelProgress;

struct GameSceneRoots {
    engine::GameObject* scripts = nullptr;  // the gameplay root, hidden until the level begins
    engine::GameObject* canvas = nullptr;   // the screen's controls and HUD
    engine::Button* menuButton = nullptr;
    engine::Button* pauseButton = nullptr;
    // The player's touch controls (the stick and both fire buttons), filled in
    // by the player's part; the level clear hides them for the tally.
    std::vector<engine::GameObject*> playControls;
    engine::GameObject* camera = nullptr;    // the play field's camera
    Loader* loader = nullptr;                // the level loader (pictures of the end screens too)
    // Filled in by the parts that build them, for the menu.
    GameStart* gameStart = nullptr;          // the level start screen (player's part)
    InterfaceLevelsNDLifes* hud = nullptr;   // lives and level (match part)
    engine::GameObject* loading = nullptr;   // the loading overlay (match part)
    GameLevelProgress* progress = nullptr;   // the level endings and the offer (match part)
};

} // namespace game
