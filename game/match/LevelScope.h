#pragma once
// Everything that lives for one level and outlives the scene it was built in:
// the lists of field blocks, spawn points, tanks, bullets, explosions, reserve
// icons, bonus items, debug labels and base walls. Each owner registers its
// list here, next to the list itself; one clear serves both level endings, the
// menu's replay and exit, a fresh game scene and the tests, so a list added
// later cannot be forgotten by one of them.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace game {

class LevelScope {
public:
    // The order of the clear: every list's objects are destroyed in this order,
    // then every list is emptied. It is the order the level endings and the
    // menu's restarts have always used, so their destruction callbacks run in
    // the same order.
    enum class List : int {
        FieldObjects,  // Map::allObject: every object the map build placed
        DebugLabels,   // AIMovement::sadasd: the path-finding overlay markers
        Explosions,    // AITrigger::blowList
        EnemyTanks,    // SpawnManager::tanks
        SpawnPoints,   // Map::spawnObjects
        ReserveIcons,  // InterfaceAI::InterfaceAIList
        Bullets,       // AIMovement::bullets: every bullet of the level
        BonusItems,    // BonusesManager::bonusSpawned
        BaseRing,      // BaseManager::baseTexture: the ring's walls (their objects are field objects)
        Count
    };
    static const char* name(List l);

    struct Owner {
        // Destroys what the list holds (deferred to the end of the frame, as
        // every destroy is). Empty for a list whose objects another list owns.
        std::function<void(engine::World&)> destroy;
        // Empties the list.
        std::function<void()> empty;
        // Entries held, alive or not.
        std::function<size_t()> size;
        // Live objects held (the test that nothing of an old level survives).
        std::function<std::vector<engine::GameObject*>()> alive;
        // Back to the value at process start, beyond emptying (tests, a fresh run).
        std::function<void()> processReset;
    };
    // Called once per list, by its owner. A second registration is an error.
    static void add(List l, Owner owner);

    // Destroys every registered list's objects in order, then empties them all.
    // A list nobody registered is a logged error (a joint no compiler checks).
    static void clear(engine::World& w);
    // The lists as at process start: emptied without destroying anything (their
    // objects belong to a world that is gone) and each owner's own reset.
    static void resetProcess();

    // Entries still held over all lists, and the live objects among them.
    static size_t entries();
    static std::vector<engine::GameObject*> aliveObjects();
    // Lists nobody registered, by name.
    static std::vector<std::string> missing();

    // An owner for a plain list of object handles; `destroyObjects` false for a
    // list whose objects another list destroys.
    template <class T>
    static Owner objectList(std::vector<engine::Ref<T>>& v, bool destroyObjects = true,
                            std::function<void()> processReset = {});
};

} // namespace game

#include "game/match/LevelScope.inl"
