#pragma once
// The game's scenes by name; the engine loads them by number.
#include "engine/app/App.h"
#include "engine/core/World.h"

namespace game {

enum class SceneId : int {
    Splash = 0,
    Menu = 1,
    Game = 2,
    Editor = 3, // the level editor
    Demo = engine::World::kDemoScene, // the main menu's demonstration
};

constexpr int sceneNumber(SceneId s) { return static_cast<int>(s); }
inline void loadScene(SceneId s) { engine::Application::loadScene(sceneNumber(s)); }
inline bool isScene(const engine::World& w, SceneId s) { return w.sceneIndex() == sceneNumber(s); }

} // namespace game
