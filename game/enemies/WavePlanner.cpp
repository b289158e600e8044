// The hunters' planner: the same weight map as the literal flood, cell for
// cell, without scanning the whole grid in every wave.
//
// Why it can skip the scan: a cell holds the value j at its turn in wave j
// only if wave j-1 wrote it (the copy writes -2, -1 and the target's 0, and
// wave j writes nothing but j+1). So each wave keeps a bitset, one word per
// 64 columns of a row, of the cells it wrote; the next wave walks those bits
// in the literal scan order (rows upward, columns rightward) and expands a
// cell only if it still holds its number at its turn. That one test carries
// every quirk of the literal flood: a cell that a right move of its left
// neighbour overwrote is skipped, and a cell overwritten by a later down or
// right move turns up again, with the later number, in the next wave.
// Writes still land in the weight map at once, in the same order, so every
// move reads exactly what the literal flood reads.
//
// A wave that writes nothing leaves nothing for later waves to expand, and
// the literal flood's remaining waves change no cell: we stop there too.
#include <algorithm>
#include <bit>
#include <vector>

#include "game/enemies/PathFinding.h"

namespace game {

namespace {

// Bitsets live on the stack up to this many words each (64 rows of 128
// columns); larger grids, which no level has, take the heap.
constexpr size_t kStackWords = 128;

void copyPassability(const Grid& live, int startX, int startY, int32_t* w) {
    const int W = live.cols, H = live.rows;
    const int32_t* m = live.cells.data();
    const size_t n = live.cells.size();
    // Branch-free so it vectorises: 0, 6 and 8 are open (-1), all else -2.
    for (size_t i = 0; i < n; ++i) {
        const int32_t c = m[i];
        w[i] = -2 + static_cast<int32_t>((c == 0) | (c == 6) | (c == 8));
    }
    // The hunter's own marks: its anchor, and 11s along the row below it and
    // the column right of it (whoever wrote them).
    const size_t s = static_cast<size_t>(startY) * static_cast<size_t>(W) + static_cast<size_t>(startX);
    if (m[s] == 3) w[s] = kWeightOpen;
    if (startY >= 1) {
        const size_t row = static_cast<size_t>(startY - 1) * static_cast<size_t>(W);
        for (int x = 0; x < W; ++x)
            if (m[row + static_cast<size_t>(x)] == 11) w[row + static_cast<size_t>(x)] = kWeightOpen;
    }
    if (startX + 1 < W) {
        for (int r = 0; r < H; ++r) {
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(W) + static_cast<size_t>(startX + 1);
            if (m[i] == 11) w[i] = kWeightOpen;
        }
    }
}

// -1 or a reached weight: a cell a new footprint may stand on.
inline bool footing(int32_t v) { return v != kWeightBlocked && v != kWeightTarget; }

void flood(int32_t* w, int W, int H, int startX, int startY, int targetX, int targetY, uint64_t* cur,
           uint64_t* nxt) {
    const int rowWords = (W + 63) / 64;
    const ptrdiff_t up = W;
    auto mark = [rowWords](uint64_t* bits, int r, int x) {
        bits[static_cast<size_t>(r * rowWords + (x >> 6))] |= uint64_t{1} << (x & 63);
    };
    mark(cur, targetY, targetX);
    int curLo = targetY, curHi = targetY;
    const int32_t* startCell = w + static_cast<ptrdiff_t>(startY) * up + startX;
    const long long lastWave = static_cast<long long>(W) * H;

    for (int j = 0;;) {
        const int next = j + 1;
        int nxtLo = H, nxtHi = -1;
        for (int r = curLo; r <= curHi; ++r) {
            const bool r1 = r >= 1, r2 = r >= 2, rUp = r + 1 < H;
            bool wroteRow = false;
            int32_t* row = w + static_cast<ptrdiff_t>(r) * up;
            for (int k = 0; k < rowWords; ++k) {
                uint64_t bits = cur[r * rowWords + k];
                if (!bits) continue;
                cur[r * rowWords + k] = 0;  // leaves the buffer clear for its turn as `nxt`
                do {
                    const int x = k * 64 + std::countr_zero(bits);
                    bits &= bits - 1;
                    int32_t* p = row + x;
                    if (*p != j) continue;  // overwritten by a right move earlier in this wave
                    const bool x1 = x >= 1, xr1 = x + 1 < W, xr2 = x + 2 < W;
                    if (x1 && r1 && p[-1] == kWeightOpen && footing(p[-up - 1])) {
                        p[-1] = next;
                        mark(nxt, r, x - 1);
                        wroteRow = true;
                    }
                    if (r2 && xr1 && p[-2 * up] == kWeightOpen && footing(p[-2 * up + 1]) &&
                        p[-up + 1] == kWeightOpen) {
                        p[-up] = next;
                        mark(nxt, r - 1, x);
                        nxtLo = std::min(nxtLo, r - 1);
                        nxtHi = std::max(nxtHi, r - 1);
                    }
                    if (xr2 && r1 && p[2] == kWeightOpen && footing(p[-up + 2]) && p[-up + 1] == kWeightOpen) {
                        p[1] = next;
                        mark(nxt, r, x + 1);
                        wroteRow = true;
                    }
                    if (rUp && xr1 && p[up] == kWeightOpen && footing(p[up + 1])) {
                        p[up] = next;
                        mark(nxt, r + 1, x);
                        nxtLo = std::min(nxtLo, r + 1);
                        nxtHi = r + 1;  // rows come upward: nothing written so far lies higher
                    }
                } while (bits);
            }
            if (wroteRow) {
                nxtLo = std::min(nxtLo, r);
                nxtHi = std::max(nxtHi, r);
            }
        }
        if (*startCell != kWeightOpen || lastWave < next) return;
        if (nxtHi < 0) return;  // nothing left to expand: later waves change nothing
        std::swap(cur, nxt);
        curLo = nxtLo;
        curHi = nxtHi;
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
    int32_t* w = cMap.cells.data();
    copyPassability(live, startX, startY, w);
    const ptrdiff_t t = static_cast<ptrdiff_t>(targetY) * W + targetX;
    w[t] = kWeightTarget;
    w[t + 1] = kWeightOpen;
    w[t - W] = kWeightOpen;
    w[t - W + 1] = kWeightOpen;

    const size_t words = static_cast<size_t>(H) * static_cast<size_t>((W + 63) / 64);
    if (words <= kStackWords) {
        uint64_t a[kStackWords], b[kStackWords];
        std::fill_n(a, words, uint64_t{0});
        std::fill_n(b, words, uint64_t{0});
        flood(w, W, H, startX, startY, targetX, targetY, a, b);
    } else {
        std::vector<uint64_t> a(words), b(words);
        flood(w, W, H, startX, startY, targetX, targetY, a.data(), b.data());
    }
}

} // namespace game
