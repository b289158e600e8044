#include "game/map/Map.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/map/Block.h"
#include "game/map/CellCode.h"
#include "game/map/CustomField.h"
#include "game/map/Loader.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/match/Usable.h"

namespace game {

void Map::awake() {
    GameLevelProgress::match().levelBuilt();
    // A level the player made has its field set (checked by the rules then);
    // a shipped one is read from its picture.
    const bool custom = GameLevelProgress::match().at.currWorld.isCustom();
    if (custom && !customField()) engine::Log::error("map: a custom level is played but none was set");
    auto read = [this, custom]() -> std::optional<Grid> {
        if (custom) return customField() ? std::optional<Grid>(customField()->cells) : std::nullopt;
        return loader ? loader->GetLevelMap(GameLevelProgress::match().at.currLevel) : std::nullopt;
    };
    std::optional<Grid> first = read();
    std::optional<Grid> second = read();
    if (!first || !second) {
        // A missing or broken level picture must not take the game down: the
        // player gets an empty field inside its border and can leave by the menu.
        engine::Log::error("level " + std::to_string(GameLevelProgress::match().at.currLevel) + " of world \"" +
                           GameLevelProgress::match().at.currWorld.text() + "\" is unavailable; showing an empty field");
        first = Grid(kFieldSize, kFieldSize);
        second = first;
    }
    Level::Field& f = LevelScope::level().field;
    f.map = std::move(*first);
    f.mapFPlayer = std::move(*second);
    f.mapWidth = f.map.cols;
    f.mapHeight = f.map.rows;
    startSequence(CreateMap());
}

engine::Sequence Map::CreateMap() {
    engine::World& w = world();
    Level::Field& f = LevelScope::level().field;
    for (int r = 0; r < f.mapHeight; ++r) {
        for (int c = 0; c < f.mapWidth; ++c) {
            engine::GameObject* tpl = loader ? loader->GetSpawnableObjectByMapId(f.map(r, c)) : nullptr;
            if (!tpl) continue;
            const Block* tb = tpl->getComponent<Block>();
            const float xOffset = tb ? tb->xOffset : 0.f;
            engine::GameObject* copy =
                w.instantiate(tpl, {static_cast<float>(c) * kCell + xOffset, static_cast<float>(r) * kCell, 0}, 0);
            if (!copy) continue;
            const Block* b = copy->getComponent<Block>();
            // The base ring's blocks, for the base-defence bonus.
            if (b && b->mapId == cell::kBaseWall && copy->getComponent<Wall>()) f.baseTexture.push_back(copy);
            if (b && b->mapId == cell::kSpawn) {
                f.spawnObjects.push_back(copy);
                f.map(r, c) = cell::kFree;
            }
            f.allObject.push_back(copy);
        }
    }
    startSequence(CorPauseInter());
    setUsable(Menu, true);
    co_await engine::nextFrame();
}

engine::Sequence Map::CorPauseInter() {
    co_await engine::seconds(kPauseAfter);
    GameLevelProgress::match().timeRuns();
    // With no level chosen the cartridge intro may still run, on scaled
    // time, and a pause would stop it short of the grid: the start screen
    // opens the button once the grid is up (GameStart::update).
    if (GameLevelProgress::match().LevelSelected) setUsable(Pause, true);
}

} // namespace game
