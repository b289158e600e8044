/*
 * Walks the level's object lists in the order of the List enum to destroy, empty, count or collect
 * what they hold. Each walk goes through member(), which turns a list's position into the vector
 * inside the one static Level. Adding a list therefore means a new enum entry before Count and a
 * case in both member() and name().
 */
#include "game/match/LevelScope.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

Level LevelScope::level_;

namespace {
// Count stands last in the enum, so its value is the number of real lists, here 9.
constexpr size_t kLists = static_cast<size_t>(LevelScope::List::Count);

LevelScope::List listAt(size_t i) { return static_cast<LevelScope::List>(i); }

// The value's member behind a list. No default: a list added to the order
// fails the build here (-Wswitch) until it names its member.
Level::Objects* member(LevelScope::List l, Level& v) {
    switch (l) {
    case LevelScope::List::FieldObjects: return &v.field.allObject;
    case LevelScope::List::DebugLabels: return &v.enemies.sadasd;
    case LevelScope::List::Explosions: return &v.enemies.blowList;
    case LevelScope::List::EnemyTanks: return &v.enemies.tanks;
    case LevelScope::List::SpawnPoints: return &v.field.spawnObjects;
    case LevelScope::List::ReserveIcons: return &v.enemies.InterfaceAIList;
    case LevelScope::List::Bullets: return &v.bullets;
    case LevelScope::List::BonusItems: return &v.bonuses.bonusSpawned;
    case LevelScope::List::BaseRing: return &v.field.baseTexture;
    case LevelScope::List::Count: break;
    }
    // Reached for Count or a value outside the enum; the callers skip a null list, and missing()
    // reports it.
    return nullptr;
}

// The base ring's objects are field objects: the field's list destroys them.
bool destroysItsObjects(LevelScope::List l) { return l != LevelScope::List::BaseRing; }
} // namespace

const char* LevelScope::name(List l) {
    switch (l) {
    case List::FieldObjects: return "field.allObject";
    case List::DebugLabels: return "enemies.sadasd";
    case List::Explosions: return "enemies.blowList";
    case List::EnemyTanks: return "enemies.tanks";
    case List::SpawnPoints: return "field.spawnObjects";
    case List::ReserveIcons: return "enemies.InterfaceAIList";
    case List::Bullets: return "bullets";
    case List::BonusItems: return "bonuses.bonusSpawned";
    case List::BaseRing: return "field.baseTexture";
    case List::Count: break;
    }
    return "(not a list)";
}

// Two passes: every list keeps its entries until the last object has been passed to destroy(), and
// only then are the lists emptied. While a list is walked, nothing that destroy() runs may add to
// or erase from it, as that would invalidate the loop's iterators. Handles whose object is already
// gone read as null and are skipped.
void LevelScope::clear(engine::World& w) {
    for (const std::string& n : missing()) engine::Log::error("level scope: the list " + n + " has no member to clear");
    for (size_t i = 0; i < kLists; ++i)
        if (Level::Objects* v = member(listAt(i), level_); v && destroysItsObjects(listAt(i)))
            for (auto& ref : *v)
                if (engine::GameObject* o = ref.get()) w.destroy(o);
    // The base ring is emptied here too, although the first pass left its objects to the field's
    // list.
    for (size_t i = 0; i < kLists; ++i)
        if (Level::Objects* v = member(listAt(i), level_)) v->clear();
}

void LevelScope::resetProcess() { level_ = Level{}; }

// Counts handles, not objects: a dead handle still counts, and a ring block held by both the
// field's list and the ring's counts twice.
size_t LevelScope::entries() {
    size_t n = 0;
    for (size_t i = 0; i < kLists; ++i)
        if (Level::Objects* v = member(listAt(i), level_)) n += v->size();
    return n;
}

// Dead handles are left out, but a live ring block appears twice, once for each list holding it.
std::vector<engine::GameObject*> LevelScope::aliveObjects() {
    std::vector<engine::GameObject*> out;
    for (size_t i = 0; i < kLists; ++i)
        if (Level::Objects* v = member(listAt(i), level_))
            for (auto& ref : *v)
                if (engine::GameObject* o = ref.get()) out.push_back(o);
    return out;
}

std::vector<std::string> LevelScope::missing() {
    std::vector<std::string> out;
    for (size_t i = 0; i < kLists; ++i)
        if (!member(listAt(i), level_)) out.emplace_back(name(listAt(i)));
    return out;
}

} // namespace game
