/*
 * Adds an error line to the plain tag lookup; a miss still returns null, which callers must
 * handle.
 */
#include "game/names/Tags.h"

#include "engine/core/Log.h"

namespace game {

engine::GameObject* findWithTag(const engine::World& w, Tag t, const char* who) {
    engine::GameObject* o = findWithTagIfAny(w, t);
    if (!o) engine::Log::error(std::string(who) + ": no object tagged \"" + std::string(tagName(t)) + "\" in the scene");
    return o;
}

} // namespace game
