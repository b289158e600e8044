/*
 * Keeps one table of owners, indexed by the List enum, and runs every level-wide operation as a
 * loop over it. Owners put their functions in through add; clear, resetProcess, entries and
 * aliveObjects then call them in enum order and pass over unregistered slots. The table holds no
 * objects itself, only the functions that reach the owners' lists.
 */
#include "game/match/LevelScope.h"

#include <array>

#include "engine/core/Log.h"

namespace game {

namespace {
// Count stands last in the enum, so its value is the number of lists; a new list placed before it
// enlarges the registry by itself.
constexpr size_t kLists = static_cast<size_t>(LevelScope::List::Count);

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

void reportMissing(const char* during) {
    for (const std::string& n : LevelScope::missing())
        engine::Log::error("level scope: no owner registered the list " + n + " (" + during + ")");
}
} // namespace

const char* LevelScope::name(List l) {
    // Without a default case, a compiler that checks enum switches can point out a new list that
    // has no name here.
    switch (l) {
    case List::FieldObjects: return "Map::allObject";
    case List::DebugLabels: return "AIMovement::sadasd";
    case List::Explosions: return "AITrigger::blowList";
    case List::EnemyTanks: return "SpawnManager::tanks";
    case List::SpawnPoints: return "Map::spawnObjects";
    case List::ReserveIcons: return "InterfaceAI::InterfaceAIList";
    case List::Bullets: return "AIMovement::bullets";
    case List::BonusItems: return "BonusesManager::bonusSpawned";
    case List::BaseRing: return "BaseManager::baseTexture";
    case List::Count: break;
    }
    return "(not a list)";
}

void LevelScope::add(List l, Owner owner) {
    const auto i = static_cast<size_t>(l);
    // Count itself is refused too, since its value equals kLists.
    if (i >= kLists) {
        engine::Log::error("level scope: registration for a list index out of range");
        return;
    }
    Registry& r = registry();
    // The error does not stop the registration: the later owner replaces the earlier one.
    if (r.registered[i]) engine::Log::error(std::string("level scope: ") + name(l) + " registered twice");
    r.owners[i] = std::move(owner);
    r.registered[i] = true;
}

void LevelScope::clear(engine::World& w) {
    reportMissing("clear");
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i)
        if (r.registered[i] && r.owners[i].destroy) r.owners[i].destroy(w);
    // Emptying waits until every destroy function has run, because those functions need the
    // handles still in the lists. Only destroy and processReset are tested before use, so an owner
    // must supply empty, size and alive; calling an unset std::function throws.
    for (size_t i = 0; i < kLists; ++i)
        if (r.registered[i]) r.owners[i].empty();
}

void LevelScope::resetProcess() {
    reportMissing("reset");
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i) {
        if (!r.registered[i]) continue;
        r.owners[i].empty();
        // The owner's reset runs after the emptying, so whatever it sets is what remains.
        if (r.owners[i].processReset) r.owners[i].processReset();
    }
}

// This counts entries, not distinct objects: a base wall held by both BaseRing and FieldObjects
// counts twice, and aliveObjects can likewise return it twice.
size_t LevelScope::entries() {
    size_t n = 0;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i)
        if (r.registered[i]) n += r.owners[i].size();
    return n;
}

std::vector<engine::GameObject*> LevelScope::aliveObjects() {
    std::vector<engine::GameObject*> out;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i)
        if (r.registered[i])
            for (engine::GameObject* o : r.owners[i].alive()) out.push_back(o);
    return out;
}

std::vector<std::string> LevelScope::missing() {
    std::vector<std::string> out;
    Registry& r = registry();
    for (size_t i = 0; i < kLists; ++i)
        if (!r.registered[i]) out.emplace_back(name(static_cast<List>(i)));
    return out;
}

} // namespace game
