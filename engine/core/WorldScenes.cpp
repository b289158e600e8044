// Scenes: registered builders by index, loaded at the end of the frame or at
// once.
#include "engine/core/World.h"

#include "engine/core/Log.h"

namespace engine {

// A second registration under the same index replaces the first builder.
void World::registerScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::loadScene(int index) {
    if (!hasScene(index)) {
        Log::error("loadScene: no scene " + std::to_string(index));
        return;
    }
    // One slot, not a queue: a later call overwrites a request that is still pending.
    pendingScene_ = index;
}

void World::unloadScene() {
    for (auto& up : objects_)
        if (up && !up->destroyed_ && !up->parent_) destroy(up.get());
    processDestroyed();
    for (auto& s : systemOrder_) s->sceneUnloaded(*this);
}

void World::loadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        Log::error("loadScene: no scene " + std::to_string(index));
        return;
    }
    World* prev = current_;
    current_ = this;
    unloadScene();
    // Set after unloadScene, so systems told of the unload still find the old index, while the
    // builder finds the new one.
    sceneIndex_ = index;
    beginConstruction();
    it->second(*this);
    endConstruction();
    current_ = prev;
}

} // namespace engine
