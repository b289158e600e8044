#pragma once
// Every tag the game gives an object or looks for, by name. The engine keeps
// tags as text; the game spells them only here, so a mistyped tag is a
// compile error instead of a lookup that never matches.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

enum class Tag : int {
    Untagged, // the engine's tag for an object never given one
    Player,
    PlayerMove, // the player tank's move sound
    Enemy,
    Bullet,
    Blow,
    Bonus,
    Wall, // brick and steel parts, spelt "wall"
    Wood,
    Water,
    Base,
    Border,
    Joystick,
    // Sound sources found by tag.
    SMove,
    SoundDieAI,
    SoundSpawnBonus,
    Explosion,
    BrickHitted,
    InvulBrickHitted,
};

inline constexpr std::string_view kTagNames[] = {"Untagged", "Player", "PlayerMove", "Enemy", "Bullet",
                                                 "Blow", "Bonus", "wall", "Wood", "Water", "Base", "Border",
                                                 "Joystick", "SMove", "SoundDieAI", "SoundSpawnBonus",
                                                 "Explosion", "BrickHitted", "InvulBrickHitted"};
static_assert(std::size(kTagNames) == static_cast<size_t>(Tag::InvulBrickHitted) + 1, "a name for every tag");

constexpr std::string_view tagName(Tag t) { return kTagNames[static_cast<int>(t)]; }

inline bool isTag(const std::string& tag, Tag t) { return tag == tagName(t); }
inline bool hasTag(const engine::GameObject& o, Tag t) { return isTag(o.tag(), t); }
inline bool hasTag(const engine::Collider& c, Tag t) { return isTag(c.tag(), t); }
inline void setTag(engine::GameObject* o, Tag t) { o->setTag(std::string(tagName(t))); }

// The first active object with the tag. `who` names the one looking, for the
// error line logged when there is none.
engine::GameObject* findWithTag(const engine::World& w, Tag t, const char* who);
// The same for an object that may rightly be absent (no line when it is).
inline engine::GameObject* findWithTagIfAny(const engine::World& w, Tag t) {
    return w.findWithTag(std::string(tagName(t)));
}
inline std::vector<engine::GameObject*> findAllWithTag(const engine::World& w, Tag t) {
    return w.findAllWithTag(std::string(tagName(t)));
}

} // namespace game
