#include "game/match/LevelScope.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

Level LevelScope::level_;

namespace {
constexpr size_t kLists = static_cast<size_t>(LevelScope::List::Count);

// The value's member behind a list, or null for a list an owner registers.
// No default: a list added to the enum fails the build here (-Wswitch) until
// it has its member or is left to an owner on purpose.
Level::Objects* member(LevelScope::List l, Level& v) {
    switch (l) {
    case LevelScope::List::FieldObjects: return &v.field.allObject;
    case LevelScope::List::SpawnPoints: return &v.field.spawnObjects;
    case LevelScope::List::BaseRing: return &v.field.baseTexture;
    case LevelScope::List::DebugLabels: return &v.enemies.sadasd;
    case LevelScope::List::Explosions: return &v.enemies.blowList;
    case LevelScope::List::EnemyTanks: return &v.enemies.tanks;
    case LevelScope::List::ReserveIcons: return &v.enemies.InterfaceAIList;
    case LevelScope::List::Bullets: return &v.bullets;
    case LevelScope::List::BonusItems:
    case LevelScope::List::Count: return nullptr;
    }
    return nullptr;
}

// The base ring's objects are field objects: the field's list destroys them.
bool destroysItsObjects(LevelScope::List l) { return l != LevelScope::List::BaseRing; }

struct Registry {
    std::array<LevelScope::Owner, kLists> owners;
    std::array<bool, kLists> registered{};
};

// Owners register from their own files during static initialisation, in any
// order; a function-local registry exists before the first of them.
Registry& registry() {
    static Registry r;
    return r;
}

LevelScope::List listAt(size_t i) { return static_cast<LevelScope::List>(i); }

void reportMissing(const char* during) {
    for (const std::string& n : LevelScope::missing())
        engine::Log::error("level scope: no owner registered the list " + n + " (" + during + ")");
}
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
    case List::BonusItems: return "BonusesManager::bonusSpawned";
    case List::BaseRing: return "field.baseTexture";
    case List::Count: break;
    }
    return "(not a list)";
}

void LevelScope::add(List l, Owner owner) {
    const auto i = static_cast<size_t>(l);
    if (i >= kLists) {
        engine::Log::error("level scope: registration for a list index out of range");
        return;
    }
    if (member(l, level_)) {
        engine::Log::error(std::string("level scope: ") + name(l) + " is a member of the level, not an owner's list");
        return;
    }
    Registry& r = registry();
    if (r.registered[i]) engine::Log::error(std::string("level scope: ") + name(l) + " registered twice");
    r.owners[i] = std::move(owner);
    r.registered[i] = true;
}

void LevelScope::clear(engine::World& w) {
    reportMissing("clear");
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i) {
        if (Level::Objects* v = member(listAt(i), level_)) {
            if (destroysItsObjects(listAt(i)))
                for (auto& ref : *v)
                    if (engine::GameObject* o = ref.get()) w.destroy(o);
        } else if (r.registered[i] && r.owners[i].destroy) {
            r.owners[i].destroy(w);
        }
    }
    for (size_t i = 0; i < kLists; ++i) {
        if (Level::Objects* v = member(listAt(i), level_)) v->clear();
        else if (r.registered[i]) r.owners[i].empty();
    }
}

void LevelScope::resetProcess() {
    reportMissing("reset");
    level_ = Level{};
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i) {
        if (!r.registered[i]) continue;
        r.owners[i].empty();
        if (r.owners[i].processReset) r.owners[i].processReset();
    }
}

size_t LevelScope::entries() {
    size_t n = 0;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i) {
        if (Level::Objects* v = member(listAt(i), level_)) n += v->size();
        else if (r.registered[i]) n += r.owners[i].size();
    }
    return n;
}

std::vector<engine::GameObject*> LevelScope::aliveObjects() {
    std::vector<engine::GameObject*> out;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i) {
        if (Level::Objects* v = member(listAt(i), level_)) {
            for (auto& ref : *v)
                if (engine::GameObject* o = ref.get()) out.push_back(o);
        } else if (r.registered[i]) {
            for (engine::GameObject* o : r.owners[i].alive()) out.push_back(o);
        }
    }
    return out;
}

std::vector<std::string> LevelScope::missing() {
    std::vector<std::string> out;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i)
        if (!member(listAt(i), level_) && !r.registered[i]) out.emplace_back(name(listAt(i)));
    return out;
}

} // namespace game
