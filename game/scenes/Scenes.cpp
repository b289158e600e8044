#include "game/scenes/Scenes.h"

#include "engine/app/Runner.h"
#include "engine/core/World.h"

namespace game {

void registerContent(engine::World& world) {
    world.registerScene(engine::World::kDemoScene, buildDemoScene);
    // Until the front end exists, the first scenes show the engine demo.
    for (int i = 0; i <= 2; ++i)
        if (!world.hasScene(i)) world.registerScene(i, buildDemoScene);
}

void applyOptions(engine::World&, const engine::RunOptions&) {}

} // namespace game
