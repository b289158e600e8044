// Steel Bastion: the game binary.
#include "engine/app/Runner.h"
#include "game/autoplay/Autopilot.h"
#include "game/scenes/Scenes.h"

int main(int argc, char** argv) {
    engine::GameHooks hooks;
    hooks.registerContent = game::registerContent;
    hooks.applyOptions = game::applyOptions;
    hooks.beforeFrame = game::Autopilot::frame;
    hooks.firstScene = 0;
    return engine::runMain(argc, argv, hooks);
}
