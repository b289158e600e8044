#pragma once
// Seeded generator of our own (xoshiro128** seeded through splitmix64), so the
// same seed gives the same numbers on every platform and standard library.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    // Whole number in [lo, hi); lo when hi <= lo.
    static int range(int lo, int hi);
    // Decimal in [lo, hi] (both bounds reachable).
    static float range(float lo, float hi);
    static uint32_t next();
private:
    static inline uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x01234567u};
};

} // namespace engine
