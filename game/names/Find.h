#pragma once
// Finding a behaviour in the scene by its type. A scene is built with the
// behaviours its others rely on; one that is not there is a fault of the
// scene, and findOne logs the line it is given, which names what was looked
// for and by whom. Where the behaviour may rightly be absent (a section of
// the dump, a scene without it), findOneIfAny says so and logs nothing.
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

template <class T>
T* findOneIfAny(const engine::World& w) {
    return w.findObjectOfType<T>();
}

template <class T>
T* findOne(const engine::World& w, const char* missing) {
    T* t = findOneIfAny<T>(w);
    if (!t) engine::Log::error(missing);
    return t;
}

} // namespace game
