/*
 * Adds two sections to the engine's state dump as JSON, "match" and "map".
 * registerGameDumpSections() only hands over callbacks; the values are read from
 * GameLevelProgress::match() and LevelScope::level() when a callback runs. The World argument is
 * not used by either. Both grids are written cell by cell, while lists of objects are reduced to a
 * count of live references.
 */
#include "engine/app/Runner.h"
#include "game/bonuses/BaseManager.h"
#include "game/dumps/Dumps.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"

namespace game {

namespace {
using J = nlohmann::ordered_json;

// Cell (r, c) of the grid ends up at rows[r][c] in the JSON. A grid without rows gives an empty
// array rather than null, since the array is made before the loop.
J gridRows(const Grid& g) {
    J rows = J::array();
    for (int r = 0; r < g.rows; ++r) {
        J row = J::array();
        for (int c = 0; c < g.cols; ++c) row.push_back(g(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Counts the references that test true, not the slots of the vector: five references of which two
// are empty give 3.
template <class T>
int liveCount(const std::vector<engine::Ref<T>>& v) {
    int n = 0;
    for (auto& r : v) n += r ? 1 : 0;
    return n;
}
} // namespace

void registerGameDumpSections() {
    engine::Dump::registerSection("match", [](engine::World&) {
        using G = GameLevelProgress;
        // ordered_json keeps keys in insertion order, so moving an assignment below also moves its
        // line in the dump.
        J j;
        j["gameOverState"] = G::match().gameOverState();
        j["currWorld"] = G::match().at.currWorld.text();
        j["lastWorld"] = G::match().lastWorld.text();
        j["playerLifes"] = G::match().livesShown();
        j["playerTankLevel"] = G::match().playerTankLevel;
        j["score"] = G::match().score;
        j["HiScore"] = G::match().HiScore;
        j["gameHiScore"] = G::match().gameHiScore;
        j["currLevel"] = G::match().at.currLevel;
        j["AIalreadySpawned"] = G::match().AIalreadySpawned;
        j["aiCount"] = G::match().aiCount;
        j["AIAlive"] = G::match().AIAlive;
        j["FirstAIDead"] = G::match().FirstAIDead;
        j["SecondAIDead"] = G::match().SecondAIDead;
        j["ThirdAIDead"] = G::match().ThirdAIDead;
        j["FourthAIDead"] = G::match().FourthAIDead;
        j["sounds"] = G::match().sounds;
        j["LevelSelected"] = G::match().LevelSelected;
        j["passedLevels"] = G::match().passedLevels;
        j["passedLevelsPrefs"] = G::match().passedLevelsPrefs;
        j["RandomPermission"] = G::match().RandomPermission;
        j["timeStop"] = G::match().timeStop;
        j["adsCount"] = G::match().adsCount;
        j["adsPermission"] = G::match().adsPermission;
        // Written as a yes or no, never as a pointer. get() is asked only after raw() has given
        // something.
        j["playerObject"] = static_cast<bool>(LevelScope::level().player.playerObject.raw() && LevelScope::level().player.playerObject.get());
        return j;
    });
    engine::Dump::registerSection("map", [](engine::World&) {
        J j;
        j["mapWidth"] = LevelScope::level().field.mapWidth;
        j["mapHeight"] = LevelScope::level().field.mapHeight;
        j["map"] = gridRows(LevelScope::level().field.map);
        j["mapFPlayer"] = gridRows(LevelScope::level().field.mapFPlayer);
        j["allObject"] = liveCount(LevelScope::level().field.allObject);
        j["spawnObjects"] = liveCount(LevelScope::level().field.spawnObjects);
        j["baseTexture"] = liveCount(LevelScope::level().field.baseTexture);
        return j;
    });
}

} // namespace game
