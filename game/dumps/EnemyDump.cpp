/*
 * Registers two dump sections about the enemy tanks. "enemies" walks the level's tank list and
 * writes one object for each active tank that has both its movement and its trigger component.
 * "spawner" gives the spawner's counters, the length of that same list and the number of enemy
 * icons still active.
 */
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "game/dumps/Dumps.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/SpawnManager.h"
#include "game/match/LevelScope.h"
#include "game/names/Find.h"

namespace game {

namespace {
using J = nlohmann::ordered_json;
const char* stateName(AIMovement::states s) {
    switch (s) {
    case AIMovement::targetPlayer: return "targetPlayer";
    case AIMovement::targetBase: return "targetBase";
    // A state other than the two targets is written as random.
    default: return "random";
    }
}
} // namespace

void registerEnemyDumpSections() {
    engine::Dump::registerSection("enemies", [](engine::World&) {
        J arr = J::array();
        for (size_t i = 0; i < LevelScope::level().enemies.tanks.size(); ++i) {
            engine::GameObject* t = LevelScope::level().enemies.tanks[i].get();
            if (!t || !t->activeInHierarchy()) continue;
            const auto* m = t->getComponent<AIMovement>();
            const auto* tr = t->getComponent<AITrigger>();
            if (!m || !tr) continue;
            const engine::Vec3 p = t->position();
            J e;
            // This is the slot in the level's list, not the place in the output: with slot 1
            // inactive, slots 0 and 2 appear as indices 0 and 2.
            e["index"] = i;
            e["grade"] = tr->tankLevel;
            e["health"] = tr->health;
            e["dead"] = tr->dead;
            e["state"] = stateName(m->AIState);
            e["anchorX"] = tr->thisX;
            e["anchorY"] = tr->thisY;
            e["x"] = engine::Dump::round3(p.x);
            e["y"] = engine::Dump::round3(p.y);
            e["facing"] = engine::Dump::round3(m->facing());
            e["carrier"] = tr->bonus;
            e["invul"] = m->invul;
            const engine::GameObject* b = m->bulletInUse.get();
            // The bullet object can exist while inactive, so a valid reference alone does not mean
            // a shot is in flight.
            e["bulletInFlight"] = b && b->activeSelf();
            arr.push_back(std::move(e));
        }
        return arr;
    });
    engine::Dump::registerSection("spawner", [](engine::World& w) {
        J j;
        const auto* s = findOneIfAny<SpawnManager>(w);
        // Without a spawner the counters below read 0; this key tells that apart from a spawner
        // whose counters are really 0.
        j["active"] = s != nullptr;
        j["curSpawn"] = s ? s->curSpawn : 0;
        j["curTank"] = s ? s->curTank : 0;
        j["permissionSpawn"] = s ? s->permissionSpawn : false;
        // Counts every slot, also those of lost or inactive tanks, so it can be larger than the
        // number of entries in "enemies".
        j["tanks"] = LevelScope::level().enemies.tanks.size();
        int icons = 0;
        for (auto& r : LevelScope::level().enemies.InterfaceAIList)
            if (r && r->activeInHierarchy()) ++icons;
        j["iconsLeft"] = icons;
        return j;
    });
}

} // namespace game
