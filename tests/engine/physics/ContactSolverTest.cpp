#include "engine/physics/ContactSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace engine {
// Readable failures: "(3,7 Enter)".
static void PrintTo(const ContactEvent& e, std::ostream* os) {
    static const char* const names[] = {"Enter", "Stay", "Exit"};
    *os << '(' << e.a << ',' << e.b << ' ' << names[static_cast<int>(e.phase)] << ')';
}
} // namespace engine

namespace {

using engine::Aabb;
using engine::ContactEvent;
using engine::ContactSolver;
using Phase = ContactEvent::Phase;
using Events = std::vector<ContactEvent>;

constexpr Phase E = Phase::Enter, S = Phase::Stay, X = Phase::Exit;

// Both ways of stepping must give the same answers; every behavioural test
// runs through each.
enum class Mode { Grid, AllPairs };
void run(ContactSolver& s, Mode m, Events& out) {
    if (m == Mode::Grid) s.step(out);
    else s.stepAllPairs(out);
}
const char* modeName(Mode m) { return m == Mode::Grid ? "grid" : "all pairs"; }

Aabb box(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

struct Op {
    bool drop;
    uint32_t id;
    Aabb box;
    bool moving;
};
Op put(uint32_t id, Aabb b, bool moving) { return {false, id, b, moving}; }
Op movingBox(uint32_t id, Aabb b) { return put(id, b, true); }
Op wall(uint32_t id, Aabb b) { return put(id, b, false); }
Op drop(uint32_t id) { return {true, id, {}, false}; }

struct Frame {
    std::vector<Op> ops;
    Events expected;
};
struct Sequence {
    const char* name;
    std::vector<Frame> frames;
    float cellSize = 32.f;
};

TEST(ContactSolver, SequencesOfSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const float below240 = std::nextafter(240.f, 0.f);
    const std::vector<Sequence> table = {
        {"enter, stay, exit on touching, enter again",
         {{{wall(1, box(0, 0, 16, 16)), movingBox(2, box(20, 0, 8, 8))}, {}},
          {{movingBox(2, box(10, 0, 8, 8))}, {{1, 2, E}}},
          {{}, {{1, 2, S}}},
          {{movingBox(2, box(16, 0, 8, 8))}, {{1, 2, X}}},
          {{}, {}},
          {{movingBox(2, box(15.5f, 0, 8, 8))}, {{1, 2, E}}}}},
        {"moving against moving, sorted by (a, b)",
         {{{movingBox(3, box(0, 0, 10, 10)), movingBox(1, box(5, 5, 10, 10)),
            movingBox(2, box(8, 0, 4, 20))},
           {{1, 2, E}, {1, 3, E}, {2, 3, E}}},
          {{movingBox(1, box(10, 0, 10, 10))}, {{1, 2, S}, {1, 3, X}, {2, 3, S}}}}},
        {"static against static never reports",
         {{{wall(1, box(0, 0, 10, 10)), wall(2, box(5, 5, 10, 10))}, {}},
          {{wall(2, box(1, 1, 10, 10))}, {}}}},
        {"a pair whose both boxes turn static exits; moving again enters",
         {{{wall(1, box(0, 0, 10, 10)), movingBox(2, box(5, 5, 10, 10))}, {{1, 2, E}}},
          {{wall(2, box(5, 5, 10, 10))}, {{1, 2, X}}},
          {{}, {}},
          {{movingBox(2, box(5, 5, 10, 10))}, {{1, 2, E}}}}},
        {"remove mid-contact is silent; coming back overlapping enters",
         {{{wall(1, box(0, 0, 10, 10)), movingBox(2, box(5, 5, 10, 10)),
            movingBox(3, box(2, 2, 2, 2))},
           {{1, 2, E}, {1, 3, E}}},
          {{drop(2)}, {{1, 3, S}}},
          {{}, {{1, 3, S}}},
          {{movingBox(2, box(5, 5, 10, 10))}, {{1, 2, E}, {1, 3, S}}},
          {{drop(1)}, {}},
          {{wall(1, box(0, 0, 10, 10))}, {{1, 2, E}, {1, 3, E}}}}},
        {"removed and re-added between two steps is a new enter",
         {{{wall(1, box(0, 0, 10, 10)), movingBox(2, box(5, 5, 10, 10))}, {{1, 2, E}}},
          {{drop(2), movingBox(2, box(5, 5, 10, 10))}, {{1, 2, E}}},
          {{drop(1), wall(1, box(0, 0, 10, 10))}, {{1, 2, E}}},
          {{drop(7)}, {{1, 2, S}}}}},
        {"a moved or grown wall is found at its new place only",
         {{{wall(1, box(0, 0, 16, 16)), movingBox(2, box(500, 500, 8, 8))}, {}},
          {{wall(1, box(496, 496, 16, 16))}, {{1, 2, E}}},
          {{wall(1, box(0, 0, 16, 16))}, {{1, 2, X}}},
          {{movingBox(2, box(4, 4, 8, 8))}, {{1, 2, E}}},
          {{movingBox(2, box(20, 4, 8, 8))}, {{1, 2, X}}},
          {{wall(1, box(0, 0, 20.5f, 16))}, {{1, 2, E}}}}},
        {"negative and far-away coordinates",
         {{{wall(1, box(-1e6f, -1e6f, 64, 64)), movingBox(2, box(-1e6f + 60, -1e6f - 8, 8, 16))},
           {{1, 2, E}}},
          {{movingBox(2, box(-1e6f + 64, -1e6f - 8, 8, 16))}, {{1, 2, X}}},
          {{wall(3, box(-65, -65, 2, 2)), movingBox(2, box(-64.5f, -64.5f, 0.25f, 0.25f))},
           {{2, 3, E}}}}},
        {"huge and infinite boxes",
         {{{wall(1, box(-1e30f, -1e30f, 2e30f, 2e30f)), wall(2, box(3e5f, -7e5f, 16, 16)),
            movingBox(3, box(0, 0, 8, 8))},
           {{1, 3, E}}},
          {{movingBox(4, {-inf, -inf, inf, inf})}, {{1, 3, S}, {1, 4, E}, {2, 4, E}, {3, 4, E}}},
          {{drop(1)}, {{2, 4, S}, {3, 4, S}}}}},
        {"an inverted box counts with its corners swapped",
         {{{wall(1, box(0, 0, 10, 10)), movingBox(2, {12, 12, 8, 8})}, {{1, 2, E}}}}},
        // With cells of 48, 1/48 is inexact: the float just below 240 also
        // lands on grid line 5 once scaled, and must still meet a box ending at 240.
        {"a hair inside a grid line of a cell size that is no power of two",
         {{{wall(1, {192, 192, 240, 240}), movingBox(2, {below240, 192, 260, 240}),
            movingBox(3, {192, below240, 240, 260})},
           {{1, 2, E}, {1, 3, E}, {2, 3, E}}}},
         48.f},
    };

    for (Mode mode : {Mode::Grid, Mode::AllPairs}) {
        for (const Sequence& seq : table) {
            ContactSolver solver(seq.cellSize);
            Events out = {{9, 9, X}}; // must be cleared
            for (size_t f = 0; f < seq.frames.size(); ++f) {
                for (const Op& op : seq.frames[f].ops) {
                    if (op.drop) solver.remove(op.id);
                    else solver.upsert(op.id, op.box, op.moving);
                }
                run(solver, mode, out);
                EXPECT_EQ(out, seq.frames[f].expected)
                    << seq.name << ", step " << f << ", " << modeName(mode);
                const auto live = std::count_if(out.begin(), out.end(),
                                                [](const ContactEvent& e) { return e.phase != X; });
                EXPECT_EQ(solver.pairCount(), static_cast<size_t>(live)) << seq.name;
            }
        }
    }
}

TEST(ContactSolver, RemoveKeepsContainsAndPairCountCurrent) {
    ContactSolver solver;
    Events out;
    solver.upsert(1, box(0, 0, 10, 10), false);
    solver.upsert(2, box(5, 5, 10, 10), true);
    solver.step(out);
    ASSERT_EQ(solver.pairCount(), 1u);
    EXPECT_TRUE(solver.contains(2));
    solver.remove(2);
    EXPECT_FALSE(solver.contains(2));
    EXPECT_TRUE(solver.contains(1));
    EXPECT_EQ(solver.pairCount(), 0u); // ended at once, not at the next step
}

// Touching along an edge or at a corner is not a contact, in either mode,
// for walls and for moving boxes, and also when the shared edge lies exactly
// on a grid line (the walls below sit at cell boundaries of 32).
TEST(ContactSolver, TouchingEdgesNeverCount) {
    struct Case {
        const char* name;
        float dx, dy;
        bool overlaps;
    };
    const Case cases[] = {
        {"left", -10, 0, false},          {"right", 10, 0, false},
        {"top", 0, 10, false},            {"bottom", 0, -10, false},
        {"top-left", -10, 10, false},     {"top-right", 10, 10, false},
        {"bottom-left", -10, -10, false}, {"bottom-right", 10, -10, false},
        {"left, a hair in", -9.99f, 3, true}, {"corner, a hair in", 9.99f, -9.99f, true},
        {"same place", 0, 0, true},
    };
    const Aabb anchors[] = {box(54, 54, 10, 10), box(64, 64, 10, 10), box(-10, -10, 10, 10)};
    for (Mode mode : {Mode::Grid, Mode::AllPairs}) {
        for (bool otherMoves : {false, true}) {
            for (const Aabb& a : anchors) {
                for (const Case& c : cases) {
                    ContactSolver solver(32.f);
                    solver.upsert(1, a, otherMoves);
                    solver.upsert(2, {a.minX + c.dx, a.minY + c.dy, a.maxX + c.dx, a.maxY + c.dy},
                                  true);
                    Events out;
                    run(solver, mode, out);
                    const Events want = c.overlaps ? Events{{1, 2, E}} : Events{};
                    EXPECT_EQ(out, want) << c.name << " of box at " << a.minX << ", "
                                         << modeName(mode) << (otherMoves ? ", both moving" : "");
                }
            }
        }
    }
}

struct Placed {
    uint32_t id;
    Aabb box;
    bool moving;
};

TEST(ContactSolver, BoxesSpanningManyCellsReportEachPairOnce) {
    // Movers' ids just past the walls', and far from them: the sorting of
    // the pairs (more than 64 here) takes different paths.
    for (uint32_t firstMoverId : {256u, 4'000'000'000u}) {
        // Cells of 8: each wall covers 16..25 cells, the big movers hundreds.
        std::vector<Placed> boxes;
        uint32_t wallId = 1, moverId = firstMoverId;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                boxes.push_back(
                    {wallId++, box(-90.f + 32 * i, -90.f + 32 * j, 24 + 2 * i, 24 + 2 * j), false});
        // Two far walls leave the grid sparse, so a wide box walks the
        // existing cells instead of probing every coordinate.
        boxes.push_back({wallId++, box(600, 600, 16, 16), false});
        boxes.push_back({wallId++, box(-600, -600, 16, 16), false});
        boxes.push_back({wallId++, box(-2000, -2000, 4000, 4000), false}); // too big for the grid
        boxes.push_back({moverId++, box(-100, -100, 200, 200), true});     // covers most walls
        boxes.push_back({moverId++, box(-96, -40, 180, 8), true});         // long thin strip
        boxes.push_back({moverId++, box(-1000, 8, 2000, 2000), true});     // wider than the grid

        Events want;
        for (const Placed& p : boxes)
            for (const Placed& q : boxes)
                if (p.id < q.id && (p.moving || q.moving) && p.box.overlaps(q.box))
                    want.push_back({p.id, q.id, E});
        std::sort(want.begin(), want.end(), [](const ContactEvent& x, const ContactEvent& y) {
            return std::pair(x.a, x.b) < std::pair(y.a, y.b);
        });
        ASSERT_GT(want.size(), 64u);

        for (Mode mode : {Mode::Grid, Mode::AllPairs}) {
            ContactSolver solver(8.f);
            for (const Placed& p : boxes) solver.upsert(p.id, p.box, p.moving);
            Events out;
            run(solver, mode, out);
            EXPECT_EQ(out, want) << modeName(mode) << ", movers from id " << firstMoverId;
        }
    }
}

// A wall that keeps moving leaves empty cells behind until the grid is
// compacted; the walls and riders that stay must be found all along.
TEST(ContactSolver, LongSlidingWallKeepsEveryContact) {
    for (Mode mode : {Mode::Grid, Mode::AllPairs}) {
        ContactSolver solver(32.f);
        solver.upsert(1, box(0, 0, 16, 16), false);
        solver.upsert(4, box(4, 4, 8, 8), true);
        Events out;
        for (int i = 0; i < 3000; ++i) {
            const float x = 100.f + 40.f * static_cast<float>(i), y = -100.f - 24.f * static_cast<float>(i);
            solver.upsert(2, box(x, y, 64, 16), false);
            solver.upsert(3, box(x + 50, y + 2, 8, 8), true);
            run(solver, mode, out);
            const Phase p = i == 0 ? E : S;
            ASSERT_EQ(out, (Events{{1, 4, p}, {2, 3, p}})) << "step " << i << ", " << modeName(mode);
        }
    }
}

// ---- Randomized comparison ------------------------------------------------

// Small fixed generator, so the sequence is the same with every library.
struct Rng {
    uint64_t s;
    uint32_t next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    float real(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.f;
    }
};

// Positions and sizes often on multiples of 8, so edges land exactly on the
// 32-unit grid lines and boxes touch each other.
// Now and then far out, so the grid gets sparse and is compacted; never in a
// compact field, which stays as close as a field of walls.
float coord(Rng& r, bool compact) {
    if (r.chance(3) && !compact) return r.real(-6000, 6000);
    return r.chance(50) ? 8.f * static_cast<float>(r.below(64) - 32) : r.real(-256, 256);
}
Aabb randomBox(Rng& r, bool compact) {
    static const float sizes[] = {8, 16, 32, 64};
    float w = sizes[r.below(4)], h = sizes[r.below(4)];
    if (r.chance(10)) w = r.real(0, 40);
    if (r.chance(3)) w = 0; // still overlaps what it lies inside
    if (r.chance(3)) { w = 320; h = 96; } // many cells
    if (r.chance(1)) { w = 4e6f; h = 4e6f; } // beyond the per-box cell limit
    const float x = coord(r, compact), y = coord(r, compact);
    if (r.chance(2)) return {x + w, y, x, y + h}; // inverted
    return {x, y, x + w, y + h};
}

// Independent statement of the rules, used to check the reference itself.
struct Model {
    std::map<uint32_t, std::pair<Aabb, bool>> boxes;
    std::set<std::pair<uint32_t, uint32_t>> prev;

    void remove(uint32_t id) {
        boxes.erase(id);
        std::erase_if(prev, [id](const auto& p) { return p.first == id || p.second == id; });
    }
    Events step() {
        auto fix = [](Aabb b) {
            return Aabb{std::min(b.minX, b.maxX), std::min(b.minY, b.maxY),
                        std::max(b.minX, b.maxX), std::max(b.minY, b.maxY)};
        };
        std::set<std::pair<uint32_t, uint32_t>> now;
        for (auto i = boxes.begin(); i != boxes.end(); ++i)
            for (auto j = std::next(i); j != boxes.end(); ++j)
                if ((i->second.second || j->second.second) &&
                    fix(i->second.first).overlaps(fix(j->second.first)))
                    now.insert({i->first, j->first});
        std::map<std::pair<uint32_t, uint32_t>, Phase> phases;
        for (const auto& p : prev) phases[p] = now.count(p) ? S : X;
        for (const auto& p : now) if (!prev.count(p)) phases[p] = E;
        prev = now;
        Events ev;
        for (const auto& [p, ph] : phases) ev.push_back({p.first, p.second, ph});
        return ev;
    }
};

// Ids in creation order (close together, as the engine gives them), then
// scattered over the whole 32-bit range. The compact field keeps its walls
// close, as a level does, so the grid lies in a flat array, until a wall far
// out sends it back to hashed cells. Many moving boxes are swept by x
// against each other; a few dozen are tested pair by pair.
struct RandomCase {
    const char* name;
    uint32_t idFactor; // odd: ids stay distinct
    bool compact;
    int moving = 20;
};
void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }
class RandomSteps : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomSteps, GridMatchesAllPairsAndTheRules) {
    const uint32_t idFactor = GetParam().idFactor;
    const bool compact = GetParam().compact;
    Rng rng{20240611};
    ContactSolver grid(32.f), reference(32.f);
    Model model;
    std::map<uint32_t, std::pair<Aabb, bool>> present, gone;
    uint32_t created = 0;
    auto add = [&](bool moving) { present[++created * idFactor] = {randomBox(rng, compact), moving}; };
    for (int i = 0; i < 90; ++i) add(false);
    for (int i = 0; i < GetParam().moving; ++i) add(true);

    Events a, b;
    size_t enters = 0, exits = 0;
    for (int stepNo = 0; stepNo < 2000; ++stepNo) {
        for (auto it = present.begin(); it != present.end();) {
            auto& [bx, moving] = it->second;
            if (moving) {
                const float dx = rng.chance(50) ? 4.f * static_cast<float>(rng.below(5) - 2) : rng.real(-6, 6);
                const float dy = rng.chance(50) ? 4.f * static_cast<float>(rng.below(5) - 2) : rng.real(-6, 6);
                bx = {bx.minX + dx, bx.minY + dy, bx.maxX + dx, bx.maxY + dy};
                if (rng.chance(1)) bx = randomBox(rng, compact);
            } else if (rng.chance(1)) {
                bx = randomBox(rng, compact);
            }
            if (rng.chance(1)) moving = !moving;
            if (rng.chance(1)) {
                gone.insert(*it);
                grid.remove(it->first);
                reference.remove(it->first);
                model.remove(it->first);
                it = present.erase(it);
            } else {
                ++it;
            }
        }
        if (!gone.empty() && rng.chance(20)) {
            auto it = std::next(gone.begin(), rng.below(static_cast<int>(gone.size())));
            present.insert(*it);
            gone.erase(it);
        }
        if (rng.chance(3)) add(rng.chance(30));
        if (compact && stepNo == 1200) present[++created * idFactor] = {box(5000, -7000, 16, 16), false};

        // Everything is re-submitted every step, as the engine does.
        model.boxes = present;
        for (const auto& [id, entry] : present) {
            grid.upsert(id, entry.first, entry.second);
            reference.upsert(id, entry.first, entry.second);
        }
        grid.step(a);
        reference.stepAllPairs(b);
        const Events want = model.step();
        ASSERT_EQ(b, want) << "reference, step " << stepNo;
        ASSERT_EQ(a, b) << "grid, step " << stepNo;
        ASSERT_EQ(grid.pairCount(), model.prev.size());
        for (const auto& e : a) {
            enters += e.phase == E;
            exits += e.phase == X;
        }
    }
    // The run must actually exercise contacts, not pass on empty steps.
    EXPECT_GT(enters, 500u);
    EXPECT_GT(exits, 300u);
}

INSTANTIATE_TEST_SUITE_P(ContactSolver, RandomSteps,
                         ::testing::Values(RandomCase{"IdsInOrder", 1u, false},
                                           RandomCase{"IdsScattered", 2654435761u, false},
                                           RandomCase{"CompactField", 1u, true},
                                           RandomCase{"CompactFieldIdsScattered", 2654435761u, true},
                                           RandomCase{"ManyMoving", 1u, true, 150}),
                         [](const ::testing::TestParamInfo<RandomCase>& p) { return std::string(p.param.name); });

} // namespace
