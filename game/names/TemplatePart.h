#pragma once
// A template's parts are its children, by index. Each template names its parts
// in an enum in its header; game code reaches a part through part(), which logs
// an error when an object lacks it (a template built in another order, or the
// wrong object handed in) instead of quietly giving null.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

inline engine::GameObject* checkedPart(engine::GameObject* owner, int index, const char* partName) {
    if (!owner) return nullptr;
    engine::GameObject* p = owner->child(index);
    if (!p)
        engine::Log::error("\"" + owner->name() + "\" has no part " + std::to_string(index) + " (" + partName + ")");
    return p;
}

} // namespace game
