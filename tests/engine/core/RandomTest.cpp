// Our own generator: bounds as the game expects them, and the same numbers
// for the same seed (dumps of seeded runs depend on it).
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, WholeNumbersExcludeTheUpperBoundDecimalsReachBoth) {
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::range(5, 1), 5);
}

TEST(Random, SameSeedSameNumbers) {
    Random::seed(1234);
    std::vector<uint32_t> a;
    for (int i = 0; i < 8; ++i) a.push_back(Random::next());
    Random::seed(1234);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::next(), a[static_cast<size_t>(i)]);
    Random::seed(1235);
    EXPECT_NE(Random::next(), a[0]);
}
