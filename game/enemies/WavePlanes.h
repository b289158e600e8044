#pragma once
// The planner's flood on bit planes (see WavePlanner.cpp for why a wave can
// be computed this way), for the two files that compile it: WavePlanner.cpp
// for 16-byte vectors and, on x86 processors, WavePlannerAvx2.cpp for 32.
// Everything but the scratch space has internal linkage, so each file keeps
// its own copy compiled for its own instruction set.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "game/enemies/WavePlanner.h"
#include "game/map/CellCode.h"

namespace game {

// Reused plan after plan: no allocation once it has grown to the field.
struct PlanScratch {
    std::vector<int32_t> cells;       // wide fields: the bordered copy
    std::vector<uint64_t> cur, nxt;   // wide fields: the wave sets
    std::vector<uint64_t> flat;       // the open cells as bits, cell after cell
    std::vector<uint32_t> rows32;     // the bit planes of fields up to 32 columns
    std::vector<uint64_t> rows64;     // ... up to 64
};

// Fields up to 32 columns, eight rows to a vector (WavePlannerAvx2.cpp).
void floodRows32x8(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w, PlanScratch& s);

namespace {

#if defined(__GNUC__) || defined(__clang__)
#define STEEL_INLINE inline __attribute__((always_inline))
// The compiler's portable vectors (SSE2, NEON): several rows of bits, or
// four cells, to one operation.
typedef uint32_t Pack32 __attribute__((vector_size(16)));
typedef uint64_t Pack64 __attribute__((vector_size(16)));
typedef int32_t Cells4 __attribute__((vector_size(16)));
#if defined(__AVX2__)
// Eight rows or cells to an operation (WavePlannerAvx2.cpp, compiled for
// AVX2 and called only where the processor has it).
typedef uint32_t Pack32x8 __attribute__((vector_size(32)));
typedef int32_t Cells8 __attribute__((vector_size(32)));
#endif
#else
#define STEEL_INLINE inline
// The same operations lane by lane where the compiler has no vectors.
template <class T>
struct Lanes {
    static constexpr int kCount = static_cast<int>(16 / sizeof(T));
    T v[kCount] = {};
    T operator[](int i) const { return v[i]; }
    T& operator[](int i) { return v[i]; }
    template <class F>
    friend Lanes each(const Lanes& a, F f) {
        Lanes r;
        for (int i = 0; i < kCount; ++i) r.v[i] = f(a.v[i], i);
        return r;
    }
    friend Lanes operator&(Lanes a, const Lanes& b) { return each(a, [&](T x, int i) { return T(x & b.v[i]); }); }
    friend Lanes operator|(Lanes a, const Lanes& b) { return each(a, [&](T x, int i) { return T(x | b.v[i]); }); }
    friend Lanes operator-(Lanes a, const Lanes& b) { return each(a, [&](T x, int i) { return T(x - b.v[i]); }); }
    friend Lanes operator==(Lanes a, const Lanes& b) { return each(a, [&](T x, int i) { return T(x == b.v[i] ? -1 : 0); }); }
    friend Lanes operator~(Lanes a) { return each(a, [](T x, int) { return T(~x); }); }
    friend Lanes operator>>(Lanes a, int n) { return each(a, [n](T x, int) { return T(x >> n); }); }
    friend Lanes operator<<(Lanes a, int n) { return each(a, [n](T x, int) { return T(x << n); }); }
};
using Pack32 = Lanes<uint32_t>;
using Pack64 = Lanes<uint64_t>;
using Cells4 = Lanes<int32_t>;
#endif

template <class V>
STEEL_INLINE V loadPack(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
STEEL_INLINE void storePack(void* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// Bit i set where lane i is all ones (a comparison's result).
STEEL_INLINE uint32_t laneBits(const Cells4& m) {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    __m128i x;
    std::memcpy(&x, &m, sizeof x);
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(x)));
#else
    const Cells4 weight = {1, 2, 4, 8};
    const Cells4 b = m & weight;
    return static_cast<uint32_t>(b[0] | b[1] | b[2] | b[3]);
#endif
}

// The rows of a vector moved one row along, from two neighbouring vectors:
// `rowBelow(lower, v)` holds, lane by lane, the row below each of v's rows
// (lower's last, then v's own but its last); `rowAbove(v, upper)` the row
// above each (v's own but its first, then upper's first).
#if defined(__clang__)
STEEL_INLINE Pack32 rowBelow(const Pack32& a, const Pack32& b) { return __builtin_shufflevector(a, b, 3, 4, 5, 6); }
STEEL_INLINE Pack32 rowAbove(const Pack32& a, const Pack32& b) { return __builtin_shufflevector(a, b, 1, 2, 3, 4); }
STEEL_INLINE Pack64 rowBelow(const Pack64& a, const Pack64& b) { return __builtin_shufflevector(a, b, 1, 2); }
STEEL_INLINE Pack64 rowAbove(const Pack64& a, const Pack64& b) { return __builtin_shufflevector(a, b, 1, 2); }
#elif defined(__GNUC__)
STEEL_INLINE Pack32 rowBelow(const Pack32& a, const Pack32& b) { return __builtin_shuffle(a, b, Pack32{3, 4, 5, 6}); }
STEEL_INLINE Pack32 rowAbove(const Pack32& a, const Pack32& b) { return __builtin_shuffle(a, b, Pack32{1, 2, 3, 4}); }
STEEL_INLINE Pack64 rowBelow(const Pack64& a, const Pack64& b) { return __builtin_shuffle(a, b, Pack64{1, 2}); }
STEEL_INLINE Pack64 rowAbove(const Pack64& a, const Pack64& b) { return __builtin_shuffle(a, b, Pack64{1, 2}); }
#else
template <class P>
P window(const P& a, const P& b, int from) {
    P r;
    for (int i = 0; i < P::kCount; ++i) r.v[i] = from + i < P::kCount ? a.v[from + i] : b.v[from + i - P::kCount];
    return r;
}
template <class P>
P rowBelow(const P& a, const P& b) { return window(a, b, P::kCount - 1); }
template <class P>
P rowAbove(const P& a, const P& b) { return window(a, b, 1); }
#endif

// Bit k set where row k of the vector has a bit set.
STEEL_INLINE unsigned rowsSet(const Pack32& v) {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    Cells4 c;
    std::memcpy(&c, &v, sizeof c);
    const Cells4 none = {0, 0, 0, 0};
    return ~laneBits(c == none) & 15u;
#else
    uint32_t lanes[4];
    std::memcpy(lanes, &v, sizeof lanes);
    return unsigned{lanes[0] != 0} | unsigned{lanes[1] != 0} << 1 | unsigned{lanes[2] != 0} << 2 |
           unsigned{lanes[3] != 0} << 3;
#endif
}
STEEL_INLINE unsigned rowsSet(const Pack64& v) {
    uint64_t lanes[2];
    std::memcpy(lanes, &v, sizeof lanes);
    return unsigned{lanes[0] != 0} | unsigned{lanes[1] != 0} << 1;
}

#if defined(__AVX2__)
STEEL_INLINE uint32_t laneBits(const Cells8& m) {
    __m256i x;
    std::memcpy(&x, &m, sizeof x);
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(x)));
}
STEEL_INLINE Pack32x8 rowBelow(const Pack32x8& a, const Pack32x8& b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 7, 8, 9, 10, 11, 12, 13, 14);
#else
    return __builtin_shuffle(a, b, Pack32x8{7, 8, 9, 10, 11, 12, 13, 14});
#endif
}
STEEL_INLINE Pack32x8 rowAbove(const Pack32x8& a, const Pack32x8& b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, 1, 2, 3, 4, 5, 6, 7, 8);
#else
    return __builtin_shuffle(a, b, Pack32x8{1, 2, 3, 4, 5, 6, 7, 8});
#endif
}
STEEL_INLINE unsigned rowsSet(const Pack32x8& v) {
    Cells8 c;
    std::memcpy(&c, &v, sizeof c);
    const Cells8 none = {0, 0, 0, 0, 0, 0, 0, 0};
    return ~laneBits(c == none) & 255u;
}
#endif

template <class Row>
std::vector<Row>& planeStore(PlanScratch& s) {
    if constexpr (sizeof(Row) == 4) return s.rows32;
    else return s.rows64;
}

// Every cell's weight before the flood (-2, or -1 where the code is 0, 6 or
// 8) into `w`, and the open ones as bits, cell after cell, into `flat`,
// `C` cells (a vector of int32_t) at a time.
template <class C>
STEEL_INLINE void copyCells(const Grid& live, int32_t* w, std::vector<uint64_t>& flat) {
    constexpr unsigned K = sizeof(C) / sizeof(int32_t);
    const size_t n = live.cells.size();
    flat.assign((n + 63) / 64 + 1, 0);
    uint64_t* bitsOut = flat.data();
    const int32_t* m = live.cells.data();
    C zero, six, eight, blocked;
    for (unsigned k = 0; k < K; ++k) {
        zero[k] = cell::kFree;
        six[k] = cell::kWoods;
        eight[k] = cell::kIce;
        blocked[k] = kWeightBlocked;
    }
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        uint64_t bits = 0;
#pragma GCC unroll 16
        for (unsigned k = 0; k < 64; k += K) {
            const C c = loadPack<C>(m + i + k);
            const C open = (c == zero) | (c == six) | (c == eight);  // -1 where drivable
            storePack(w + i + k, blocked - open);
            bits |= static_cast<uint64_t>(laneBits(open)) << k;
        }
        bitsOut[i >> 6] = bits;
    }
    for (; i + K <= n; i += K) {  // K bits never straddle a word
        const C c = loadPack<C>(m + i);
        const C open = (c == zero) | (c == six) | (c == eight);
        storePack(w + i, blocked - open);
        bitsOut[i >> 6] |= static_cast<uint64_t>(laneBits(open)) << (i & 63);
    }
    for (; i < n; ++i) {
        const bool open = isDrivable(m[i]);
        w[i] = kWeightBlocked + static_cast<int32_t>(open);
        bitsOut[i >> 6] |= static_cast<uint64_t>(open) << (i & 63);
    }
}

// Fields up to 64 columns wide, one row of bits to a `Row`, `P` a vector of
// rows, straight from the live grid into `w` (rows of W cells); `C`, a vector
// of cells, for the copy.
template <class Row, class P, class C>
STEEL_INLINE void floodPacked(const Grid& live, int startX, int startY, int targetX, int targetY, int32_t* w,
                              PlanScratch& s) {
    constexpr int L = static_cast<int>(sizeof(P) / sizeof(Row));  // rows to a vector
    const int W = live.cols, H = live.rows;
    // Planes of rows -kBelow .. H + 2L + 15, in vectors that start at rows
    // divisible by L: a wave reads the vector below and above those it
    // writes, and stores each where the next wave loads it (so the loads are
    // served from the stores at once).
    constexpr int kBelow = 8;
    const int span = (H + 2 * L + 16 + L - 1) / L * L;
    // open: -1 cells; cur / nxt: wave members and the wave's writes; firm:
    // the footing cells, row by row (for waves on one row). Then the
    // footing cells the vectors' moves need, four rows of vectors to each
    // vector of rows, shifted so that a move's footing cell lies on the bit
    // of the cell it writes (row r, column x): for a down move from above,
    // right of the cell below (r-1, x+1); for an up move from below, right of
    // the cell itself (r, x+1); for a right move, two columns right of the
    // one below the member (r-1, x+2 of the member); for a left move, left of
    // the one below the member (r-1, x-1 of the member).
    enum { kDown, kUp, kRight, kLeft, kFootings };
    std::vector<Row>& store = planeStore<Row>(s);
    const size_t need = static_cast<size_t>(4 + kFootings) * static_cast<size_t>(span);
    if (store.size() < need) store.resize(need);
    Row* open = store.data() + kBelow;
    Row* cur = open + span;
    Row* nxt = cur + span;
    Row* firm = nxt + span;                  // footing: the open cells of the copy, row by row
    Row* footing = store.data() + 4 * span;  // vector by vector from row -kBelow
    auto footAt = [footing](int r, int which) {  // the footing vector of the vector at row r
        return footing + (static_cast<unsigned>(r + kBelow) / L * kFootings + static_cast<unsigned>(which)) * L;
    };
    std::fill_n(cur - kBelow, 2 * static_cast<size_t>(span), Row{0});  // cur and nxt are adjacent
    std::fill_n(open - kBelow, kBelow, Row{0});
    std::fill(open + H, open - kBelow + span, Row{0});

    copyCells<C>(live, w, s.flat);
    const uint64_t rowMask = W == 64 ? ~uint64_t{0} : (uint64_t{1} << W) - 1;
    for (int r = 0; r < H; ++r) {
        const size_t b = static_cast<size_t>(r) * static_cast<size_t>(W);
        const unsigned shift = static_cast<unsigned>(b & 63);
        // The row's bits from the word it starts in and the next (shifted in
        // two steps so that a row starting on a word's first bit takes none).
        const uint64_t v = s.flat[b >> 6] >> shift | (s.flat[(b >> 6) + 1] << 1) << (63 - shift);
        open[r] = static_cast<Row>(v & rowMask);
    }
    auto setOpen = [&](int r, int x) {
        open[r] |= Row{1} << x;
        w[static_cast<ptrdiff_t>(r) * W + x] = kWeightOpen;
    };
    // The hunter's own marks: its anchor, and 11s along the row below it and
    // the column right of it (whoever wrote them).
    if (live(startY, startX) == cell::kSpawn) setOpen(startY, startX);
    if (startY >= 1)
        for (int x = 0; x < W; ++x)
            if (live(startY - 1, x) == cell::kEnemy) setOpen(startY - 1, x);
    if (startX + 1 < W)
        for (int r = 0; r < H; ++r)
            if (live(r, startX + 1) == cell::kEnemy) setOpen(r, startX + 1);
    open[targetY] &= static_cast<Row>(~(Row{1} << targetX));
    w[static_cast<ptrdiff_t>(targetY) * W + targetX] = kWeightTarget;
    setOpen(targetY, targetX + 1);
    setOpen(targetY - 1, targetX);
    setOpen(targetY - 1, targetX + 1);
    // Before the flood every cell is -2, -1 or the target's 0: footing is
    // open, and stays so (WavePlanner.cpp says why the target never counts).
    std::copy(open - kBelow, open - kBelow + span, firm - kBelow);
    for (int r = 0; r < H; r += L) {
        const P below = loadPack<P>(open + r - 1);
        storePack(footAt(r, kDown), below >> 1);
        storePack(footAt(r, kUp), loadPack<P>(open + r) >> 1);
        storePack(footAt(r, kRight), below >> 2);
        storePack(footAt(r, kLeft), below << 1);
    }

    auto scatter = [w, W](int r, Row bits, int32_t number) {
        int32_t* cells = w + static_cast<ptrdiff_t>(r) * W;
        for (; bits; bits &= bits - 1) cells[std::countr_zero(bits)] = number;
    };
    // The first row of the vector holding row r (r >= -kBelow; kBelow is a multiple of L).
    auto vectorOf = [](int r) { return static_cast<int>(static_cast<unsigned>(r + kBelow) & ~unsigned{L - 1}) - kBelow; };
    const Row startBit = Row{1} << startX;
    const Row* startRow = open + startY;
    cur[targetY] = Row{1} << targetX;
    int lo = targetY, hi = targetY;
    const long long lastWave = static_cast<long long>(W) * H;
    for (int j = 0;;) {
        const int next = j + 1;
        int nLo = H, nHi = -1;  // the rows written
        if (lo == hi) {
            // Members on one row (a wave along a corridor): the row's moves
            // one word at a time.
            const int r = lo;
            const Row c = cur[r];
            cur[r] = 0;
            const Row oB2 = open[r - 2], oB = open[r - 1], o = open[r], oA = open[r + 1];
            const Row fB = firm[r - 1];
            const Row down = c & oB2 & static_cast<Row>(oB >> 1) & static_cast<Row>(firm[r - 2] >> 1);
            const Row right = c & static_cast<Row>(oB >> 1) & static_cast<Row>(o >> 2) & static_cast<Row>(fB >> 2);
            const Row left = c & static_cast<Row>(o << 1) & static_cast<Row>(fB << 1);
            const Row up = c & oA & static_cast<Row>(firm[r + 1] >> 1);
            const Row side = static_cast<Row>((left >> 1) | (right << 1));
            open[r - 1] = oB & static_cast<Row>(~down);
            open[r] = o & static_cast<Row>(~side);
            open[r + 1] = oA & static_cast<Row>(~up);
            nxt[r - 1] = down;
            nxt[r] = side;
            nxt[r + 1] = up;
            if (down | side | up) {
                nLo = down ? r - 1 : side ? r : r + 1;
                nHi = up ? r + 1 : side ? r : r - 1;
                scatter(r - 1, down, next);
                scatter(r, side, next);
                scatter(r + 1, up, next);
            }
        } else {
            // The writes land on rows lo-1 .. hi+1. A vector gathers the
            // sideways moves of its own rows, the down moves of the rows above
            // them and the up moves of the rows below, from the cells as the
            // wave found them: each vector of open cells and members is loaded
            // once, before its own writes are stored.
            const int last = vectorOf(hi + 1);
            int r = vectorOf(lo - 1);
            P cBelow{}, c = loadPack<P>(cur + r);  // no members below lo
            P oBelow = loadPack<P>(open + r - L), o = loadPack<P>(open + r);
            for (;; r += L) {
                const P cAbove = loadPack<P>(cur + r + L);
                const P below = rowBelow(cBelow, c), above = rowAbove(c, cAbove), oB = rowBelow(oBelow, o);
                const Row* f = footAt(r, 0);
                // The down and right moves both need the cell below-right open.
                const P right = c & (oB >> 1) & (o >> 2) & loadPack<P>(f + kRight * L);
                const P left = c & (o << 1) & loadPack<P>(f + kLeft * L);
                const P down = above & (o >> 1) & oB & loadPack<P>(f + kDown * L);
                const P up = below & o & loadPack<P>(f + kUp * L);
                const P n = (left >> 1) | (right << 1) | down | up;
                storePack(nxt + r, n);
                storePack(open + r, o & ~n);
                storePack(cur + r, P{});  // leaves the buffer clear for its turn as `nxt`
                unsigned rows = rowsSet(n);
                if (rows) {
                    nLo = std::min(nLo, r + std::countr_zero(rows));
                    nHi = r + std::bit_width(rows) - 1;
                    do {
                        const int k = r + std::countr_zero(rows);
                        scatter(k, nxt[k], next);
                        rows &= rows - 1;
                    } while (rows);
                }
                if (r == last) break;
                cBelow = c;
                c = cAbove;
                oBelow = o;
                o = loadPack<P>(open + r + L);
            }
        }
        if (nHi < 0) return;  // nothing left to expand: later waves change nothing
        if (!(*startRow & startBit) || lastWave < next) return;
        std::swap(cur, nxt);
        lo = nLo;
        hi = nHi;
        j = next;
    }
}

} // namespace

} // namespace game
