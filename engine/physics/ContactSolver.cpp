#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Cell coordinates are clamped to this, so far-away or infinite boxes map to
// a finite range and cell spans fit comfortably in 64 bits.
constexpr int32_t kCellLimit = 1 << 29;
// A static box covering more cells than this goes to a plain list instead of
// the grid, so one huge box cannot flood the grid with entries.
constexpr int64_t kMaxCellsPerBox = 256;
// Cannot be produced by pack(): coordinates stay within +-kCellLimit.
constexpr uint64_t kEmptyKey = 0x8000000080000000ull;

constexpr uint64_t pack(int32_t cx, int32_t cy) {
    return (uint64_t{static_cast<uint32_t>(cx)} << 32) | static_cast<uint32_t>(cy);
}

constexpr uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

// Bitwise, so an unchanged box (even one holding NaN) compares equal.
bool sameBits(const Aabb& a, const Aabb& b) {
    return std::bit_cast<uint32_t>(a.minX) == std::bit_cast<uint32_t>(b.minX) &&
           std::bit_cast<uint32_t>(a.minY) == std::bit_cast<uint32_t>(b.minY) &&
           std::bit_cast<uint32_t>(a.maxX) == std::bit_cast<uint32_t>(b.maxX) &&
           std::bit_cast<uint32_t>(a.maxY) == std::bit_cast<uint32_t>(b.maxY);
}

// With min <= max on both axes, two overlapping boxes always share a grid
// cell; an inverted box (from a negative scale, say) would not.
Aabb normalized(Aabb b) {
    if (b.minX > b.maxX) std::swap(b.minX, b.maxX);
    if (b.minY > b.maxY) std::swap(b.minY, b.maxY);
    return b;
}

// Overlaps nothing, even under strict comparisons with infinities.
constexpr Aabb kEmptyBox{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

// Above every pair key: a pair's first id is below its second.
constexpr uint64_t kAfterPairs = ~uint64_t{0};

using LaneMask = int32_t __attribute__((vector_size(16)));

// The event of pair key k: a and b in one store where the halves lie in
// memory as the event holds them.
inline void emit(ContactEvent* e, uint64_t k, ContactEvent::Phase phase) {
    if constexpr (std::endian::native == std::endian::little && offsetof(ContactEvent, b) == 4) {
        const uint64_t ab = std::rotl(k, 32);
        std::memcpy(static_cast<void*>(e), &ab, sizeof ab);
        e->phase = phase;
    } else {
        *e = {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), phase};
    }
}

#if !defined(__SSE2__)
// The largest float below v (v itself for NaN and -inf).
float nextBelow(float v) {
    if (!(v > -std::numeric_limits<float>::infinity())) return v;
    if (v == 0.f) return -std::numeric_limits<float>::denorm_min();
    const uint32_t u = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(v > 0.f ? u - 1 : u + 1);
}
#endif

} // namespace

ContactSolver::ContactSolver(float cellSize) : cellSize_(cellSize), invCell_(1.f / cellSize) {
    if (!(cellSize > 0.f) || !std::isfinite(cellSize) || !std::isfinite(invCell_))
        throw std::invalid_argument("ContactSolver: cell size must be positive and finite");
}

// ---- Boxes ----------------------------------------------------------------

uint32_t ContactSolver::findSlot(uint32_t id) {
    const uint32_t next = hint_ + 1;
    if (next < ids_.size() && ids_[next] == id && state_[next] != State::Free) return hint_ = next;
    if (hint_ < ids_.size() && ids_[hint_] == id && state_[hint_] != State::Free) return hint_;
    const auto it = slotOf_.find(id);
    if (it == slotOf_.end()) return kNone;
    return hint_ = it->second;
}

uint32_t ContactSolver::allocSlot(uint32_t id) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(ids_.size());
        if (slot > kSlotMask) throw std::length_error("ContactSolver: too many boxes");
        boxes_.emplace_back();
        ids_.push_back(0);
        state_.push_back(State::Free);
        listPos_.push_back(0);
        lastPair_.push_back(0);
        firstAt_.push_back(kNone);
    }
    ids_[slot] = id;
    lastPair_[slot] = 0;
    slotOf_.emplace(id, slot);
    hint_ = slot;
    return slot;
}

void ContactSolver::upsertSlow(uint32_t id, const Aabb& box, bool moving) {
    const Aabb b = normalized(box);
    uint32_t slot = findSlot(id);
    if (slot == kNone) {
        slot = allocSlot(id);
        boxes_[slot] = b;
        attach(slot, moving);
        return;
    }
    const State s = state_[slot];
    if (moving && s == State::Moving) {
        boxes_[slot] = b;
        return;
    }
    // An unchanged wall the inline path missed (out-of-order re-submission).
    if (!moving && s != State::Moving && sameBits(boxes_[slot], b)) return;
    detach(slot);
    boxes_[slot] = b;
    attach(slot, moving);
}

void ContactSolver::remove(uint32_t id) {
    const uint32_t slot = findSlot(id);
    if (slot == kNone) return;
    // Only a box that had contacts last step needs its pairs dropped, so
    // clearing a scene of untouched walls stays linear.
    if (stepNo_ != 0 && lastPair_[slot] == stepNo_) {
        size_t n = 0;
        for (size_t i = 0; i < prevKeys_.size(); ++i) {
            const uint64_t k = prevKeys_[i];
            firstAt_[prevSlotA_[i]] = kNone;
            if (static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id) continue;
            prevKeys_[n] = k;
            prevSlotA_[n++] = prevSlotA_[i];
        }
        prevKeys_.resize(n);
        prevSlotA_.resize(n);
        for (size_t i = n; i-- > 0;) firstAt_[prevSlotA_[i]] = static_cast<uint32_t>(i);
    }
    detach(slot);
    slotOf_.erase(id);
    freeSlots_.push_back(slot);
}

void ContactSolver::attach(uint32_t slot, bool moving) {
    if (moving) {
        state_[slot] = State::Moving;
        listPos_[slot] = static_cast<uint32_t>(moving_.size());
        moving_.push_back(slot);
        sweepStale_ = true;
        return;
    }
    const CellRange r = rangeOf(boxes_[slot]);
    const int64_t span = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1);
    if (span > kMaxCellsPerBox) {
        state_[slot] = State::Oversized;
        listPos_[slot] = static_cast<uint32_t>(oversized_.size());
        oversized_.push_back(slot);
        return;
    }
    state_[slot] = State::Grid;
    gridInsert(slot);
}

void ContactSolver::detach(uint32_t slot) {
    auto unlist = [this, slot](std::vector<uint32_t>& list) {
        const uint32_t pos = listPos_[slot];
        const uint32_t last = list.back();
        list[pos] = last;
        listPos_[last] = pos;
        list.pop_back();
    };
    const State s = state_[slot];
    state_[slot] = State::Free;
    switch (s) {
    case State::Moving:
        unlist(moving_);
        sweepStale_ = true;
        break;
    case State::Oversized: unlist(oversized_); break;
    case State::Grid:
        gridErase(slot);
        // Statics that move around leave empty hashed cells behind; drop them
        // once they dominate so the grid tracks the live set.
        if (!dense_ && cells_.size() > 1024 && cells_.size() > 4 * nonEmptyCells_) rebuildGrid();
        break;
    case State::Free: break;
    }
}

// ---- Grid -----------------------------------------------------------------

// The last cell is the one holding the largest float below maxX: under
// strict overlap nothing can meet a box on its max edge, so a wall ending
// exactly on a grid line stays out of the next cell. Two overlapping boxes
// still always share a cell: each one's min lies below the other's max. A
// box of zero width keeps its one cell.
#if defined(__SSE2__)

// The four edges at once, as the scalar code below takes them one by one,
// to the same results: a query costs one of these per moving box.
ContactSolver::CellRange ContactSolver::rangeOf(const Aabb& b) const {
    auto select = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    const __m128 v = _mm_setr_ps(b.minX, b.minY, b.maxX, b.maxY);
    // The largest float below each max: one step down in bits above zero,
    // one up below it; -denorm_min for zero; NaN and -inf as they are.
    const __m128i u = _mm_castps_si128(v);
    const __m128i pos = _mm_castps_si128(_mm_cmpgt_ps(v, _mm_setzero_ps()));
    const __m128i zero = _mm_castps_si128(_mm_cmpeq_ps(v, _mm_setzero_ps()));
    const __m128i finite = _mm_castps_si128(_mm_cmpgt_ps(v, _mm_set1_ps(-std::numeric_limits<float>::infinity())));
    __m128i below = _mm_add_epi32(u, _mm_or_si128(pos, _mm_set1_epi32(1))); // - 1 above zero, + 1 below
    below = select(zero, _mm_set1_epi32(static_cast<int32_t>(0x80000001u)), below); // -denorm_min
    below = select(finite, below, u);                                          // NaN and -inf stay
    const __m128 edges = _mm_castsi128_ps(select(_mm_setr_epi32(0, 0, -1, -1), below, u));
    // cellOf(): clamped (maxps yields its second operand for NaN), then floor.
    const float limit = static_cast<float>(kCellLimit);
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(edges, _mm_set1_ps(invCell_)), _mm_set1_ps(-limit)),
                                _mm_set1_ps(limit));
    const __m128i i = _mm_cvttps_epi32(t);
    const __m128i cells = _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(t, _mm_cvtepi32_ps(i))));
    alignas(16) int32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), cells);
    return {c[0], c[1], std::max(c[0], c[2]), std::max(c[1], c[3])};
}

#else

int32_t ContactSolver::cellOf(float v) const {
    // Monotonic in v (rounding and clamping both are), which is what makes
    // overlapping boxes share a cell even at exact grid lines.
    const float t = v * invCell_;
    if (!(t >= static_cast<float>(-kCellLimit))) return -kCellLimit; // also NaN
    if (t > static_cast<float>(kCellLimit)) return kCellLimit;
    // floor() without a library call: truncate, then step down below zero.
    const int32_t i = static_cast<int32_t>(t);
    return i - (t < static_cast<float>(i) ? 1 : 0);
}

ContactSolver::CellRange ContactSolver::rangeOf(const Aabb& b) const {
    const int32_t x0 = cellOf(b.minX), y0 = cellOf(b.minY);
    return {x0, y0, std::max(x0, cellOf(nextBelow(b.maxX))), std::max(y0, cellOf(nextBelow(b.maxY)))};
}

#endif

ContactSolver::Cell* ContactSolver::findCell(int32_t cx, int32_t cy) {
    if (dense_) {
        if (cx < bounds_.x0 || cx > bounds_.x1 || cy < bounds_.y0 || cy > bounds_.y1) return nullptr;
        return &cells_[denseIndex(cx, cy)];
    }
    if (tableKeys_.empty()) return nullptr;
    const uint64_t key = pack(cx, cy);
    const size_t mask = tableKeys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
    for (;;) {
        const uint64_t k = tableKeys_[i];
        if (k == key) return &cells_[tableVals_[i]];
        if (k == kEmptyKey) return nullptr;
        i = (i + 1) & mask;
    }
}

// Sizes the table for the cells held and one more, at most a quarter full.
void ContactSolver::growTable() {
    const size_t capacity = std::bit_ceil(std::max<size_t>(64, 4 * (cells_.size() + 1)));
    tableShift_ = 64 - static_cast<uint32_t>(std::countr_zero(capacity));
    tableKeys_.assign(capacity, kEmptyKey);
    tableVals_.assign(capacity, kNone);
    const size_t mask = capacity - 1;
    for (uint32_t c = 0; c < cells_.size(); ++c) {
        const uint64_t key = pack(cells_[c].cx, cells_[c].cy);
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
        while (tableKeys_[i] != kEmptyKey) i = (i + 1) & mask;
        tableKeys_[i] = key;
        tableVals_[i] = c;
    }
}

// Dense: the caller keeps to the bounds.
ContactSolver::Cell& ContactSolver::findOrAddCell(int32_t cx, int32_t cy) {
    if (dense_) return cells_[denseIndex(cx, cy)];
    if (Cell* found = findCell(cx, cy)) return *found;
    // Keep the load at most one half: probes stay short.
    if ((cells_.size() + 1) * 2 > tableKeys_.size()) growTable();
    const uint32_t c = static_cast<uint32_t>(cells_.size());
    Cell& cell = cells_.emplace_back();
    cell.first = emptyBlock();
    cell.cx = cx;
    cell.cy = cy;
    const uint64_t key = pack(cx, cy);
    const size_t mask = tableKeys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
    while (tableKeys_[i] != kEmptyKey) i = (i + 1) & mask;
    tableKeys_[i] = key;
    tableVals_[i] = c;
    tryDense_ = true;
    return cell;
}

void ContactSolver::toDense() {
    tryDense_ = false;
    const CellRange& b = bounds_;
    if (dense_ || b.x0 > b.x1) return;
    const int64_t area = (int64_t{b.x1} - b.x0 + 1) * (int64_t{b.y1} - b.y0 + 1);
    // A field of walls fills most of its bounds; a few boxes far apart
    // would make a huge array of holes, and those stay hashed.
    if (area > 4 * static_cast<int64_t>(nonEmptyCells_) + 4096) return;
    std::vector<Cell> flat(static_cast<size_t>(area));
    for (int32_t cy = b.y0; cy <= b.y1; ++cy) {
        for (int32_t cx = b.x0; cx <= b.x1; ++cx) {
            Cell& c = flat[denseIndex(cx, cy)];
            c.first = emptyBlock();
            c.cx = cx;
            c.cy = cy;
        }
    }
    for (Cell& c : cells_)
        if (c.count != 0) flat[denseIndex(c.cx, c.cy)] = std::move(c);
    cells_.swap(flat);
    dense_ = true;
}

void ContactSolver::toHashed() {
    std::vector<Cell> flat;
    flat.swap(cells_);
    dense_ = false;
    for (Cell& c : flat)
        if (c.count != 0) cells_.push_back(std::move(c));
    growTable();
    tryDense_ = true;
}

ContactSolver::Block ContactSolver::emptyBlock() {
    Block blk;
    for (int l = 0; l < 4; ++l) setLane(blk, l, kEmptyBox, 0);
    return blk;
}

void ContactSolver::setLane(Block& blk, int lane, const Aabb& b, uint32_t tag) {
    blk.minX[lane] = b.minX;
    blk.minY[lane] = b.minY;
    blk.maxX[lane] = b.maxX;
    blk.maxY[lane] = b.maxY;
    blk.tag[lane] = tag;
}

void ContactSolver::gridInsert(uint32_t slot) {
    const Aabb& b = boxes_[slot];
    const CellRange r = rangeOf(b);
    if (dense_ && !inDense(r)) toHashed();
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const uint32_t tag =
                slot | (cx == r.x0 ? kFirstCol : 0u) | (cy == r.y0 ? kFirstRow : 0u);
            Cell& cell = findOrAddCell(cx, cy);
            if (cell.count == 0) ++nonEmptyCells_;
            const uint32_t blk = cell.count / 4, lane = cell.count % 4;
            if (blk > 0 && lane == 0) cell.more.push_back(emptyBlock());
            setLane(blockAt(cell, blk), static_cast<int>(lane), b, tag);
            ++cell.count;
        }
    }
    if (bounds_.x0 > bounds_.x1) {
        bounds_ = r;
        tryDense_ = true;
    } else if (!inDense(r)) {
        bounds_.x0 = std::min(bounds_.x0, r.x0);
        bounds_.y0 = std::min(bounds_.y0, r.y0);
        bounds_.x1 = std::max(bounds_.x1, r.x1);
        bounds_.y1 = std::max(bounds_.y1, r.y1);
        tryDense_ = true;
    }
}

void ContactSolver::gridErase(uint32_t slot) {
    const CellRange r = rangeOf(boxes_[slot]);
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            Cell* const cell = findCell(cx, cy);
            if (!cell) continue;
            for (uint32_t i = 0; i < cell->count; ++i) {
                Block& blk = blockAt(*cell, i / 4);
                if ((blk.tag[i % 4] & kSlotMask) != slot) continue;
                // Fill the hole with the last box; the last lane becomes empty.
                const uint32_t last = cell->count - 1;
                Block& end = blockAt(*cell, last / 4);
                const int l = static_cast<int>(last % 4);
                setLane(blk, static_cast<int>(i % 4), {end.minX[l], end.minY[l], end.maxX[l], end.maxY[l]},
                        end.tag[l]);
                setLane(end, l, kEmptyBox, 0);
                if (l == 0 && last > 0) cell->more.pop_back();
                if (--cell->count == 0) --nonEmptyCells_;
                break;
            }
        }
    }
}

void ContactSolver::rebuildGrid() {
    cells_.clear();
    dense_ = false;
    std::fill(tableKeys_.begin(), tableKeys_.end(), kEmptyKey);
    nonEmptyCells_ = 0;
    bounds_ = {1, 1, 0, 0};
    for (uint32_t s = 0; s < state_.size(); ++s)
        if (state_[s] == State::Grid) gridInsert(s);
}

// ---- Steps ----------------------------------------------------------------

// Looks the pair up among last step's: marks it there if found, else keeps
// it as new. No branch on which: that is news to the predictor every step.
inline void ContactSolver::notePair(uint64_t key, uint32_t slotA) {
    const uint64_t* const prev = prevKeys_.data();
    size_t i = std::min<size_t>(firstAt_[slotA], prevCount_);
    while (prev[i] < key) ++i; // among the pairs of the same a; the end mark stops it
    const bool found = prev[i] == key;
    marks_[i] |= static_cast<uint8_t>(found);
    fresh_[freshCount_] = {key, slotA};
    freshCount_ += !found;
}

void ContactSolver::addPair(uint32_t slotA, uint32_t slotB) {
    const uint32_t a = ids_[slotA], b = ids_[slotB];
    if (fresh_.size() < freshCount_ + 2) fresh_.resize(2 * freshCount_ + 64);
    notePair(pairKey(a, b), a < b ? slotA : slotB);
    lastPair_[slotA] = stepNo_;
    lastPair_[slotB] = stepNo_;
}

namespace {

// Bit l set when lane l is.
inline uint32_t laneBits(LaneMask m) {
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_movemask_ps(std::bit_cast<__m128>(m)));
#else
    return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

} // namespace

// The box of one query, in every lane.
struct ContactSolver::Probe {
    Lanes minX, minY, maxX, maxY;
    explicit Probe(const Aabb& b)
        : minX{b.minX, b.minX, b.minX, b.minX}, minY{b.minY, b.minY, b.minY, b.minY},
          maxX{b.maxX, b.maxX, b.maxX, b.maxX}, maxY{b.maxY, b.maxY, b.maxY, b.maxY} {}
};

// Writes the block's boxes that overlap the probe and carry the flags in
// need from out[0] on, each as mover | its slot; returns how many. Without a
// branch on the outcome: whether a wall overlaps is a coin toss the branch
// predictor keeps losing, and so is whether a block holds one.
inline size_t ContactSolver::testBlock(const Block& k, const Probe& p, const LaneBits& need, uint64_t mover,
                                       uint64_t* out) {
    const LaneMask m = (p.minX < k.maxX) & (k.minX < p.maxX) & (p.minY < k.maxY) & (k.minY < p.maxY) &
                       std::bit_cast<LaneMask>((k.tag & need) == need);
    const uint32_t bits = laneBits(m);
    size_t n = 0;
    out[n] = mover | (k.tag[0] & kSlotMask);
    n += bits & 1;
    out[n] = mover | (k.tag[1] & kSlotMask);
    n += (bits >> 1) & 1;
    out[n] = mover | (k.tag[2] & kSlotMask);
    n += (bits >> 2) & 1;
    out[n] = mover | (k.tag[3] & kSlotMask);
    n += bits >> 3;
    return n;
}

// Appends to hits_ (from hitCount_ on) the walls overlapping the box of
// slot, b, in the cells x0..x1, y0..y1 (within r, the cells of b). A pair
// sharing several cells is taken only in the first cell both cover: the
// column where one of them starts, likewise the row.
template <bool kDense>
void ContactSolver::visitCells(uint32_t slot, const Aabb& b, const CellRange& r, int32_t x0, int32_t y0,
                               int32_t x1, int32_t y1) {
    const Probe probe(b);
    const uint64_t mover = uint64_t{slot} << 32;
    size_t hits = hitCount_;
    size_t room = hits_.size();
    uint64_t* out = hits_.data();
    auto visit = [&](const Cell& cell, uint32_t need) {
        // An empty cell of a flat array: corridors, open ground. The branch
        // goes the same way cell after cell.
        if (cell.count == 0) return;
        const size_t lanes = 4 * (1 + cell.more.size());
        if (room < hits + lanes) [[unlikely]] {
            hits_.resize(2 * (hits + lanes));
            room = hits_.size();
            out = hits_.data();
        }
        const LaneBits needs = {need, need, need, need};
        size_t h = hits + testBlock(cell.first, probe, needs, mover, out + hits);
        for (const Block& k : cell.more) h += testBlock(k, probe, needs, mover, out + h);
        hits = h;
    };
    if constexpr (kDense) {
        // The cells row by row in one loop: nested loops would end where the
        // branch predictor cannot guess, a row and a box at a time.
        const size_t w = static_cast<size_t>(x1 - x0) + 1, cells = w * static_cast<size_t>(y1 - y0 + 1);
        const size_t stride = static_cast<size_t>(bounds_.x1 - bounds_.x0) + 1;
        const Cell* row = cells_.data() + denseIndex(x0, y0);
        uint32_t rowNeed = y0 == r.y0 ? 0u : kFirstRow;
        const uint32_t colNeed = x0 == r.x0 ? 0u : kFirstCol;
        size_t col = 0;
        for (size_t c = 0; c < cells; ++c) {
            visit(row[col], rowNeed | (col == 0 ? colNeed : kFirstCol));
            const bool wrap = ++col == w;
            col = wrap ? 0 : col;
            row += wrap ? stride : 0;
            rowNeed = wrap ? kFirstRow : rowNeed;
        }
    } else {
        auto needOf = [&r](const Cell& cell) {
            return (cell.cx == r.x0 ? 0u : kFirstCol) | (cell.cy == r.y0 ? 0u : kFirstRow);
        };
        const int64_t span = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
        if (span > static_cast<int64_t>(cells_.size())) {
            // A box wider than the occupied grid: walking the cells that exist
            // is cheaper than probing every coordinate.
            for (const Cell& cell : cells_)
                if (cell.cx >= x0 && cell.cx <= x1 && cell.cy >= y0 && cell.cy <= y1) visit(cell, needOf(cell));
        } else {
            for (int32_t cy = y0; cy <= y1; ++cy) {
                for (int32_t cx = x0; cx <= x1; ++cx) {
                    if (const Cell* cell = findCell(cx, cy)) visit(*cell, needOf(*cell));
                }
            }
        }
    }
    hitCount_ = hits;
}

void ContactSolver::queryStatics(uint32_t slot) {
    const Aabb b = boxes_[slot];
    for (uint32_t o : oversized_)
        if (b.overlaps(boxes_[o])) addPair(slot, o);

    const CellRange r = rangeOf(b);
    const int32_t x0 = std::max(r.x0, bounds_.x0), x1 = std::min(r.x1, bounds_.x1);
    const int32_t y0 = std::max(r.y0, bounds_.y0), y1 = std::min(r.y1, bounds_.y1);
    if (x0 > x1 || y0 > y1) return;
    if (dense_) visitCells<true>(slot, b, r, x0, y0, x1, y1);
    else visitCells<false>(slot, b, r, x0, y0, x1, y1);
}

// notePair() for every wall hit by every moving box this step, in one loop
// (one loop per moving box would end where the predictor cannot guess), and
// through local pointers: through the members, every store would make the
// compiler reload them.
void ContactSolver::noteHits() {
    const size_t hits = hitCount_;
    if (fresh_.size() < freshCount_ + hits + 1) fresh_.resize(2 * (freshCount_ + hits + 1));
    const uint32_t* const ids = ids_.data();
    const uint64_t* const found = hits_.data();
    const uint32_t* const firstAt = firstAt_.data();
    const uint64_t* const prev = prevKeys_.data();
    const size_t np = prevCount_;
    uint8_t* const marks = marks_.data();
    Pair* const fresh = fresh_.data();
    size_t nf = freshCount_;
    uint64_t* const lastPair = lastPair_.data();
    const uint64_t now = stepNo_;
    for (size_t h = 0; h < hits; ++h) {
        const uint32_t m = static_cast<uint32_t>(found[h] >> 32), s = static_cast<uint32_t>(found[h]);
        const uint32_t id = ids[m], other = ids[s];
        lastPair[m] = now;
        lastPair[s] = now;
        const uint64_t key = pairKey(id, other);
        const uint32_t slotA = id < other ? m : s;
        size_t i = std::min<size_t>(firstAt[slotA], np);
        // Among the pairs of the same a (the end mark stops the scan): a wall
        // under two moving boxes now and then makes it one, seldom more, so
        // the first step is taken without a branch.
        i += prev[i] < key;
        while (prev[i] < key) ++i;
        const bool old = prev[i] == key;
        marks[i] |= static_cast<uint8_t>(old);
        fresh[nf] = {key, slotA};
        nf += !old;
    }
    freshCount_ = nf;
}

void ContactSolver::sweepMoving() {
    if (moving_.size() <= kFewMoving) {
        pairsAmongFew();
        return;
    }
    // The order by min x barely changes between steps: keep it and repair it
    // by insertion, rebuilding only when the set of moving boxes changed.
    if (sweepStale_) {
        sweep_.clear();
        for (uint32_t m : moving_) sweep_.push_back({0.f, m});
        sweepStale_ = false;
    }
    for (SweepItem& it : sweep_) {
        const float minX = boxes_[it.slot].minX;
        it.minX = std::isnan(minX) ? std::numeric_limits<float>::infinity() : minX; // NaN overlaps nothing
    }
    for (size_t i = 1; i < sweep_.size(); ++i)
        for (size_t j = i; j > 0 && sweep_[j].minX < sweep_[j - 1].minX; --j) std::swap(sweep_[j], sweep_[j - 1]);
    // The boxes in that order, one array per edge, so a box is tested against
    // the next four at once straight from memory rather than through its
    // slot; four empty boxes after the last (min +inf) end every scan. min x
    // is the order's own (NaN there as +inf, which overlaps nothing either).
    const size_t n = sweep_.size(), stride = n + 4;
    sweepEdges_.resize(4 * stride);
    float* const x0 = sweepEdges_.data();
    float* const y0 = x0 + stride;
    float* const x1 = y0 + stride;
    float* const y1 = x1 + stride;
    for (size_t i = 0; i < n; ++i) {
        const Aabb& b = boxes_[sweep_[i].slot];
        x0[i] = sweep_[i].minX;
        y0[i] = b.minY;
        x1[i] = b.maxX;
        y1[i] = b.maxY;
    }
    for (size_t i = n; i < stride; ++i) {
        x0[i] = y0[i] = kEmptyBox.minX;
        x1[i] = y1[i] = kEmptyBox.maxX;
    }
    auto load = [](const float* p) {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const float ax1 = x1[i];
        const Lanes ax0v = {x0[i], x0[i], x0[i], x0[i]}, ax1v = {ax1, ax1, ax1, ax1};
        const Lanes ay0v = {y0[i], y0[i], y0[i], y0[i]}, ay1v = {y1[i], y1[i], y1[i], y1[i]};
        // Lanes past the boxes that start before ax1 fail the test anyway.
        for (size_t j = i + 1; x0[j] < ax1; j += 4) {
            const LaneMask m = (ax0v < load(x1 + j)) & (load(x0 + j) < ax1v) & (ay0v < load(y1 + j)) &
                               (load(y0 + j) < ay1v);
            for (uint32_t bits = laneBits(m); bits != 0; bits &= bits - 1)
                addPair(sweep_[i].slot, sweep_[j + static_cast<size_t>(std::countr_zero(bits))].slot);
        }
    }
}

// Every moving box against every later one, four at a time: for a few dozen
// boxes cheaper than the sweep, whose loops end where the branch predictor
// cannot guess.
void ContactSolver::pairsAmongFew() {
    const size_t n = moving_.size();
    const size_t blocks = (n + 3) / 4;
    few_.resize(blocks);
    if (n % 4 != 0) few_[blocks - 1] = emptyBlock();
    for (size_t i = 0; i < n; ++i) setLane(few_[i / 4], static_cast<int>(i % 4), boxes_[moving_[i]], 0);
    // Lanes after lane l of a box's own block; the blocks after it take all.
    static constexpr LaneMask kAfter[4] = {{0, -1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}, {0, 0, 0, 0}};
    auto test = [](const Probe& p, const Block& k) {
        return (p.minX < k.maxX) & (k.minX < p.maxX) & (p.minY < k.maxY) & (k.minY < p.maxY);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const Probe probe(boxes_[moving_[i]]);
        const size_t own = i / 4;
        auto pairs = [&](size_t b, uint32_t bits) {
            for (; bits != 0; bits &= bits - 1) // seldom: moving boxes rarely touch
                addPair(moving_[i], moving_[4 * b + static_cast<size_t>(std::countr_zero(bits))]);
        };
        pairs(own, laneBits(test(probe, few_[own]) & kAfter[i % 4]));
        for (size_t b = own + 1; b < blocks; ++b) pairs(b, laneBits(test(probe, few_[b])));
    }
}

void ContactSolver::beginStep() {
    ++stepNo_;
    prevCount_ = prevKeys_.size();
    prevKeys_.push_back(kAfterPairs); // stops every scan among them
    marks_.assign(prevCount_ + 1, 0);
    freshCount_ = 0;
    if (fresh_.empty()) fresh_.resize(64); // room for the end mark at least
}

void ContactSolver::step(std::vector<ContactEvent>& out) {
    beginStep();
    if (tryDense_) toDense();
    hitCount_ = 0;
    for (uint32_t m : moving_) queryStatics(m);
    noteHits();
    sweepMoving();
    finishStep(out);
}

void ContactSolver::stepAllPairs(std::vector<ContactEvent>& out) {
    beginStep();
    const uint32_t n = static_cast<uint32_t>(boxes_.size());
    for (uint32_t m : moving_) {
        const Aabb b = boxes_[m];
        for (uint32_t s = 0; s < n; ++s) {
            const State st = state_[s];
            if (st == State::Free || s == m) continue;
            if (st == State::Moving && s < m) continue; // taken from the other side
            if (b.overlaps(boxes_[s])) addPair(m, s);
        }
    }
    finishStep(out);
}

// Turns this step's pairs into events against last step's (prevKeys_,
// sorted). Sorting a few hundred pairs every step would cost as much as
// finding them, yet from one step to the next most pairs stay: so each pair
// was looked up in last step's as it was found (among the pairs of its box
// a, which start at firstAt_[slot of a]) and marked there, only the new ones
// are sorted here, and one merge yields the events, the next pairs and their
// index.
void ContactSolver::finishStep(std::vector<ContactEvent>& out) {
    const size_t np = prevCount_, nf = freshCount_;
    if (nf <= kFewFresh) {
        // A handful: each goes where the count of smaller keys puts it, found
        // without a branch (keys are distinct), as an insertion sort's
        // comparisons would not be.
        Pair few[kFewFresh];
        std::copy(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(nf), few);
        for (size_t i = 0; i < nf; ++i) {
            size_t rank = 0;
            for (size_t j = 0; j < nf; ++j) rank += few[j].key < few[i].key;
            fresh_[rank] = few[i];
        }
    } else {
        std::sort(fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(nf),
                  [](const Pair& x, const Pair& y) { return x.key < y.key; });
    }
    fresh_[nf] = {kAfterPairs, 0};

    // Raw pointers: through the vectors, every store would make the compiler
    // reload their data pointers.
    uint32_t* const firstAt = firstAt_.data();
    const uint64_t* const prev = prevKeys_.data();
    const uint32_t* const prevA = prevSlotA_.data();
    out.resize(np + nf); // an event per last step's pair and per new one
    nextKeys_.resize(np + nf + 1); // room for the store of a last pair that ends
    nextSlotA_.resize(np + nf + 1);
    ContactEvent* o = out.data();
    uint64_t* const keptKeys = nextKeys_.data();
    uint32_t* const keptA = nextSlotA_.data();
    const Pair* fresh = fresh_.data();
    const uint8_t* const marks = marks_.data();
    using Phase = ContactEvent::Phase;
    uint32_t n = 0;
    // The pairs of one a come together, so the first of them to be kept
    // indexes a anew; one that ends before any is kept unindexes it, which is
    // how a slot whose pairs all end goes back to kNone.
    uint32_t lastA = kNone;
    auto keep = [&](uint64_t key, uint32_t a, uint32_t m) {
        keptKeys[n] = key; // overwritten unless kept
        keptA[n] = a;
        const bool first = a != lastA;
        const uint32_t at = m ? n : kNone;
        firstAt[a] = first ? at : firstAt[a];
        lastA = first && m ? a : lastA;
        n += m;
    };
    for (size_t i = 0; i < np; ++i) {
        const uint64_t k = prev[i];
        for (; fresh->key < k; ++fresh) {
            emit(o++, fresh->key, Phase::Enter);
            keep(fresh->key, fresh->slotA, 1);
        }
        const uint8_t m = marks[i];
        emit(o++, k, m ? Phase::Stay : Phase::Exit);
        keep(k, prevA[i], m);
    }
    for (; fresh->key != kAfterPairs; ++fresh) {
        emit(o++, fresh->key, Phase::Enter);
        keep(fresh->key, fresh->slotA, 1);
    }
    nextKeys_.resize(n);
    nextSlotA_.resize(n);
    prevKeys_.swap(nextKeys_);
    prevSlotA_.swap(nextSlotA_);
}

} // namespace engine
