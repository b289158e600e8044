#pragma once
// Contact detection for box triggers. Pure C++: the collider components feed
// it boxes every physics step and turn its events into enter/stay/exit
// callbacks. Knows nothing about game objects; a box is just an id.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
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
// grid updated incrementally (a flat array of cells while they lie close
// together), so a field of thousands of walls costs a step nothing until a
// moving box comes near, and re-submitting them unchanged costs a lookup and
// a comparison per wall.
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
        if (next < ids_.size() && ids_[next] == id) {
            const State s = state_[next];
            if (!moving && (s == State::Grid || s == State::Oversized) &&
                std::memcmp(&boxes_[next], &box, sizeof(Aabb)) == 0) {
                hint_ = next;
                return;
            }
            // And the moving boxes, also handed over in the same order.
            if (moving && s == State::Moving) {
                Aabb& b = boxes_[next];
                b = box;
                if (b.minX > b.maxX) std::swap(b.minX, b.maxX);
                if (b.minY > b.maxY) std::swap(b.minY, b.maxY);
                hint_ = next;
                return;
            }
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
    size_t pairCount() const { return prevKeys_.size(); }
    float cellSize() const { return cellSize_; }

private:
    enum class State : uint8_t { Free, Grid, Oversized, Moving };

    // Static boxes of one grid cell, four to a block, one vector per field so
    // the four are tested at once. tag = slot | flags telling whether this
    // cell is the box's first column / first row, which picks one cell per
    // pair so a pair sharing several cells is reported once. Lanes past the
    // cell's count hold an empty box (min +inf, max -inf) that overlaps
    // nothing.
    using Lanes = float __attribute__((vector_size(16)));
    using LaneBits = uint32_t __attribute__((vector_size(16)));
    struct Block {
        Lanes minX, minY, maxX, maxY;
        LaneBits tag;
    };
    // The first four boxes inline (a cell of a wall field rarely holds more),
    // the rest in more.
    struct Cell {
        Block first;
        std::vector<Block> more;
        int32_t cx = 0, cy = 0;
        uint32_t count = 0;
    };
    struct CellRange {
        int32_t x0, y0, x1, y1;
    };
    // A new pair: its key (a << 32 | b, a < b) and the slot of its box a,
    // which finds a pair among last step's.
    struct Pair {
        uint64_t key;
        uint32_t slotA;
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
    bool inDense(const CellRange& r) const {
        return r.x0 >= bounds_.x0 && r.x1 <= bounds_.x1 && r.y0 >= bounds_.y0 && r.y1 <= bounds_.y1;
    }
    size_t denseIndex(int32_t cx, int32_t cy) const {
        return static_cast<size_t>(cy - bounds_.y0) * static_cast<size_t>(bounds_.x1 - bounds_.x0 + 1) +
               static_cast<size_t>(cx - bounds_.x0);
    }
    Cell* findCell(int32_t cx, int32_t cy);
    Cell& findOrAddCell(int32_t cx, int32_t cy);
    void growTable();
    void toDense();
    void toHashed();
    static Block emptyBlock();
    static Block& blockAt(Cell& c, uint32_t b) { return b == 0 ? c.first : c.more[b - 1]; }
    static void setLane(Block& blk, int lane, const Aabb& b, uint32_t tag);
    void gridInsert(uint32_t slot);
    void gridErase(uint32_t slot);
    void rebuildGrid();

    void beginStep();
    void notePair(uint64_t key, uint32_t slotA);
    void addPair(uint32_t slotA, uint32_t slotB);
    struct Probe;
    static size_t testBlock(const Block& k, const Probe& p, const LaneBits& need, uint64_t mover, uint64_t* out);
    template <bool kDense>
    void visitCells(uint32_t slot, const Aabb& b, const CellRange& r, int32_t x0, int32_t y0, int32_t x1,
                    int32_t y1);
    void queryStatics(uint32_t slot);
    void noteHits();
    void sweepMoving();
    void pairsAmongFew();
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

    // Grid, in one of two forms. Dense: cells_ is a flat array over bounds_,
    // row by row, so a query walks its cells without hashing; the form of a
    // field of walls. Hashed: cells_ holds the cells in use, found through an
    // open-addressed table from cell coordinates to an index in cells_; the
    // form while the walls are scattered too thinly for a flat array. A
    // change that leaves the dense bounds goes hashed; a step goes dense
    // again when the bounds allow.
    std::vector<Cell> cells_;
    bool dense_ = false;
    bool tryDense_ = false; // hashed cells changed since the last try
    std::vector<uint64_t> tableKeys_;
    std::vector<uint32_t> tableVals_;
    uint32_t tableShift_ = 64;
    size_t nonEmptyCells_ = 0;
    CellRange bounds_{1, 1, 0, 0}; // covers every grid entry; empty when x0 > x1

    uint64_t stepNo_ = 0;
    // Last step's pairs, sorted by key: keys and the slots of their boxes a;
    // during a step, prevKeys_ ends in a mark above every key.
    std::vector<uint64_t> prevKeys_;
    std::vector<uint32_t> prevSlotA_;
    size_t prevCount_ = 0;
    std::vector<uint8_t> marks_; // per last step's pair: found again
    std::vector<Pair> fresh_;    // this step's pairs not among last step's
    static constexpr size_t kFewFresh = 24; // sorted by rank up to this many
    size_t freshCount_ = 0;
    std::vector<uint64_t> nextKeys_; // the next prevKeys_
    std::vector<uint32_t> nextSlotA_;
    // Per slot: where the pairs whose box a it holds start in prevKeys_
    // (they lie together), kNone when it has none.
    std::vector<uint32_t> firstAt_;
    // This step's walls hit by moving boxes: moving slot << 32 | wall slot.
    std::vector<uint64_t> hits_;
    size_t hitCount_ = 0;
    struct SweepItem {
        float minX;
        uint32_t slot;
    };
    std::vector<SweepItem> sweep_; // moving boxes by min x, kept between steps
    std::vector<float> sweepEdges_; // their edges in that order, four arrays
    // Up to this many moving boxes are tested against each other directly.
    static constexpr size_t kFewMoving = 64;
    std::vector<Block> few_; // their boxes, four to a block
    bool sweepStale_ = false;
};

} // namespace engine
