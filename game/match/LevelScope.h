#pragma once
// The level's scope: one value, game::Level, holding everything that lives for
// one level and outlives the scene it was built in (the grids, the lists of
// field blocks, spawn points, tanks, bullets, explosions, reserve icons, bonus
// items and base walls, the player's position and footprint, the level's
// sound handles), and its one owner,
// LevelScope. Every floor from the map up reaches it as LevelScope::level(),
// as the match is reached through GameLevelProgress::match(); its lists are
// emptied in one place at every level end (clear) and the whole value goes
// back to its defaults in one place at a process reset (resetProcess).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/names/Grid.h"

namespace engine {
class SoundSource;
class World;
} // namespace engine

namespace game {

class AIMovement;
class BonusesTrigger;
class GameLevelProgress;
class PlayerTrigger;

// Plain data: the rules that read and write it live with their pieces.
struct Level {
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    // The field, as the map builder made it from the level's picture.
    struct Field {
        // The live picture of the field; every moving or destroying rule edits it.
        Grid map;
        // The level as loaded; nothing writes it after the load.
        Grid mapFPlayer;
        int mapWidth = 0;
        int mapHeight = 0;
        // Everything the build placed, and the spawn points, in build order.
        Objects allObject;
        Objects spawnObjects;
        // The base ring's blocks (each with a Wall) in build order; they are
        // field objects too, which the field's list destroys.
        Objects baseTexture;
    };
    Field field;

    // The player's tank on the field.
    struct Player {
        // Anchor cell: the upper-left cell of the tank's 2 x 2 footprint.
        int32_t playerX = 0;
        int32_t playerY = 0;
        // Steering (and with it firing) is allowed.
        bool permissionActions = true;
        // -2 blocked, -1 free, for every cell, as the map stood at the tank's
        // last grid step (kept up to date cell by cell; PlayerController::gridStep).
        Grid weightMapPlayer;
        // The map's cells as the last grid step left them before the footprint
        // went in, and which of them hold the player's code (row * width +
        // column): every other cell's weight still stands.
        Grid seenMap;
        std::vector<int32_t> playerCells;
        // The player's bullets in flight (two at most from grade 3).
        int BulletsFromPlayer = 0;
        // The level's tank, set as it starts.
        engine::Ref<PlayerTrigger> playerObject;
    };
    Player player;

    // The game scene's level-ending behaviour; it sets itself here as it starts.
    engine::Ref<GameLevelProgress> gameProgress;

    // The enemies of the level.
    struct Enemies {
        // The tanks the spawner built, in roster order.
        Objects tanks;
        // The reserve icons beside the field, one per tank still to come.
        Objects InterfaceAIList;
        // Every explosion of an enemy death.
        Objects blowList;
        // The path-finding overlay's markers (shown with AIMovement::check).
        Objects sadasd;
        // The enemies enabled now, for the test that two footprints do not
        // overlap; handles, so a world torn down leaves no dangling entry.
        std::vector<engine::Ref<AIMovement>> live;
        // The enemies' shared engine sound is playing.
        bool moving = false;
    };
    Enemies enemies;

    // The bonus items of the level.
    struct Bonuses {
        // Every item placed, taken ones too (they wait off the field while
        // their sequences run on).
        Objects bonusSpawned;
        // The template chosen last.
        std::string templateToSpawn;
        // The item whose pickup is being announced, while its handlers run.
        engine::Ref<BonusesTrigger> announcing;
    };
    Bonuses bonuses;

    // Every bullet of the level, the player's two included.
    Objects bullets;

    // The sound sources of the game scene, found as the pieces start (by tag,
    // or as a part of the player's tank); a handle to a source of a scene that
    // is gone reads as null.
    struct Sounds {
        engine::Ref<engine::SoundSource> brickHitted;      // a brick part falls
        engine::Ref<engine::SoundSource> InvulbrickHitted; // steel rings
        engine::Ref<engine::SoundSource> bulletHitted;     // a bullet meets the border
        engine::Ref<engine::SoundSource> playerMoveSound;  // the player's engine (a part of its tank)
        engine::Ref<engine::SoundSource> BulletFired;      // the player's gun (a part of its tank)
        engine::Ref<engine::SoundSource> SMove;            // the enemies' engine
        engine::Ref<engine::SoundSource> SoundDieAI;       // an enemy's explosion
        engine::Ref<engine::SoundSource> Explosion;        // the base falls
        engine::Ref<engine::SoundSource> SoundSpawnBonus;  // an item is placed
    };
    Sounds sounds;
};

class LevelScope {
public:
    // The level's value; the one place it lives for the run. Inline and without
    // a lookup: the path planner and the player's grid step read it every frame.
    static Level& level() { return level_; }

    // The order of the clear: every list's objects are destroyed in this order,
    // then every list is emptied. It is the order the level endings and the
    // menu's restarts have always used, so their destruction callbacks run in
    // the same order.
    enum class List : int {
        FieldObjects,  // field.allObject: every object the map build placed
        DebugLabels,   // enemies.sadasd: the path-finding overlay markers
        Explosions,    // enemies.blowList
        EnemyTanks,    // enemies.tanks
        SpawnPoints,   // field.spawnObjects
        ReserveIcons,  // enemies.InterfaceAIList
        Bullets,       // bullets: every bullet of the level
        BonusItems,    // bonuses.bonusSpawned
        BaseRing,      // field.baseTexture: the ring's walls (their objects are field objects)
        Count
    };
    static const char* name(List l);

    // Destroys every list's objects in order, then empties them all. The rest
    // of the value (the grids, the sounds, the flags) stays until the next
    // level's pieces write it, as it always did. A list of the order with no
    // member behind it is a logged error.
    static void clear(engine::World& w);
    // The whole value as at process start, without destroying anything (its
    // objects belong to a world that is gone): tests, tools, a fresh run.
    static void resetProcess();

    // Entries still held over all lists, and the live objects among them.
    static size_t entries();
    static std::vector<engine::GameObject*> aliveObjects();
    // Lists of the order with no member of the value behind them, by name.
    static std::vector<std::string> missing();

private:
    // The level's one home, for the whole run (LevelScope.cpp).
    static Level level_;
};

} // namespace game
