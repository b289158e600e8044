#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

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

// Insertion sort for a handful of keys.
void sortFew(uint64_t* first, uint64_t* last) {
    if (last - first < 2) return;
    for (uint64_t* i = first + 1; i < last; ++i)
        for (uint64_t* j = i; j > first && j[-1] > j[0]; --j) std::swap(j[-1], j[0]);
}

// The largest float below v (v itself for NaN and -inf).
float nextBelow(float v) {
    if (!(v > -std::numeric_limits<float>::infinity())) return v;
    if (v == 0.f) return -std::numeric_limits<float>::denorm_min();
    const uint32_t u = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(v > 0.f ? u - 1 : u + 1);
}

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
        std::erase_if(prev_, [id](uint64_t k) {
            return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id;
        });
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
        // Statics that move around leave empty cells behind; drop them once
        // they dominate so the grid tracks the live set.
        if (cells_.size() > 1024 && cells_.size() > 4 * nonEmptyCells_) rebuildGrid();
        break;
    case State::Free: break;
    }
}

// ---- Grid -----------------------------------------------------------------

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

// The last cell is the one holding the largest float below maxX: under
// strict overlap nothing can meet a box on its max edge, so a wall ending
// exactly on a grid line stays out of the next cell. Two overlapping boxes
// still always share a cell: each one's min lies below the other's max. A
// box of zero width keeps its one cell.
ContactSolver::CellRange ContactSolver::rangeOf(const Aabb& b) const {
    const int32_t x0 = cellOf(b.minX), y0 = cellOf(b.minY);
    return {x0, y0, std::max(x0, cellOf(nextBelow(b.maxX))), std::max(y0, cellOf(nextBelow(b.maxY)))};
}

uint32_t ContactSolver::findCell(int32_t cx, int32_t cy) const {
    if (tableKeys_.empty()) return kNone;
    const uint64_t key = pack(cx, cy);
    const size_t mask = tableKeys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
    for (;;) {
        const uint64_t k = tableKeys_[i];
        if (k == key) return tableVals_[i];
        if (k == kEmptyKey) return kNone;
        i = (i + 1) & mask;
    }
}

void ContactSolver::growTable() {
    const size_t capacity = std::max<size_t>(64, tableKeys_.size() * 2);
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

uint32_t ContactSolver::findOrAddCell(int32_t cx, int32_t cy) {
    const uint32_t found = findCell(cx, cy);
    if (found != kNone) return found;
    // Keep the load at most one half: probes stay short.
    if ((cells_.size() + 1) * 2 > tableKeys_.size()) growTable();
    const uint32_t c = static_cast<uint32_t>(cells_.size());
    cells_.push_back(Cell{cx, cy, 0, {}});
    const uint64_t key = pack(cx, cy);
    const size_t mask = tableKeys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
    while (tableKeys_[i] != kEmptyKey) i = (i + 1) & mask;
    tableKeys_[i] = key;
    tableVals_[i] = c;
    return c;
}

ContactSolver::Block ContactSolver::emptyBlock() {
    Block blk;
    for (int l = 0; l < 4; ++l) setLane(blk, l, kEmptyBox, 0, 0);
    return blk;
}

void ContactSolver::setLane(Block& blk, int lane, const Aabb& b, uint32_t tag, uint32_t id) {
    blk.minX[lane] = b.minX;
    blk.minY[lane] = b.minY;
    blk.maxX[lane] = b.maxX;
    blk.maxY[lane] = b.maxY;
    blk.tag[lane] = tag;
    blk.id[lane] = id;
}

void ContactSolver::gridInsert(uint32_t slot) {
    const Aabb& b = boxes_[slot];
    const CellRange r = rangeOf(b);
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const uint32_t tag =
                slot | (cx == r.x0 ? kFirstCol : 0u) | (cy == r.y0 ? kFirstRow : 0u);
            Cell& cell = cells_[findOrAddCell(cx, cy)];
            if (cell.count == 0) ++nonEmptyCells_;
            if (cell.count % 4 == 0) cell.blocks.push_back(emptyBlock());
            setLane(cell.blocks[cell.count / 4], cell.count % 4, b, tag, ids_[slot]);
            ++cell.count;
        }
    }
    if (bounds_.x0 > bounds_.x1) {
        bounds_ = r;
    } else {
        bounds_.x0 = std::min(bounds_.x0, r.x0);
        bounds_.y0 = std::min(bounds_.y0, r.y0);
        bounds_.x1 = std::max(bounds_.x1, r.x1);
        bounds_.y1 = std::max(bounds_.y1, r.y1);
    }
}

void ContactSolver::gridErase(uint32_t slot) {
    const CellRange r = rangeOf(boxes_[slot]);
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const uint32_t c = findCell(cx, cy);
            if (c == kNone) continue;
            Cell& cell = cells_[c];
            for (uint32_t i = 0; i < cell.count; ++i) {
                Block& blk = cell.blocks[i / 4];
                if ((blk.tag[i % 4] & kSlotMask) != slot) continue;
                // Fill the hole with the last box; the last lane becomes empty.
                const uint32_t last = cell.count - 1;
                Block& end = cell.blocks[last / 4];
                const uint32_t l = last % 4;
                setLane(blk, i % 4, {end.minX[l], end.minY[l], end.maxX[l], end.maxY[l]}, end.tag[l],
                        end.id[l]);
                setLane(end, l, kEmptyBox, 0, 0);
                if (l == 0) cell.blocks.pop_back();
                if (--cell.count == 0) --nonEmptyCells_;
                break;
            }
        }
    }
}

void ContactSolver::rebuildGrid() {
    cells_.clear();
    std::fill(tableKeys_.begin(), tableKeys_.end(), kEmptyKey);
    nonEmptyCells_ = 0;
    bounds_ = {1, 1, 0, 0};
    for (uint32_t s = 0; s < state_.size(); ++s)
        if (state_[s] == State::Grid) gridInsert(s);
}

// ---- Steps ----------------------------------------------------------------

void ContactSolver::addPair(uint32_t slotA, uint32_t slotB) {
    cur_.push_back(pairKey(ids_[slotA], ids_[slotB]));
    lastPair_[slotA] = stepNo_;
    lastPair_[slotB] = stepNo_;
}

void ContactSolver::queryStatics(uint32_t slot) {
    const Aabb b = boxes_[slot];
    for (uint32_t o : oversized_)
        if (b.overlaps(boxes_[o])) addPair(slot, o);

    const CellRange r = rangeOf(b);
    const int32_t x0 = std::max(r.x0, bounds_.x0), x1 = std::min(r.x1, bounds_.x1);
    const int32_t y0 = std::max(r.y0, bounds_.y0), y1 = std::min(r.y1, bounds_.y1);
    if (x0 > x1 || y0 > y1) return;

    // A pair sharing several cells is taken only in the first cell both
    // cover: the column where one of them starts, likewise the row. Walls are
    // tested four at a time; blocks without a hit (most) are skipped, and a
    // block's hits appended without branching, since whether a wall overlaps
    // is a coin toss the branch predictor keeps losing.
    const uint32_t id = ids_[slot];
    size_t hits = 0;
    auto visit = [&](const Cell& cell) {
        const uint32_t need = (cell.cx == r.x0 ? 0u : kFirstCol) | (cell.cy == r.y0 ? 0u : kFirstRow);
        if (hits_.size() < hits + 4 * cell.blocks.size()) {
            hits_.resize(2 * (hits + 4 * cell.blocks.size()));
            hitKeys_.resize(hits_.size());
        }
        uint32_t* slots = hits_.data();
        uint64_t* keys = hitKeys_.data();
        for (const Block& k : cell.blocks) {
            int32_t hit[4];
            for (int l = 0; l < 4; ++l)
                hit[l] = (b.minX < k.maxX[l]) & (k.minX[l] < b.maxX) & (b.minY < k.maxY[l]) &
                         (k.minY[l] < b.maxY) & ((k.tag[l] & need) == need);
            if ((hit[0] | hit[1] | hit[2] | hit[3]) == 0) continue; // the usual block
            for (int l = 0; l < 4; ++l) {
                slots[hits] = k.tag[l] & kSlotMask;
                keys[hits] = pairKey(id, k.id[l]);
                hits += static_cast<size_t>(hit[l]);
            }
        }
    };
    const int64_t span = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (span > static_cast<int64_t>(cells_.size())) {
        // A box wider than the occupied grid: walking the cells that exist
        // is cheaper than probing every coordinate.
        for (const Cell& cell : cells_)
            if (cell.cx >= x0 && cell.cx <= x1 && cell.cy >= y0 && cell.cy <= y1) visit(cell);
    } else {
        for (int32_t cy = y0; cy <= y1; ++cy) {
            for (int32_t cx = x0; cx <= x1; ++cx) {
                const uint32_t c = findCell(cx, cy);
                if (c != kNone) visit(cells_[c]);
            }
        }
    }
    if (hits == 0) return;
    uint64_t* const marks = lastPair_.data();
    const uint64_t now = stepNo_;
    marks[slot] = now;
    for (size_t i = 0; i < hits; ++i) marks[hits_[i]] = now;
    cur_.insert(cur_.end(), hitKeys_.begin(), hitKeys_.begin() + static_cast<std::ptrdiff_t>(hits));
}

void ContactSolver::sweepMoving() {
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
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Aabb& bi = boxes_[sweep_[i].slot];
        for (size_t j = i + 1; j < sweep_.size() && sweep_[j].minX < bi.maxX; ++j)
            if (bi.overlaps(boxes_[sweep_[j].slot])) addPair(sweep_[i].slot, sweep_[j].slot);
    }
}

void ContactSolver::step(std::vector<ContactEvent>& out) {
    ++stepNo_;
    cur_.clear();
    for (uint32_t m : moving_) queryStatics(m);
    sweepMoving();
    finishStep(out);
}

void ContactSolver::stepAllPairs(std::vector<ContactEvent>& out) {
    ++stepNo_;
    cur_.clear();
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

// Turns this step's pairs (cur_, unsorted) into events against last step's
// (prev_, sorted). Sorting a few hundred pairs every step would cost as much
// as finding them, yet from one step to the next most pairs stay: so each
// pair is looked up in prev_ and marked there, only the new ones are sorted,
// and one merge then yields the events and the next prev_. The lookup goes
// through an index of prev_ by first id (ids of one scene lie close
// together), else by binary search.
void ContactSolver::finishStep(std::vector<ContactEvent>& out) {
    const size_t np = prev_.size();
    const uint64_t* const prev = prev_.data();
    marks_.assign(np, 0);
    fresh_.clear();
    const uint32_t minA = np ? static_cast<uint32_t>(prev[0] >> 32) : 0;
    const uint64_t range = np ? (prev[np - 1] >> 32) - minA + 1 : 0;
    if (np != 0 && range <= 64 * np + 4096) {
        if (firstAt_.size() < range) {
            firstAt_.resize(range);
            firstStamp_.resize(range, 0);
        }
        if (++stamp_ == 0) { // wrapped: old stamps could look current
            std::fill(firstStamp_.begin(), firstStamp_.end(), 0u);
            stamp_ = 1;
        }
        // Raw pointers: through the vectors, every store would make the
        // compiler reload their data pointers.
        uint32_t* const firstAt = firstAt_.data();
        uint32_t* const stamps = firstStamp_.data();
        uint8_t* const marks = marks_.data();
        const uint32_t stamp = stamp_;
        for (size_t i = np; i-- > 0;) { // backwards: the first of each id wins
            const uint32_t a = static_cast<uint32_t>(prev[i] >> 32) - minA;
            firstAt[a] = static_cast<uint32_t>(i);
            stamps[a] = stamp;
        }
        for (uint64_t k : cur_) {
            // Wraps below minA. A stale entry could not give a false match,
            // only a long scan.
            const uint32_t a = static_cast<uint32_t>(k >> 32) - minA;
            size_t i = a < range && stamps[a] == stamp ? firstAt[a] : np;
            while (i < np && prev[i] < k) ++i; // among the pairs of the same first id
            if (i < np && prev[i] == k) marks[i] = 1;
            else fresh_.push_back(k);
        }
    } else {
        for (uint64_t k : cur_) {
            const uint64_t* at = std::lower_bound(prev, prev + np, k);
            if (at != prev + np && *at == k) marks_[static_cast<size_t>(at - prev)] = 1;
            else fresh_.push_back(k);
        }
    }
    if (fresh_.size() < 16) sortFew(fresh_.data(), fresh_.data() + fresh_.size());
    else std::sort(fresh_.begin(), fresh_.end());

    out.resize(np + fresh_.size()); // an event per last step's pair and per new one
    next_.resize(cur_.size());
    ContactEvent* o = out.data();
    uint64_t* kept = next_.data();
    using Phase = ContactEvent::Phase;
    auto emit = [&o](uint64_t k, Phase phase) {
        *o++ = {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), phase};
    };
    const uint8_t* const marks = marks_.data();
    const uint64_t* const fresh = fresh_.data();
    const size_t nf = fresh_.size();
    size_t i = 0, j = 0;
    while (i < np || j < nf) {
        if (j == nf || (i < np && prev[i] < fresh[j])) {
            emit(prev[i], marks[i] ? Phase::Stay : Phase::Exit);
            if (marks[i]) *kept++ = prev[i];
            ++i;
        } else {
            emit(fresh[j], Phase::Enter);
            *kept++ = fresh[j++];
        }
    }
    prev_.swap(next_);
}

} // namespace engine
