#include "engine/app/Runner.h"
#include "game/bonuses/BaseManager.h"
#include "game/dumps/Dumps.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"

namespace game {

namespace {
using J = nlohmann::ordered_json;

J gridRows(const Grid& g) {
    J rows = J::array();
    for (int r = 0; r < g.rows; ++r) {
        J row = J::array();
        for (int c = 0; c < g.cols; ++c) row.push_back(g(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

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
        J j;
        j["gameOverState"] = G::gameOverState;
        j["currWorld"] = G::currWorld;
        j["lastWorld"] = G::lastWorld;
        j["playerLifes"] = G::playerLifes;
        j["playerTankLevel"] = G::playerTankLevel;
        j["score"] = G::score;
        j["HiScore"] = G::HiScore;
        j["gameHiScore"] = G::gameHiScore;
        j["currLevel"] = G::currLevel;
        j["AIalreadySpawned"] = G::AIalreadySpawned;
        j["aiCount"] = G::aiCount;
        j["AIAlive"] = G::AIAlive;
        j["FirstAIDead"] = G::FirstAIDead;
        j["SecondAIDead"] = G::SecondAIDead;
        j["ThirdAIDead"] = G::ThirdAIDead;
        j["FourthAIDead"] = G::FourthAIDead;
        j["sounds"] = G::sounds;
        j["LevelSelected"] = G::LevelSelected;
        j["passedLevels"] = G::passedLevels;
        j["passedLevelsPrefs"] = G::passedLevelsPrefs;
        j["RandomPermission"] = G::RandomPermission;
        j["timeStop"] = G::timeStop;
        j["adsCount"] = G::adsCount;
        j["adsPermission"] = G::adsPermission;
        j["playerObject"] = static_cast<bool>(G::playerObject.raw() && G::playerObject.get());
        return j;
    });
    engine::Dump::registerSection("map", [](engine::World&) {
        J j;
        j["mapWidth"] = Map::mapWidth;
        j["mapHeight"] = Map::mapHeight;
        j["map"] = gridRows(Map::map);
        j["mapFPlayer"] = gridRows(Map::mapFPlayer);
        j["allObject"] = liveCount(Map::allObject);
        j["spawnObjects"] = liveCount(Map::spawnObjects);
        j["baseTexture"] = liveCount(BaseManager::baseTexture);
        return j;
    });
}

} // namespace game
