#include "engine/physics/ContactSolver.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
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

// Pair keys per step number up to a few hundred; a byte-wise radix sort beats
// comparison sorting there, and bytes equal in every key are skipped (ids are
// small, so most of the 8 passes vanish).
void sortKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& tmp) {
    const size_t n = keys.size();
    if (n < 16) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    uint64_t any = 0, all = ~uint64_t{0};
    for (uint64_t k : keys) {
        any |= k;
        all &= k;
    }
    const uint64_t varying = any ^ all;
    tmp.resize(n);
    uint64_t* src = keys.data();
    uint64_t* dst = tmp.data();
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0) continue;
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i) ++count[(src[i] >> shift) & 0xFF];
        size_t sum = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i) dst[count[(src[i] >> shift) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys.data()) std::copy(src, src + n, keys.data());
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

void ContactSolver::upsert(uint32_t id, const Aabb& box, bool moving) {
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
    // The common case every step: an unchanged wall.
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
    case State::Moving: unlist(moving_); break;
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
    const float c = std::floor(v * invCell_);
    if (!(c >= static_cast<float>(-kCellLimit))) return -kCellLimit; // also NaN
    if (c > static_cast<float>(kCellLimit)) return kCellLimit;
    return static_cast<int32_t>(c);
}

ContactSolver::CellRange ContactSolver::rangeOf(const Aabb& b) const {
    return {cellOf(b.minX), cellOf(b.minY), cellOf(b.maxX), cellOf(b.maxY)};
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
    cells_.push_back(Cell{cx, cy, {}});
    const uint64_t key = pack(cx, cy);
    const size_t mask = tableKeys_.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> tableShift_);
    while (tableKeys_[i] != kEmptyKey) i = (i + 1) & mask;
    tableKeys_[i] = key;
    tableVals_[i] = c;
    return c;
}

void ContactSolver::gridInsert(uint32_t slot) {
    const Aabb& b = boxes_[slot];
    const CellRange r = rangeOf(b);
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            const uint32_t tag =
                slot | (cx == r.x0 ? kFirstCol : 0u) | (cy == r.y0 ? kFirstRow : 0u);
            auto& entries = cells_[findOrAddCell(cx, cy)].entries;
            if (entries.empty()) ++nonEmptyCells_;
            entries.push_back(Entry{b, tag});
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
            auto& entries = cells_[c].entries;
            for (size_t i = 0; i < entries.size(); ++i) {
                if ((entries[i].tag & kSlotMask) != slot) continue;
                entries[i] = entries.back();
                entries.pop_back();
                if (entries.empty()) --nonEmptyCells_;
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
    // cover: the column where one of them starts, likewise the row.
    auto visit = [&](const Cell& cell) {
        const bool firstCol = cell.cx == r.x0;
        const bool firstRow = cell.cy == r.y0;
        for (const Entry& e : cell.entries) {
            if (!b.overlaps(e.box)) continue;
            if ((firstCol || (e.tag & kFirstCol)) && (firstRow || (e.tag & kFirstRow)))
                addPair(slot, e.tag & kSlotMask);
        }
    };
    const int64_t span = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (span > static_cast<int64_t>(cells_.size())) {
        // A box wider than the occupied grid: walking the cells that exist
        // is cheaper than probing every coordinate.
        for (const Cell& cell : cells_)
            if (cell.cx >= x0 && cell.cx <= x1 && cell.cy >= y0 && cell.cy <= y1) visit(cell);
        return;
    }
    for (int32_t cy = y0; cy <= y1; ++cy) {
        for (int32_t cx = x0; cx <= x1; ++cx) {
            const uint32_t c = findCell(cx, cy);
            if (c != kNone) visit(cells_[c]);
        }
    }
}

void ContactSolver::sweepMoving() {
    sweep_.clear();
    for (uint32_t m : moving_) {
        const float minX = boxes_[m].minX;
        if (!std::isnan(minX)) sweep_.push_back({minX, m}); // NaN overlaps nothing
    }
    std::sort(sweep_.begin(), sweep_.end(),
              [](const SweepItem& p, const SweepItem& q) { return p.minX < q.minX; });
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

void ContactSolver::finishStep(std::vector<ContactEvent>& out) {
    sortKeys(cur_, sortTmp_);
    out.clear();
    using Phase = ContactEvent::Phase;
    auto emit = [&out](uint64_t k, Phase p) {
        out.push_back({static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), p});
    };
    size_t i = 0, j = 0;
    while (i < prev_.size() || j < cur_.size()) {
        if (j == cur_.size() || (i < prev_.size() && prev_[i] < cur_[j])) {
            emit(prev_[i++], Phase::Exit);
        } else if (i == prev_.size() || cur_[j] < prev_[i]) {
            emit(cur_[j++], Phase::Enter);
        } else {
            emit(cur_[j++], Phase::Stay);
            ++i;
        }
    }
    prev_.swap(cur_);
}

} // namespace engine
