// Steel Bastion: the game binary.
#include "engine/app/Runner.h"
#include "game/autoplay/Autopilot.h"
#include "game/editor/Commands.h"
#include "game/scenes/Scenes.h"

#if defined(__ANDROID__)
// SDL's Android activity looks this symbol up in libmain.so and calls it.
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char** argv);
extern "C" int SDL_main(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
    engine::GameHooks hooks;
    hooks.registerContent = game::registerContent;
    hooks.applyOptions = game::applyOptions;
    hooks.beforeFrame = game::Autopilot::frame;
    hooks.inPlay = game::inPlay;
    hooks.command = game::editor::runCommand;
    hooks.firstScene = 0;
    return engine::runMain(argc, argv, hooks);
}
