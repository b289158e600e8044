// The hunters' planner: the same weight map as the literal flood, cell for
// cell, without scanning the whole grid in every wave.
//
// Why it can skip the scan: a cell holds the value j at its turn in wave j
// only if wave j-1 wrote it (the copy writes -2, -1 and the target's 0, and
// wave j writes nothing but j+1). So each wave keeps a bitset of the cells it
// wrote, and the next wave expands those. A wave that writes nothing leaves
// nothing for later waves to expand, and the literal flood's remaining waves
// change no cell: we stop there too.
//
// Every write gives a cell its neighbour's number plus one, so a number's
// parity is fixed by the cell's square colour on a chessboard, and neighbours
// never share a number. The members of wave j all stand on one colour; every
// cell the wave writes is of the other colour.
//
// Why all the members of a wave can move at once, from the cells as the wave
// found them, although the literal scan lets each member see the writes of
// the members before it: a write turns an open cell (-1) into a number, and
// a number or -1 into a number (a down or right move overwrites the cell
// below or right of its member, never a blocked one: every way a member got
// its number made sure those two were not blocked). So the writes change
// "open" tests, and "footing" tests (neither -2 nor 0) only on the target.
// - Open tests: those of the down and right moves look at cells of the
//   members' own colour, which the wave never writes. The up move's cell can
//   only be written by a member later in the scan. The left move's cell, if
//   an earlier member wrote it, already holds the very number the move would
//   write. Either way the cell ends with the wave's number and joins the next
//   wave, as in the scan.
// - The target's footing, once a down move of the cell above it or a right
//   move of the cell left of it overwrites it. No move ever reads it after
//   that: the moves whose footing cell the target is are the down move of
//   (tx-1, ty+2) and the right move of (tx-2, ty+1), which need both (tx-1,
//   ty) and (tx, ty+1) open, one of them the overwriting member; the up move
//   of (tx-1, ty-1), which needs (tx-1, ty) open, a cell the target's own
//   left move took in wave 0 if a member can stand below it (or a right move
//   from it overwrote the target); and the left move of (tx+1, ty+1), which
//   needs (tx, ty+1) open, taken likewise by the target's up move (or the
//   cell from which a down move overwrote it). So footing is fixed for the
//   whole plan: the open cells of the copy.
// Hence a wave is a handful of operations on whole bit planes
// (WavePlanes.h): one row of at most 64 cells to an integer, several rows to
// a vector (16 bytes, or 32 where the processor has AVX2), the rows above and
// below a vector's own taken from its neighbours in registers; a wave whose
// members share one row goes a word at a time. Every write of a wave carries
// the same number, stored as the wave's writes are known; cells no wave
// writes keep the -2, -1 or 0 of the copy.
//
// Wider fields go a cell at a time in a copy with a border of blocked cells,
// which fails every test the grid's bounds would and is never written.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "game/enemies/WavePlanes.h"
#include "game/enemies/WavePlanner.h"
#include "game/map/CellCode.h"

namespace game {

namespace {

// -1 or a reached weight: a cell a new footprint may stand on.
inline bool footing(int32_t v) { return (v != kWeightBlocked) & (v != kWeightTarget); }

// The weights before the flood, into rows of `stride` cells at `w`.
void copyPassability(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, ptrdiff_t stride) {
    const int W = live.cols, H = live.rows;
    const int32_t* m = live.cells.data();
    for (int r = 0; r < H; ++r) {
        int32_t* row = w + r * stride;
        const int32_t* src = m + static_cast<ptrdiff_t>(r) * W;
        // Branch-free so it vectorises: 0, 6 and 8 are open (-1), all else -2.
        for (int x = 0; x < W; ++x) {
            const int32_t c = src[x];
            row[x] = -2 + static_cast<int32_t>(isDrivable(c));
        }
    }
    // The hunter's own marks: its anchor, and 11s along the row below it and
    // the column right of it (whoever wrote them).
    if (m[static_cast<ptrdiff_t>(startY) * W + startX] == cell::kSpawn) w[startY * stride + startX] = kWeightOpen;
    if (startY >= 1)
        for (int x = 0; x < W; ++x)
            if (m[static_cast<ptrdiff_t>(startY - 1) * W + x] == cell::kEnemy) w[(startY - 1) * stride + x] = kWeightOpen;
    if (startX + 1 < W)
        for (int r = 0; r < H; ++r)
            if (m[static_cast<ptrdiff_t>(r) * W + startX + 1] == cell::kEnemy) w[r * stride + startX + 1] = kWeightOpen;
    int32_t* t = w + targetY * stride + targetX;
    t[0] = kWeightTarget;
    t[1] = t[-stride] = t[-stride + 1] = kWeightOpen;
}

// The variants for 16-byte vectors; WavePlannerAvx2.cpp has the one for 32.
void floodRows32(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, PlanScratch& s) {
    floodPacked<uint32_t, Pack32, Cells4>(live, startX, startY, targetX, targetY, w, s);
}
void floodRows64(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, PlanScratch& s) {
    floodPacked<uint64_t, Pack64, Cells4>(live, startX, startY, targetX, targetY, w, s);
}
#if defined(STEEL_WIDE_PLANES)
// Asked once, on the first plan (which may come before other files' statics).
bool haveAvx2() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    }();
    return have;
}
#endif

// Bitsets of wave members, one word per 64 columns of a row, with a guard
// row below and above and a guard word at each end, so marking a neighbour
// of any cell stays inside. Marks that land in a guard are always zero bits.
struct Bits {
    uint64_t* base;
    int rowWords;
    uint64_t* row(int r) const { return base + r * rowWords; }
    void mark(int r, int x, bool on) const { row(r)[x >> 6] |= static_cast<uint64_t>(on) << (x & 63); }
};

// Wider rows, a cell at a time in the bordered copy.
void floodCells(int32_t* origin, ptrdiff_t S, int W, int H, int startX, int startY, int targetX, int targetY, Bits cur,
           Bits nxt) {
    const int rowWords = cur.rowWords;
    cur.mark(targetY, targetX, true);
    int curLo = targetY, curHi = targetY;
    const int32_t* startCell = origin + startY * S + startX;
    const long long lastWave = static_cast<long long>(W) * H;

    for (int j = 0;;) {
        const int next = j + 1;
        int nxtLo = H, nxtHi = -1;
        bool wrote = false;
        for (int r = curLo; r <= curHi; ++r) {
            int32_t* row = origin + r * S;
            uint64_t* curRow = cur.base + r * rowWords;
            for (int k = 0; k < rowWords; ++k) {
                uint64_t bits = curRow[k];
                if (!bits) continue;
                curRow[k] = 0;  // leaves the buffer clear for its turn as `nxt`
                nxtLo = std::min(nxtLo, r - 1);
                nxtHi = r + 1;
                do {
                    const int x = k * 64 + std::countr_zero(bits);
                    bits &= bits - 1;
                    int32_t* p = row + x;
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
                    nxt.mark(r, x - 1, l);
                    nxt.mark(r - 1, x, d);
                    nxt.mark(r, x + 1, rt);
                    nxt.mark(r + 1, x, u);
                    wrote |= l | d | rt | u;
                } while (bits);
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

bool planInputsValid(const Grid& live, int startX, int startY, int targetX, int targetY) {
    return live.inside(startY, startX) && live.inside(targetY, targetX) && live.inside(targetY - 1, targetX + 1);
}

bool prepareWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    cMap.rows = live.rows;
    cMap.cols = live.cols;
    cMap.cells.resize(live.cells.size());
    if (planInputsValid(live, startX, startY, targetX, targetY)) return true;
    std::fill(cMap.cells.begin(), cMap.cells.end(), kWeightBlocked);
    return false;
}

// The flood exactly as the hunters have always run it, kept for comparison:
// every wave scans the whole grid, writes land at once (so a cell written
// with the next wave's number is not expanded in this one, and down and
// right moves overwrite whatever the receiving cell held), and the waves
// stop only when the start anchor is reached or W*H waves have run.
void referenceFlood(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    const int W = live.cols, H = live.rows;
    if (!prepareWeights(live, startX, startY, targetX, targetY, cMap)) return;
    // Raw indexing, and a row pointer in the scan: the tests run this by the
    // hundred thousand in unoptimised builds.
    const int32_t* m = live.cells.data();
    int32_t* w = cMap.cells.data();
    auto at = [W](int r, int x) { return static_cast<size_t>(r) * static_cast<size_t>(W) + static_cast<size_t>(x); };

    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            const int32_t code = m[at(r, x)];
            const bool open = isDrivable(code) || (code == cell::kSpawn && x == startX && r == startY) ||
                              (code == cell::kEnemy && (r == startY - 1 || x == startX + 1));
            w[at(r, x)] = open ? kWeightOpen : kWeightBlocked;
        }
    w[at(targetY, targetX)] = kWeightTarget;
    w[at(targetY, targetX + 1)] = kWeightOpen;
    w[at(targetY - 1, targetX)] = kWeightOpen;
    w[at(targetY - 1, targetX + 1)] = kWeightOpen;

    auto footing = [](int32_t v) { return v != kWeightBlocked && v != kWeightTarget; };
    for (int j = 0;;) {
        const int next = j + 1;
        for (int r = 0; r < H; ++r) {
            const int32_t* row = w + static_cast<ptrdiff_t>(r) * W;
            for (int x = 0; x < W; ++x) {
                if (row[x] != j) continue;
                if (x >= 1 && r >= 1 && w[at(r, x - 1)] == kWeightOpen && footing(w[at(r - 1, x - 1)]))
                    w[at(r, x - 1)] = next;
                if (r >= 2 && x + 1 < W && w[at(r - 2, x)] == kWeightOpen && footing(w[at(r - 2, x + 1)]) &&
                    w[at(r - 1, x + 1)] == kWeightOpen)
                    w[at(r - 1, x)] = next;
                if (x + 2 < W && r >= 1 && w[at(r, x + 2)] == kWeightOpen && footing(w[at(r - 1, x + 2)]) &&
                    w[at(r - 1, x + 1)] == kWeightOpen)
                    w[at(r, x + 1)] = next;
                if (r + 1 < H && x + 1 < W && w[at(r + 1, x)] == kWeightOpen && footing(w[at(r + 1, x + 1)]))
                    w[at(r + 1, x)] = next;
            }
        }
        if (w[at(startY, startX)] != kWeightOpen || W * H < next) break;
        j = next;
    }
}

namespace {

void plan(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap, bool wideVectors) {
    const int W = live.cols, H = live.rows;
    if (!prepareWeights(live, startX, startY, targetX, targetY, cMap)) return;
    thread_local PlanScratch scratch;
    int32_t* w = cMap.cells.data();
    if (W <= 32) {
#if defined(STEEL_WIDE_PLANES)
        if (wideVectors && haveAvx2()) {
            floodRows32x8(live, startX, startY, targetX, targetY, w, scratch);
            return;
        }
#else
        (void)wideVectors;
#endif
        floodRows32(live, startX, startY, targetX, targetY, w, scratch);
        return;
    }
    if (W <= 64) {
        floodRows64(live, startX, startY, targetX, targetY, w, scratch);
        return;
    }

    // Rows -2 .. H of stride W + 2; column -1 of a row is column W + 1 of the
    // row below it, both border.
    const ptrdiff_t S = W + 2;
    const size_t padded = static_cast<size_t>((H + 3) * S + 1);
    if (scratch.cells.size() < padded) scratch.cells.resize(padded);
    int32_t* origin = scratch.cells.data() + 2 * S + 1;
    std::fill(scratch.cells.begin(), scratch.cells.begin() + static_cast<ptrdiff_t>(padded), kWeightBlocked);
    copyPassability(live, startX, startY, targetX, targetY, origin, S);

    const int rowWords = (W + 63) / 64;
    const size_t words = static_cast<size_t>((H + 2) * rowWords + 2);
    if (scratch.cur.size() < words) {
        scratch.cur.resize(words);
        scratch.nxt.resize(words);
    }
    std::fill_n(scratch.cur.data(), words, uint64_t{0});
    std::fill_n(scratch.nxt.data(), words, uint64_t{0});
    const Bits cur{scratch.cur.data() + 1 + rowWords, rowWords}, nxt{scratch.nxt.data() + 1 + rowWords, rowWords};
    floodCells(origin, S, W, H, startX, startY, targetX, targetY, cur, nxt);

    for (int r = 0; r < H; ++r)
        std::memcpy(cMap.cells.data() + static_cast<ptrdiff_t>(r) * W, origin + r * S,
                    sizeof(int32_t) * static_cast<size_t>(W));
}

} // namespace

void planWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    plan(live, startX, startY, targetX, targetY, cMap, true);
}

void planWeightsPortable(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    plan(live, startX, startY, targetX, targetY, cMap, false);
}

} // namespace game
