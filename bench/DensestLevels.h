#pragma once
// "The densest level", as the benchmarks mean it: the most colliders on the
// field when the level is built, the border's four strips left out (every
// level has them). Colliders are what the physics step, the walls' sprites
// and a hunter's field all grow with; filled cells do not tell the levels
// apart (a brick cell carries four colliders, a water cell one) and tie.
// A benchmark that plays "the densest level" runs on all three below.
//
// The list is worked out again from the level pictures by
// tests/bench/DensestLevelsTest.cpp, which fails when a redrawn level
// changes it (and prints the new one).
#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/names/Grid.h"
#include "game/scenes/FieldTemplates.h"

namespace bench {

struct DenseLevel {
    int world;
    int level;       // 1..35 in its world
    int colliders;   // on the field as built, the border left out
};

// Densest first.
inline constexpr std::array<DenseLevel, 3> kDensestLevels = {{
    {4, 32, 1236},
    {1, 35, 1180},
    {5, 31, 1098},
}};

// The level's number among all 175, as Levels/<n> names its picture.
inline int levelNumber(const DenseLevel& l) { return (l.world - 1) * 35 + l.level; }

// Colliders each cell code's template carries, counted on the templates
// themselves (so a template that gains or loses a collider moves the measure).
// The caller's world needs the assets set up, as for building a level.
inline std::array<int, 16> collidersPerCode(engine::World& w) {
    std::array<int, 16> per{};
    game::registerFieldTemplates(w);
    for (const game::KeyEntry& k : game::colourKey()) {
        const size_t before = w.findObjectsOfType<engine::Collider>().size();
        w.instantiate(k.templateName);
        per[static_cast<size_t>(k.code)] = static_cast<int>(w.findObjectsOfType<engine::Collider>().size() - before);
    }
    return per;
}

// The measure of one level picture's grid of codes.
inline int fieldColliders(const game::Grid& level, const std::array<int, 16>& per) {
    int n = 0;
    for (int32_t c : level.cells)
        if (c >= 0 && c < 16) n += per[static_cast<size_t>(c)];
    return n;
}

} // namespace bench
