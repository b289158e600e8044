#pragma once
// The computer player's way over the field: the anchors a tank may stand on
// (the lower-left cell of its 2 x 2 footprint), what one step out of each
// costs on the live grid (StepCosts), and the search for the least cost to
// every anchor from one start (AnchorSearch), worked out only as far as the
// questions asked of it need.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "game/map/CellCode.h"
#include "game/map/Facing.h"
#include "game/names/Grid.h"

namespace game {

namespace anchors {

// Anchors: columns 0..24, rows 1..25; by index (y - 1) * 25 + x.
inline constexpr int kSide = 25;
inline constexpr int kUnreached = 1 << 28;

inline int index(int x, int y) { return (y - 1) * kSide + x; }
inline bool validAnchor(int x, int y) { return x >= 0 && x < kSide && y >= 1 && y <= kSide; }

inline int dx(Facing f) { return f == Facing::Right ? 1 : f == Facing::Left ? -1 : 0; }
inline int dy(Facing f) { return f == Facing::Up ? 1 : f == Facing::Down ? -1 : 0; }

// Off the grid reads as steel.
inline int32_t codeAt(const Grid& g, int r, int c) { return g.at(r, c, cell::kSteel); }
// A cell the player's tank may stand on now.
inline bool open(int32_t code) {
    return code == cell::kFree || code == cell::kWoods || code == cell::kIce || code == cell::kPlayer;
}

// The two cells a tank at anchor (x, y) enters when it steps toward `f`.
inline void leadingCells(int x, int y, Facing f, int r[2], int c[2]) {
    switch (f) {
    case Facing::Right: r[0] = y; r[1] = y - 1; c[0] = c[1] = x + 2; break;
    case Facing::Left: r[0] = y; r[1] = y - 1; c[0] = c[1] = x - 1; break;
    case Facing::Up: r[0] = r[1] = y + 1; c[0] = x; c[1] = x + 1; break;
    default: r[0] = r[1] = y - 2; c[0] = x; c[1] = x + 1; break;
    }
}

// Costs of the plan, in frames of driving at four cells a second (60 fps).
inline constexpr int kMoveCost = 15;
inline constexpr int kBrickCost = 24; // a brick cell in the way: two shots and the wait for them
// A step onto ice: from there every press slides the tank one to six cells,
// steering gone until it stops, so a good player keeps off the ice unless
// there is no other way.
inline constexpr int kIceCost = 90;
// Every cost above is a multiple of this: the search counts in these units.
inline constexpr int kCostUnit = 3;
static_assert(kMoveCost % kCostUnit == 0 && kBrickCost % kCostUnit == 0 && kIceCost % kCostUnit == 0);

} // namespace anchors

// What each step costs, per anchor and facing (kFacings order) in cost units,
// 1 to 63, -1 where the way is shut. It depends only on the grid, and is
// worked out again only round the cells that changed since the last update.
class StepCosts {
public:
    StepCosts();
    // Brought up to the live grid `g`; `floor` is the level as loaded (where
    // the ice is), null for the live grid.
    void update(const Grid& g, const Grid* floor);
    const int8_t* data() const { return steps_.data(); }
    // Counts the changes of the costs (only real ones): a search over an
    // older version is out of date.
    uint32_t version() const { return version_; }

private:
    // The step costs out of anchor (x, y); true when any of them changed.
    bool stepsFrom(const Grid& g, const Grid& floor, int x, int y);
    // The one step out of anchor (x, y) toward kFacings[fi]; true when it changed.
    bool stepFrom(const Grid& g, const Grid& floor, int x, int y, int fi);
    // The steps that read cell (r, c) of the grid worked out again; true when any changed.
    bool stepsThrough(const Grid& g, const Grid& floor, int r, int c);

    std::vector<int8_t> steps_;
    uint32_t version_ = 0;
    // The grid the costs were worked out from.
    std::vector<int32_t> gridCopy_;
    int gridRows_ = 0, gridCols_ = 0;
    std::vector<int32_t> floorCopy_;
};

// Costs over the anchors from one start (brick costs extra), worked out
// only as far as the questions asked of them need: a Dijkstra over a ring
// of buckets that stops between buckets and goes on when asked for more.
// A cost not above frontier() is final (every step costs at least one
// unit), and so is the anchor it was reached from; the order the anchors
// are taken in is the whole search's, so ties are settled the same way
// however far it has gone.
struct AnchorSearch {
    std::vector<int32_t> cost;   // kSide * kSide, by anchor index
    std::vector<int16_t> from;   // the anchor each one was reached from (when kept)
    std::array<std::vector<int16_t>, 64> buckets;
    uint64_t filled = 0;         // the buckets holding entries, by bit
    int u = 0;                   // the bucket taken last, in cost units
    int start = -1;              // -1: nothing worked out
    uint32_t version = ~0u;      // the step costs it runs over (StepCosts::version())
    uint32_t epoch = 0;          // counts the begin()s: a new search
    bool keepsFrom;
    // Settled anchors worth noting as they are taken (the goal's candidates).
    const uint8_t* watch = nullptr;
    std::vector<int16_t>* seen = nullptr;

    explicit AnchorSearch(bool keepsFrom = false);
    void begin(int from, uint32_t stepsVersion);
    bool done() const { return filled == 0; }
    // The least cost any anchor not yet final may have (kUnreached when done).
    int32_t frontier() const {
        if (filled == 0) return anchors::kUnreached;
        // The steps cost five units and more, so most buckets are empty and are jumped over.
        return (u + std::countr_zero(std::rotr(filled, u & 63))) * anchors::kCostUnit;
    }
    // One more bucket, over the step costs `steps` (StepCosts::data()).
    void takeBucket(const int8_t* steps);
    template <bool KeepsFrom, bool Watch>
    void takeBucketAs(const int8_t* steps);
    // The final cost of anchor i, searching on as far as needed.
    int32_t settle(int i, const int8_t* steps) {
        while (filled != 0 && cost[static_cast<size_t>(i)] > frontier()) takeBucket(steps);
        return cost[static_cast<size_t>(i)];
    }
    // Anchor i's final cost if it is below `limit`, else kUnreached;
    // searches on no further than the limit needs.
    int32_t settleBelow(int i, int32_t limit, const int8_t* steps) {
        for (;;) {
            const int32_t c = cost[static_cast<size_t>(i)];
            const int32_t f = frontier();
            if (filled == 0 || c <= f) return c < limit ? c : anchors::kUnreached;
            if (f >= limit) return anchors::kUnreached; // its cost is at least the frontier's
            takeBucket(steps);
        }
    }
};

} // namespace game
