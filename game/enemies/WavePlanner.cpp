// The hunters' planner: the same weight map as the literal flood, cell for
// cell, without scanning the whole grid in every wave.
//
// Why it can skip the scan: a cell holds the value j at its turn in wave j
// only if wave j-1 wrote it (the copy writes -2, -1 and the target's 0, and
// wave j writes nothing but j+1). So each wave keeps a bitset, one word per
// 64 columns of a row, of the cells it wrote; the next wave walks those bits
// in the literal scan order (rows upward, columns rightward) and expands a
// cell if it still holds its number at its turn, the literal scan's own test.
// A cell overwritten by a later down or right move is written again, so it
// turns up, with its new number, in the next wave, as it does in the scan.
// Writes land in the weight map at once, in the same order, so every move
// reads exactly what the literal flood reads.
//
// The four moves of one cell neither read nor write what another of them
// writes, so each cell loads its neighbourhood once and makes all four
// decisions without branches. The flood runs in a scratch copy with a border
// of blocked cells (one column left, two right, two rows below, one above):
// the border fails every test the grid's bounds would, and no move ever
// writes it, so the bounds tests fall away. The result is then copied out.
//
// A wave that writes nothing leaves nothing for later waves to expand, and
// the literal flood's remaining waves change no cell: we stop there too.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "game/enemies/PathFinding.h"

namespace game {

namespace {

// Reused plan after plan: no allocation once it has grown to the field.
struct Scratch {
    std::vector<int32_t> cells;
    std::vector<uint64_t> cur, nxt;
};

// -1 or a reached weight: a cell a new footprint may stand on.
inline bool footing(int32_t v) { return (v != kWeightBlocked) & (v != kWeightTarget); }


// Bitsets of wave members, one word per 64 columns of a row, with a guard
// row below and above and a guard word at each end, so marking a neighbour
// of any cell stays inside. Marks that land in a guard are always zero bits.
struct Bits {
    uint64_t* base;
    int rowWords;
    uint64_t* row(int r) const { return base + r * rowWords; }
    void mark(int r, int x, bool on) const { row(r)[x >> 6] |= static_cast<uint64_t>(on) << (x & 63); }
};

// Narrow: the grid has at most 64 columns, one word per row (every level).
template <bool Narrow>
void flood(int32_t* origin, ptrdiff_t S, int W, int H, int startX, int startY, int targetX, int targetY, Bits cur,
           Bits nxt) {
    const int rowWords = Narrow ? 1 : cur.rowWords;
    cur.mark(targetY, targetX, true);
    int curLo = targetY, curHi = targetY;
    const int32_t* startCell = origin + startY * S + startX;
    const long long lastWave = static_cast<long long>(W) * H;

    for (int j = 0;;) {
        const int next = j + 1;
        int nxtLo = H, nxtHi = -1;
        uint64_t wrote = 0;
        for (int r = curLo; r <= curHi; ++r) {
            int32_t* row = origin + r * S;
            uint64_t* curRow = cur.base + r * rowWords;
            for (int k = 0; k < rowWords; ++k) {
                uint64_t bits = curRow[k];
                if (!bits) continue;
                curRow[k] = 0;  // leaves the buffer clear for its turn as `nxt`
                nxtLo = std::min(nxtLo, r - 1);
                nxtHi = r + 1;
                uint64_t same = 0, below = 0, above = 0;  // narrow: marks for rows r, r-1, r+1
                do {
                    const int x = k * 64 + std::countr_zero(bits);
                    bits &= bits - 1;
                    int32_t* p = row + x;
                    if (*p != j) continue;
                    const int32_t left = p[-1], up = p[S], down = p[-S], right = p[1];
                    const bool belowRightOpen = p[-S + 1] == kWeightOpen;
                    const bool l = (left == kWeightOpen) & footing(p[-S - 1]);
                    const bool d = (p[-2 * S] == kWeightOpen) & footing(p[-2 * S + 1]) & belowRightOpen;
                    const bool rt = (p[2] == kWeightOpen) & footing(p[-S + 2]) & belowRightOpen;
                    const bool u = (up == kWeightOpen) & footing(p[S + 1]);
                    p[-1] = l ? next : left;
                    p[-S] = d ? next : down;
                    p[1] = rt ? next : right;
                    p[S] = u ? next : up;
                    if constexpr (Narrow) {
                        // x - 1 and x + 1 by two shifts each, so neither goes
                        // out of range at the row's ends (the move is off there).
                        same |= ((static_cast<uint64_t>(l) << x) >> 1) | ((static_cast<uint64_t>(rt) << x) << 1);
                        below |= static_cast<uint64_t>(d) << x;
                        above |= static_cast<uint64_t>(u) << x;
                    } else {
                        nxt.mark(r, x - 1, l);
                        nxt.mark(r - 1, x, d);
                        nxt.mark(r, x + 1, rt);
                        nxt.mark(r + 1, x, u);
                        wrote |= static_cast<uint64_t>(l | d | rt | u);
                    }
                } while (bits);
                if constexpr (Narrow) {
                    nxt.base[r] |= same;
                    nxt.base[r - 1] |= below;
                    nxt.base[r + 1] |= above;
                    wrote |= same | below | above;
                }
            }
        }
        if (*startCell != kWeightOpen || lastWave < next) return;
        if (!wrote) return;  // nothing left to expand: later waves change nothing
        std::swap(cur, nxt);
        curLo = std::max(nxtLo, 0);
        curHi = std::min(nxtHi, H - 1);
        j = next;
    }
}

} // namespace

void planWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    const int W = live.cols, H = live.rows;
    cMap.rows = H;
    cMap.cols = W;
    cMap.cells.resize(live.cells.size());
    if (!planInputsValid(live, startX, startY, targetX, targetY)) {
        std::fill(cMap.cells.begin(), cMap.cells.end(), kWeightBlocked);
        return;
    }
    thread_local Scratch scratch;

    // Rows -2 .. H of stride W + 2; column -1 of a row is column W + 1 of the
    // row below it, both border.
    const ptrdiff_t S = W + 2;
    const size_t padded = static_cast<size_t>((H + 3) * S + 1);
    if (scratch.cells.size() < padded) scratch.cells.resize(padded);
    int32_t* origin = scratch.cells.data() + 2 * S + 1;
    std::fill_n(scratch.cells.data(), 2 * S + 1, kWeightBlocked);
    const int32_t* m = live.cells.data();
    for (int r = 0; r < H; ++r) {
        int32_t* row = origin + r * S;
        const int32_t* src = m + static_cast<ptrdiff_t>(r) * W;
        // Branch-free so it vectorises: 0, 6 and 8 are open (-1), all else -2.
        for (int x = 0; x < W; ++x) {
            const int32_t c = src[x];
            row[x] = -2 + static_cast<int32_t>((c == 0) | (c == 6) | (c == 8));
        }
        row[W] = row[W + 1] = kWeightBlocked;
    }
    std::fill_n(origin + H * S, W + 2, kWeightBlocked);

    // The hunter's own marks: its anchor, and 11s along the row below it and
    // the column right of it (whoever wrote them).
    if (m[static_cast<ptrdiff_t>(startY) * W + startX] == 3) origin[startY * S + startX] = kWeightOpen;
    if (startY >= 1)
        for (int x = 0; x < W; ++x)
            if (m[static_cast<ptrdiff_t>(startY - 1) * W + x] == 11) origin[(startY - 1) * S + x] = kWeightOpen;
    if (startX + 1 < W)
        for (int r = 0; r < H; ++r)
            if (m[static_cast<ptrdiff_t>(r) * W + startX + 1] == 11) origin[r * S + startX + 1] = kWeightOpen;
    int32_t* t = origin + targetY * S + targetX;
    t[0] = kWeightTarget;
    t[1] = t[-S] = t[-S + 1] = kWeightOpen;

    const int rowWords = (W + 63) / 64;
    const size_t words = static_cast<size_t>((H + 2) * rowWords + 2);
    if (scratch.cur.size() < words) {
        scratch.cur.resize(words);
        scratch.nxt.resize(words);
    }
    std::fill_n(scratch.cur.data(), words, uint64_t{0});
    std::fill_n(scratch.nxt.data(), words, uint64_t{0});
    const Bits cur{scratch.cur.data() + 1 + rowWords, rowWords}, nxt{scratch.nxt.data() + 1 + rowWords, rowWords};
    if (rowWords == 1)
        flood<true>(origin, S, W, H, startX, startY, targetX, targetY, cur, nxt);
    else
        flood<false>(origin, S, W, H, startX, startY, targetX, targetY, cur, nxt);

    for (int r = 0; r < H; ++r)
        std::memcpy(cMap.cells.data() + static_cast<ptrdiff_t>(r) * W, origin + r * S, sizeof(int32_t) * static_cast<size_t>(W));
}

} // namespace game
