// The hunters' planner: the same weight map as the literal flood, cell for
// cell, without scanning the whole grid in every wave.
//
// Why it can skip the scan: a cell holds the value j at its turn in wave j
// only if wave j-1 wrote it (the copy writes -2, -1 and the target's 0, and
// wave j writes nothing but j+1). So each wave keeps a bitset of the cells it
// wrote, and the next wave expands those in the literal scan order (rows
// upward, columns rightward). A cell overwritten by a later down or right
// move is written again, so it turns up, with its new number, in the next
// wave, as it does in the scan. A wave that writes nothing leaves nothing for
// later waves to expand, and the literal flood's remaining waves change no
// cell: we stop there too.
//
// Every write gives a cell its neighbour's number plus one, so a number's
// parity is fixed by the cell's square colour on a chessboard. Hence a cell
// written in wave j-1 still holds j at its turn: the only write that could
// reach it first, a right move of its left neighbour, would need that
// neighbour to hold j too, and neighbours never share a number.
//
// The four moves of one cell neither read nor write what another of them
// writes, so their order within a cell does not matter.
//
// Fields up to 64 columns wide (every level) go a row at a time, all of a
// row's wave members at once, on two bit planes: "open" (-1) and "footing"
// (neither -2 nor 0), which is all the moves test. The members of one row
// do not change what each other's moves see: a member's moves read its own
// row, the two below and the one above, and of what earlier members of the
// row write there, only two cells are read later. The cell a right move of
// x-2 fills is the one a left move of x would take, and writing it again
// with the same number changes nothing. The cell a down move of x-1 fills is
// the left move's footing for x, but that move needs x-1 itself open, and
// x-1 is a member. So a row's moves are computed at once from the planes as
// the rows below left them. Every write of a wave carries the same number,
// stored once the row's writes are settled; cells no wave wrote get their
// -1, -2 or 0 at the end.
//
// Wider fields go a cell at a time in a copy with a border of blocked cells,
// which fails every test the grid's bounds would and is never written.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "game/enemies/WavePlanner.h"
#include "game/map/CellCode.h"

namespace game {

namespace {

// Reused plan after plan: no allocation once it has grown to the field.
struct Scratch {
    std::vector<int32_t> cells;
    std::vector<uint64_t> cur, nxt, open, footing;
};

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

// Bit x set where src[x] is 0, 6 or 8.
uint64_t openBits(const int32_t* src, int W) {
    uint64_t o = 0;
    int x = 0;
#if defined(__GNUC__) || defined(__clang__)
    // Four cells to a step on the compiler's portable vectors (SSE, NEON); the
    // drivable codes of isDrivable(), four at a time.
    using Lanes = int32_t __attribute__((vector_size(16)));
    const Lanes zero = {cell::kFree, cell::kFree, cell::kFree, cell::kFree},
                six = {cell::kWoods, cell::kWoods, cell::kWoods, cell::kWoods},
                eight = {cell::kIce, cell::kIce, cell::kIce, cell::kIce}, weight = {1, 2, 4, 8};
    for (; x + 4 <= W; x += 4) {
        Lanes c;
        std::memcpy(&c, src + x, sizeof c);
        const Lanes m = ((c == zero) | (c == six) | (c == eight)) & weight;
        o |= static_cast<uint64_t>(static_cast<uint32_t>(m[0] | m[1] | m[2] | m[3])) << x;
    }
#endif
    for (; x < W; ++x) {
        const int32_t c = src[x];
        o |= static_cast<uint64_t>(isDrivable(c)) << x;
    }
    return o;
}

// The waves, on the planes; each row's numbers go into `w` as it settles.
void floodPlanes(int W, int H, int startX, int startY, int targetX, int targetY, uint64_t* open, uint64_t* firm,
                 uint64_t* cur, uint64_t* nxt, int32_t* w) {
    cur[targetY] = uint64_t{1} << targetX;
    int lo = targetY, hi = targetY;
    const long long lastWave = static_cast<long long>(W) * H;
    for (int j = 0;;) {
        const int next = j + 1;
        // Rows r-2 .. r+1 ride along in registers; a row is stored once the
        // rows above it can no longer change it in this wave.
        uint64_t oB2 = open[lo - 2], fB2 = firm[lo - 2], oB = open[lo - 1], fB = firm[lo - 1];
        uint64_t o = open[lo], f = firm[lo];
        uint64_t nB = 0, nR = 0;  // this wave's writes into rows r-1 and r
        int nLo = H, nHi = -1;
        // A row's writes of this wave are final once the row above it is done.
        auto settle = [&](int row, uint64_t marks) {
            nxt[row] = marks;
            if (!marks) return;
            nLo = std::min(nLo, row);
            nHi = row;
            int32_t* cells = w + static_cast<ptrdiff_t>(row) * W;
            for (; marks; marks &= marks - 1) cells[std::countr_zero(marks)] = next;
        };
        for (int r = lo; r <= hi; ++r) {
            uint64_t oA = open[r + 1], fA = firm[r + 1];
            const uint64_t c = cur[r];
            if (!c) {  // no members: the row passes through unchanged
                open[r - 1] = oB;
                firm[r - 1] = fB;
                settle(r - 1, nB);
                nB = nR;
                nR = 0;
                oB2 = oB;
                fB2 = fB;
                oB = o;
                fB = f;
                o = oA;
                f = fA;
                continue;
            }
            cur[r] = 0;  // leaves the buffer clear for its turn as `nxt`
            // Bit x of each: the move of the member at x fires.
            const uint64_t down = c & oB2 & (fB2 >> 1) & (oB >> 1);
            const uint64_t right = c & (o >> 2) & (fB >> 2) & (oB >> 1);
            const uint64_t up = c & oA & (fA >> 1);
            const uint64_t left = c & (o << 1) & (fB << 1);
            const uint64_t same = (left >> 1) | (right << 1);
            oB &= ~down;
            fB |= down;
            o &= ~same;
            f |= same;
            oA &= ~up;
            fA |= up;
            open[r - 1] = oB;
            firm[r - 1] = fB;
            settle(r - 1, nB | down);
            nB = nR | same;
            nR = up;
            oB2 = oB;
            fB2 = fB;
            oB = o;
            fB = f;
            o = oA;
            f = fA;
        }
        open[hi] = oB;
        firm[hi] = fB;
        open[hi + 1] = o;
        firm[hi + 1] = f;
        settle(hi, nB);
        settle(hi + 1, nR);
        nLo = std::max(nLo, 0);
        nHi = std::min(nHi, H - 1);
        if (nHi < nLo) return;  // nothing left to expand: later waves change nothing
        if (!(open[startY] >> startX & 1) || lastWave < next) return;
        std::swap(cur, nxt);
        lo = nLo;
        hi = nHi;
        j = next;
    }
}

// Rows of at most 64 columns, straight from the live grid into `w` (rows of
// W cells). The planes and wave sets have two guard rows below row 0 and one
// above row H-1, all zero: nothing is open or firm there.
void floodRows(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, Scratch& s) {
    const int W = live.cols, H = live.rows;
    const size_t planeRows = static_cast<size_t>(H + 3);
    for (auto* v : {&s.cur, &s.nxt, &s.open, &s.footing})
        if (v->size() < planeRows) v->resize(planeRows);
    uint64_t* open = s.open.data() + 2;
    uint64_t* firm = s.footing.data() + 2;
    uint64_t* cur = s.cur.data() + 2;
    uint64_t* nxt = s.nxt.data() + 2;
    std::fill_n(s.cur.data(), planeRows, uint64_t{0});
    std::fill_n(s.nxt.data(), planeRows, uint64_t{0});
    open[-2] = open[-1] = open[H] = 0;

    // The open cells of the copy as bits: 0, 6 and 8. The weights themselves
    // are written as waves store their numbers, and the rest at the end.
    for (int r = 0; r < H; ++r) open[r] = openBits(live.cells.data() + static_cast<ptrdiff_t>(r) * W, W);
    auto setOpen = [&](int r, int x) { open[r] |= uint64_t{1} << x; };
    // The hunter's own marks: its anchor, and 11s along the row below it and
    // the column right of it (whoever wrote them).
    if (live(startY, startX) == 3) setOpen(startY, startX);
    if (startY >= 1)
        for (int x = 0; x < W; ++x)
            if (live(startY - 1, x) == 11) setOpen(startY - 1, x);
    if (startX + 1 < W)
        for (int r = 0; r < H; ++r)
            if (live(r, startX + 1) == 11) setOpen(r, startX + 1);
    open[targetY] &= ~(uint64_t{1} << targetX);
    setOpen(targetY, targetX + 1);
    setOpen(targetY - 1, targetX);
    setOpen(targetY - 1, targetX + 1);
    // Before the flood every cell is -2, -1 or the target's 0: footing is open.
    std::copy_n(s.open.data(), planeRows, s.footing.data());

    floodPlanes(W, H, startX, startY, targetX, targetY, open, firm, cur, nxt, w);

    // Cells no wave wrote: firm now means open at first or written, and a
    // written cell is no longer open.
    const uint64_t rowMask = W == 64 ? ~uint64_t{0} : (uint64_t{1} << W) - 1;
    for (int r = 0; r < H; ++r) {
        int32_t* row = w + static_cast<ptrdiff_t>(r) * W;
        for (uint64_t bits = ~(firm[r] & ~open[r]) & rowMask; bits; bits &= bits - 1) {
            const int x = std::countr_zero(bits);
            row[x] = (open[r] >> x & 1) ? kWeightOpen : kWeightBlocked;
        }
    }
    if (!(firm[targetY] >> targetX & 1)) w[static_cast<ptrdiff_t>(targetY) * W + targetX] = kWeightTarget;
}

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

void planWeights(const Grid& live, int startX, int startY, int targetX, int targetY, Grid& cMap) {
    const int W = live.cols, H = live.rows;
    if (!prepareWeights(live, startX, startY, targetX, targetY, cMap)) return;
    thread_local Scratch scratch;
    if (W <= 64) {
        floodRows(live, startX, startY, targetX, targetY, cMap.cells.data(), scratch);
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

} // namespace game
