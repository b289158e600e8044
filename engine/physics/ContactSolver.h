#pragma once
// Contact detection for box triggers. Pure C++: the collider components feed
// it boxes every physics step and turn its events into enter/stay/exit
// callbacks. Knows nothing about game objects; a box is just an id.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ContactEvent {
    uint32_t a = 0, b = 0; // a < b
    enum class Phase : uint8_t { Enter, Stay, Exit } phase = Phase::Enter;
    constexpr bool operator==(const ContactEvent&) const = default;
};

// Keeps the boxes between steps and reports, per step, which pairs started,
// kept or stopped overlapping. Only pairs with at least one moving box are
// tested; overlap is strict (Aabb::overlaps). Static boxes live in a uniform
// grid updated incrementally, so a field of thousands of walls re-submitted
// every step costs a lookup and a comparison per wall.
class ContactSolver {
public:
    // cellSize: grid cell edge in world units; must be positive and finite.
    explicit ContactSolver(float cellSize = 64.f);

    // Adds the box, or updates it (position, size, moving flag). A box given
    // with min > max on an axis is taken with its corners swapped.
    void upsert(uint32_t id, const Aabb& box, bool moving) {
        // Inline fast path for the bulk of every step: the walls, re-submitted
        // unchanged in the same order as last step.
        const uint32_t next = hint_ + 1;
        if (!moving && next < ids_.size() && ids_[next] == id &&
            (state_[next] == State::Grid || state_[next] == State::Oversized) &&
            std::memcmp(&boxes_[next], &box, sizeof(Aabb)) == 0) {
            hint_ = next;
            return;
        }
        upsertSlow(id, box, moving);
    }
    // Takes the box out. Its contacts end without exit events; if it comes
    // back while overlapping, that is a new enter. Unknown ids are ignored.
    void remove(uint32_t id);
    bool contains(uint32_t id) const { return slotOf_.count(id) != 0; }
    size_t size() const { return slotOf_.size(); }

    // Clears out, then fills it with this step's events sorted by (a, b).
    // A pair whose boxes have both become static ends with an exit.
    void step(std::vector<ContactEvent>& out);
    // Same results without the broadphase: every moving box against every
    // other box. The reference for tests and benchmarks.
    void stepAllPairs(std::vector<ContactEvent>& out);

    // Pairs overlapping as of the last step (minus those ended by remove).
    size_t pairCount() const { return prev_.size(); }
    float cellSize() const { return cellSize_; }

private:
    enum class State : uint8_t { Free, Grid, Oversized, Moving };

    // Static boxes of one grid cell, four to a block, one array per field so
    // the compiler tests the four at once. tag = slot | flags telling whether
    // this cell is the box's first column / first row, which picks one cell
    // per pair so a pair sharing several cells is reported once. Lanes past
    // the cell's count hold an empty box (min +inf, max -inf) that overlaps
    // nothing.
    struct Block {
        float minX[4], minY[4], maxX[4], maxY[4];
        uint32_t tag[4];
        uint32_t id[4];
    };
    struct Cell {
        int32_t cx, cy;
        uint32_t count = 0;
        std::vector<Block> blocks;
    };
    struct CellRange {
        int32_t x0, y0, x1, y1;
    };

    static constexpr uint32_t kFirstCol = 1u << 31;
    static constexpr uint32_t kFirstRow = 1u << 30;
    static constexpr uint32_t kSlotMask = kFirstRow - 1;

    void upsertSlow(uint32_t id, const Aabb& box, bool moving);
    uint32_t findSlot(uint32_t id);
    uint32_t allocSlot(uint32_t id);
    void attach(uint32_t slot, bool moving);
    void detach(uint32_t slot);

    int32_t cellOf(float v) const;
    CellRange rangeOf(const Aabb& b) const;
    uint32_t findCell(int32_t cx, int32_t cy) const;
    uint32_t findOrAddCell(int32_t cx, int32_t cy);
    void growTable();
    static Block emptyBlock();
    static void setLane(Block& blk, int lane, const Aabb& b, uint32_t tag, uint32_t id);
    void gridInsert(uint32_t slot);
    void gridErase(uint32_t slot);
    void rebuildGrid();

    void addPair(uint32_t slotA, uint32_t slotB);
    void queryStatics(uint32_t slot);
    void sweepMoving();
    void finishStep(std::vector<ContactEvent>& out);

    float cellSize_;
    float invCell_;

    // Per slot.
    std::vector<Aabb> boxes_;
    std::vector<uint32_t> ids_;
    std::vector<State> state_;
    std::vector<uint32_t> listPos_;   // index in moving_ or oversized_
    std::vector<uint64_t> lastPair_;  // step number of the slot's last contact
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<uint32_t, uint32_t> slotOf_;
    uint32_t hint_ = 0; // last slot looked up: re-submission in the same order hits slot + 1

    std::vector<uint32_t> moving_;
    std::vector<uint32_t> oversized_; // statics covering too many cells

    // Grid: open-addressed table from cell coordinates to an index in cells_.
    std::vector<Cell> cells_;
    std::vector<uint64_t> tableKeys_;
    std::vector<uint32_t> tableVals_;
    uint32_t tableShift_ = 64;
    size_t nonEmptyCells_ = 0;
    CellRange bounds_{1, 1, 0, 0}; // covers every grid entry; empty when x0 > x1

    uint64_t stepNo_ = 0;
    std::vector<uint64_t> prev_; // sorted pair keys (a << 32 | b) of the last step
    std::vector<uint64_t> cur_;     // this step's pairs, unsorted
    std::vector<uint64_t> fresh_;   // those not in prev_
    std::vector<uint64_t> next_;    // the next prev_
    std::vector<uint8_t> marks_;    // per prev_ entry: found again
    // Index of prev_ by first id: firstAt_[a - min] is live when
    // firstStamp_[a - min] == stamp_.
    std::vector<uint32_t> firstAt_, firstStamp_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> hits_;   // slots of the walls hit by one moving box
    std::vector<uint64_t> hitKeys_; // and their pair keys
    struct SweepItem {
        float minX;
        uint32_t slot;
    };
    std::vector<SweepItem> sweep_; // moving boxes by min x, kept between steps
    bool sweepStale_ = false;
};

} // namespace engine
