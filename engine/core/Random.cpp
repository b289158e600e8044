/*
 * Produces repeatable random numbers from one state shared by the whole process, so a draw
 * anywhere shifts what later callers get. Without a call to seed() it starts from fixed values.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

void Random::seed(uint64_t s) {
    uint64_t a = splitmix(s), b = splitmix(s);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero and next() would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // 64-bit arithmetic holds even the full int span. For [2, 5) the span is 3, and a draw of
    // 0x80000000 gives r = 1, so 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Multiply-shift keeps it unbiased enough for game use and identical everywhere.
    const uint64_t r = (static_cast<uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r));
}

float Random::range(float lo, float hi) {
    // 24 random bits over [0, 1] inclusive.
    const float u = static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * u;
}

} // namespace engine
