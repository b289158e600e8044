// The computer player's search over the tank anchors stops as soon as the
// costs asked for are known and goes on later: every cost and way back it
// calls final must be the whole search's, whatever was asked before and in
// whatever order, and the whole search must be a shortest one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "game/autoplay/AnchorSearch.h"

namespace game {
namespace {

using Search = AnchorSearch;
constexpr int kN = anchors::kSide;
constexpr int kCount = kN * kN;
constexpr int kUnreached = anchors::kUnreached;
constexpr int kUnit = 3; // the costs are counted in steps of this
constexpr int kIndexStep[4] = {kN, -1, -kN, 1};   // up, left, down, right

// Step costs like a field's: a few kinds of step (so many ties), walls shut
// both ways into a cell, the edge shut.
std::vector<int8_t> randomSteps(uint32_t seed) {
    std::mt19937 rng(seed);
    const int8_t kinds[] = {5, 5, 5, 13, 21, 35, 51};
    std::vector<uint8_t> wall(kCount);
    for (auto& w : wall) w = rng() % 100 < 25;
    std::vector<int8_t> steps(static_cast<size_t>(kCount * 4), -1);
    for (int i = 0; i < kCount; ++i) {
        const int x = i % kN, y = i / kN;
        const bool inside[4] = {y + 1 < kN, x > 0, y > 0, x + 1 < kN};
        for (int f = 0; f < 4; ++f)
            if (inside[f] && !wall[static_cast<size_t>(i + kIndexStep[f])])
                steps[static_cast<size_t>(i * 4 + f)] = kinds[rng() % 7];
    }
    return steps;
}

Search whole(const std::vector<int8_t>& steps, int start) {
    Search s(true);
    s.begin(start, 1);
    while (!s.done()) s.takeBucket(steps.data());
    return s;
}

TEST(AnchorSearch, TheWholeSearchIsAShortestOne) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const auto steps = randomSteps(seed);
        const int start = static_cast<int>(seed * 37) % kCount;
        const Search s = whole(steps, start);
        ASSERT_EQ(s.cost[static_cast<size_t>(start)], 0);
        int reached = 0;
        for (int i = 0; i < kCount; ++i) {
            const int c = s.cost[static_cast<size_t>(i)];
            if (c >= kUnreached) continue;
            ++reached;
            // No step out of a reached anchor leads anywhere cheaper...
            for (int f = 0; f < 4; ++f) {
                const int st = steps[static_cast<size_t>(i * 4 + f)];
                if (st >= 0) {
                    EXPECT_LE(s.cost[static_cast<size_t>(i + kIndexStep[f])], c + st * kUnit) << seed << " " << i;
                }
            }
            // ...and the way back is made of real steps that add up.
            if (i == start) continue;
            const int p = s.from[static_cast<size_t>(i)];
            ASSERT_GE(p, 0) << seed << " " << i;
            int f = 0;
            while (f < 4 && p + kIndexStep[f] != i) ++f;
            ASSERT_LT(f, 4);
            EXPECT_EQ(c, s.cost[static_cast<size_t>(p)] + steps[static_cast<size_t>(p * 4 + f)] * kUnit) << seed << " " << i;
        }
        EXPECT_GT(reached, kCount / 3) << seed; // the fixture is a field, not a pocket
    }
}

TEST(AnchorSearch, CostsCalledFinalAreTheWholeSearchsWhateverWasAskedBefore) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        const auto steps = randomSteps(seed);
        const int start = static_cast<int>(seed * 91) % kCount;
        const Search full = whole(steps, start);
        std::mt19937 rng(seed);
        Search s(true);
        s.begin(start, 1);
        for (int q = 0; q < 12; ++q) {
            const int i = static_cast<int>(rng() % kCount);
            const int want = full.cost[static_cast<size_t>(i)];
            if (q % 2) {
                const int limit = static_cast<int>(rng() % 600);
                EXPECT_EQ(s.settleBelow(i, limit, steps.data()), want < limit ? want : kUnreached) << seed << " " << q;
            } else {
                EXPECT_EQ(s.settle(i, steps.data()), want) << seed << " " << q;
            }
            // Everything not above the frontier is final, its way back too.
            const int front = s.frontier();
            for (int k = 0; k < kCount; ++k) {
                if (s.cost[static_cast<size_t>(k)] > front) continue;
                ASSERT_EQ(s.cost[static_cast<size_t>(k)], full.cost[static_cast<size_t>(k)]) << seed << " " << q << " " << k;
                ASSERT_EQ(s.from[static_cast<size_t>(k)], full.from[static_cast<size_t>(k)]) << seed << " " << q << " " << k;
            }
        }
    }
}

TEST(AnchorSearch, EachWatchedAnchorIsReportedOnceWithItsFinalCost) {
    const auto steps = randomSteps(7);
    const int start = 300;
    const Search full = whole(steps, start);
    std::vector<uint8_t> watch(kCount);
    for (int i = 0; i < kCount; i += 7) watch[static_cast<size_t>(i)] = 1;
    std::vector<int16_t> seen;
    std::vector<int> times(kCount);
    Search s(true);
    s.begin(start, 1);
    s.watch = watch.data();
    s.seen = &seen;
    while (!s.done()) {
        seen.clear();
        s.takeBucket(steps.data());
        for (int16_t i : seen) {
            ASSERT_TRUE(watch[static_cast<size_t>(i)]);
            EXPECT_EQ(s.cost[static_cast<size_t>(i)], full.cost[static_cast<size_t>(i)]) << i;
            ++times[static_cast<size_t>(i)];
        }
    }
    for (int i = 0; i < kCount; ++i)
        if (watch[static_cast<size_t>(i)]) {
            EXPECT_EQ(times[static_cast<size_t>(i)], full.cost[static_cast<size_t>(i)] < kUnreached ? 1 : 0) << i;
        }
}

} // namespace
} // namespace game
