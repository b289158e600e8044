#include "game/autoplay/AnchorSearch.h"

#include <algorithm>
#include <cstring>

namespace game {

using namespace anchors;

namespace {

constexpr int kN = kSide;
// The anchor index one step away in each of kFacings (up, left, down, right).
constexpr int kIndexStep[4] = {kN, -1, -kN, 1};

} // namespace

StepCosts::StepCosts() { steps_.assign(static_cast<size_t>(kN * kN * 4), -1); }

bool StepCosts::stepFrom(const Grid& g, const Grid& floor, int x, int y, int fi) {
    const Facing f = kFacings[static_cast<size_t>(fi)];
    int8_t& slot = steps_[static_cast<size_t>(index(x, y) * 4 + fi)];
    const int8_t was = slot;
    slot = -1;
    if (!validAnchor(x + dx(f), y + dy(f))) return was != slot;
    int r[2], cc[2];
    leadingCells(x, y, f, r, cc);
    int step = kMoveCost;
    bool blocked = false;
    for (int k = 0; k < 2; ++k) {
        const int32_t code = codeAt(g, r[k], cc[k]);
        if (code == cell::kBrick) step += kBrickCost;
        else if (!open(code)) blocked = true;
    }
    if (!blocked) {
        // On ice a press slides the tank on for several cells, past the aim.
        if (codeAt(floor, y + dy(f), x + dx(f)) == cell::kIce) step += kIceCost;
        slot = static_cast<int8_t>(step / kCostUnit);
    }
    return was != slot;
}

bool StepCosts::stepsFrom(const Grid& g, const Grid& floor, int x, int y) {
    bool changed = false;
    for (int fi = 0; fi < 4; ++fi) changed = stepFrom(g, floor, x, y, fi) || changed;
    return changed;
}

bool StepCosts::stepsThrough(const Grid& g, const Grid& floor, int r, int c) {
    // The leading cells of a step (leadingCells): right from column c - 2 and
    // left from c + 1 on rows r and r + 1; up from row r - 1 and down from
    // r + 2 on columns c - 1 and c. Facings in kFacings order: up, left, down, right.
    struct At { int x, y, fi; };
    const At at[8] = {{c - 1, r - 1, 0}, {c, r - 1, 0}, {c + 1, r, 1}, {c + 1, r + 1, 1},
                      {c - 1, r + 2, 2}, {c, r + 2, 2}, {c - 2, r, 3}, {c - 2, r + 1, 3}};
    bool changed = false;
    for (const At& a : at)
        if (validAnchor(a.x, a.y)) changed = stepFrom(g, floor, a.x, a.y, a.fi) || changed;
    return changed;
}

void StepCosts::update(const Grid& g, const Grid* floorGrid) {
    const Grid& floor = floorGrid ? *floorGrid : g;
    // A step from anchor (x, y) reads columns x-1..x+2 and rows y-2..y+1, so
    // a cell (r, c) touches anchors x in c-2..c+1, y in r-1..r+2.
    if (g.rows != gridRows_ || g.cols != gridCols_ || (floorGrid && floorGrid->cells != floorCopy_)) {
        gridRows_ = g.rows;
        gridCols_ = g.cols;
        gridCopy_ = g.cells;
        if (floorGrid) floorCopy_ = floorGrid->cells;
        for (int y = 1; y <= kN; ++y)
            for (int x = 0; x < kN; ++x) stepsFrom(g, floor, x, y);
        ++version_;
        return;
    }
    // Only the steps whose leading cells changed: the player's own tank
    // moving changes cells but no step, and the costs worked out so far
    // are kept then. The grid is compared a block at a time: most blocks
    // did not change.
    bool changed = false;
    const size_t n = g.cells.size();
    const int32_t* now = g.cells.data();
    int32_t* was = gridCopy_.data();
    constexpr size_t kBlock = 16;
    for (size_t k0 = 0; k0 < n; k0 += kBlock) {
        const size_t k1 = std::min(n, k0 + kBlock);
        if (std::memcmp(now + k0, was + k0, (k1 - k0) * sizeof(int32_t)) == 0) continue;
        for (size_t k = k0; k < k1; ++k) {
            if (now[k] == was[k]) continue;
            was[k] = now[k];
            changed = stepsThrough(g, floor, static_cast<int>(k) / g.cols, static_cast<int>(k) % g.cols) || changed;
        }
    }
    if (changed) ++version_;
}

AnchorSearch::AnchorSearch(bool keeps) : keepsFrom(keeps) {
    cost.assign(static_cast<size_t>(kN * kN), kUnreached);
    if (keepsFrom) from.assign(static_cast<size_t>(kN * kN), -1);
    for (auto& b : buckets) b.reserve(static_cast<size_t>(kN * 4));
}

void AnchorSearch::begin(int s, uint32_t stepsVersion) {
    ++epoch;
    start = s;
    version = stepsVersion;
    // Copied from a table made once: a fill of 625 costs is not vectorised.
    static const std::vector<int32_t> kNone(static_cast<size_t>(kN * kN), kUnreached);
    std::memcpy(cost.data(), kNone.data(), kNone.size() * sizeof(int32_t));
    if (keepsFrom) std::memset(from.data(), 0xff, from.size() * sizeof(int16_t)); // -1 in every slot
    // Every step costs a whole number of units under the ring's 64 buckets,
    // so the open costs span less than the ring.
    static_assert((kMoveCost + 2 * kBrickCost + kIceCost) / kCostUnit < 64);
    // Only the buckets still holding entries (a search stopped early) have any.
    for (uint64_t left = filled; left != 0; left &= left - 1) buckets[static_cast<size_t>(std::countr_zero(left))].clear();
    cost[static_cast<size_t>(s)] = 0;
    buckets[0].push_back(static_cast<int16_t>(s));
    filled = 1;
    u = 0;
}

void AnchorSearch::takeBucket(const int8_t* steps) {
    // The questions asked of each anchor taken are fixed for the whole
    // bucket: one loop for each kind, no test of them per step.
    if (keepsFrom) watch ? takeBucketAs<true, true>(steps) : takeBucketAs<true, false>(steps);
    else watch ? takeBucketAs<false, true>(steps) : takeBucketAs<false, false>(steps);
}

template <bool KeepsFrom, bool Watch>
void AnchorSearch::takeBucketAs(const int8_t* steps) {
    u += std::countr_zero(std::rotr(filled, u & 63));
    auto& bucket = buckets[static_cast<size_t>(u & 63)];
    int32_t* const costs = cost.data();
    int16_t* const froms = from.data();
    // Entries pushed into this bucket while it is walked would have a greater
    // cost: none, since every step costs at least one unit.
    for (size_t k = 0; k < bucket.size(); ++k) {
        const int i = bucket[k];
        if (costs[i] != u * kCostUnit) continue;
        if constexpr (Watch)
            if (watch[i]) seen->push_back(static_cast<int16_t>(i));
        const int8_t* st = steps + i * 4;
        for (int fi = 0; fi < 4; ++fi) {
            if (st[fi] < 0) continue;
            const int n = i + kIndexStep[fi];
            const int nu = u + st[fi];
            if (nu * kCostUnit < costs[n]) {
                costs[n] = nu * kCostUnit;
                if constexpr (KeepsFrom) froms[n] = static_cast<int16_t>(i);
                buckets[static_cast<size_t>(nu & 63)].push_back(static_cast<int16_t>(n));
                filled |= uint64_t{1} << (nu & 63);
            }
        }
    }
    bucket.clear();
    filled &= ~(uint64_t{1} << (u & 63));
}

} // namespace game
