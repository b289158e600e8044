// The player's grid step keeps its weight map up to date cell by cell; here
// it is held to the plain rebuild over every cell (footprint out, anchor,
// weights and the stale-footprint sweep, footprint in) through thousands of
// steps of a field that changes under it: tanks coming and going, walls
// falling, stale footprints, the tank driving, jumping and being built anew,
// a new level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/map/CellCode.h"
#include "game/map/Map.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerController.h"

using namespace game;

namespace {

// The whole step over every cell, written out plainly.
struct PlainStep {
    Grid map;
    Grid weights{26, 26};

    void footprint(int r, int c, int32_t code) {
        if (!map.inside(r, c) || !map.inside(r - 1, c + 1)) return;
        map(r, c) = map(r, c + 1) = map(r - 1, c) = map(r - 1, c + 1) = code;
    }
    // (oldY, oldX) the anchor before the step, (y, x) after it.
    void step(int oldY, int oldX, int y, int x) {
        footprint(oldY, oldX, cell::kFree);
        for (int r = 0; r < 26; ++r)
            for (int c = 0; c < 26; ++c) {
                const int32_t code = map(r, c);
                weights(r, c) = PlayerController::blocksPlayer(code) ? PlayerController::kBlocked : PlayerController::kFree;
                if (code == cell::kPlayer && r != y && c != x) map(r, c) = cell::kFree;
            }
        footprint(y, x, cell::kPlayer);
    }
};

} // namespace

TEST(PlayerGridStep, WeightMapAndSweepMatchTheFullRebuildThroughManyChanges) {
    engine::Log::setQuiet(true);
    engine::World w;
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int32_t codes[] = {cell::kFree, cell::kBrick, cell::kSteel, cell::kSpawn, cell::kPlayer, cell::kBaseWall,
                             cell::kWoods, cell::kWater, cell::kIce, cell::kBase, cell::kEnemy, 10, 12, -3};
    auto randomField = [&] {
        Grid g(26, 26);
        for (int32_t& c : g.cells) c = pick(3) == 0 ? codes[pick(11)] : cell::kFree;
        return g;
    };
    LevelScope::level().field.map = randomField();
    LevelScope::level().field.mapFPlayer = Grid(26, 26);
    PlainStep plain;
    plain.map = LevelScope::level().field.map;

    engine::GameObject* tank = w.createObject("Tank");
    PlayerController* pc = tank->addComponent<PlayerController>();
    auto place = [&](int y, int x) {
        tank->setPosition({static_cast<float>(x) * 32.f, static_cast<float>(y) * 32.f, 0});
        LevelScope::level().player.playerX = x;
        LevelScope::level().player.playerY = y;
    };
    place(12, 12);
    int differences = 0;
    for (int step = 0; step < 6000 && differences == 0; ++step) {
        // What the rest of the game does between two steps of the tank.
        switch (pick(10)) {
        case 0: case 1: case 2: { // an enemy moves: its footprint out, a cell on, in
            const int r = 1 + pick(25), c = pick(25), dr = pick(3) - 1, dc = pick(3) - 1;
            for (int32_t code : {cell::kFree, cell::kSpawn})
                if (LevelScope::level().field.map.inside(r + dr, c + dc)) LevelScope::level().field.map(r + dr, c + dc) = code;
            LevelScope::level().field.map(r, c) = cell::kEnemy;
            break;
        }
        case 3: LevelScope::level().field.map(pick(26), pick(26)) = codes[pick(14)]; break; // a wall falls, anything is written
        case 4: LevelScope::level().field.map(pick(26), pick(26)) = cell::kPlayer; break;  // a stale footprint
        case 5: // every enemy cell cleared at once (a tank's death)
            for (int32_t& c : LevelScope::level().field.map.cells)
                if (c == cell::kSpawn || c == cell::kEnemy) c = cell::kFree;
            break;
        case 6: { // the tank jumps (a respawn), its old footprint left where it was
            place(1 + pick(25), pick(25));
            break;
        }
        case 7:
            if (pick(40) == 0) { // a new level: a new field, a new tank
                LevelScope::level().field.map = randomField();
                w.destroy(tank);
                w.runFrame(0.02);
                tank = w.createObject("Tank");
                pc = tank->addComponent<PlayerController>();
                place(1 + pick(25), pick(25));
            }
            break;
        default: break;
        }
        // The tank drives a little (the step moves its anchor by it).
        const engine::Vec3 p = tank->position();
        const float d = static_cast<float>(pick(5) - 2) * 9.f;
        tank->setPosition(pick(2) ? engine::Vec3{std::clamp(p.x + d, 0.f, 800.f), p.y, 0}
                                  : engine::Vec3{p.x, std::clamp(p.y + d, 32.f, 800.f), 0});
        plain.map = LevelScope::level().field.map;
        const int oldY = LevelScope::level().player.playerY, oldX = LevelScope::level().player.playerX;
        pc->gridStep();
        plain.step(oldY, oldX, LevelScope::level().player.playerY, LevelScope::level().player.playerX);
        if (plain.map != LevelScope::level().field.map) {
            ADD_FAILURE() << "map differs after step " << step;
            ++differences;
        }
        if (plain.weights != LevelScope::level().player.weightMapPlayer) {
            ADD_FAILURE() << "weight map differs after step " << step;
            ++differences;
        }
    }
}
