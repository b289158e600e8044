// The registration lists of sprites and colliders: constant-time removal that
// keeps the order the rest came in (draw ties and callback order depend on it).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/StableList.h"

namespace engine {
namespace {

std::vector<int> contents(const StableList<int>& l) {
    std::vector<int> out;
    for (int* p : l) out.push_back(*p);
    return out;
}

TEST(StableList, RemovalKeepsTheOrderOfTheRestThroughEverySqueeze) {
    std::vector<int> v(100);
    StableList<int> l;
    for (int i = 0; i < 100; ++i) {
        v[static_cast<size_t>(i)] = i;
        l.add(&v[static_cast<size_t>(i)]);
    }
    l.add(&v[5]); // twice: still once
    std::vector<int> expect;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0) expect.push_back(i);
    // Removing every third one, from the back, squeezes the holes out on the way.
    for (int i = 99; i >= 0; --i) {
        if (i % 3 == 0) {
            EXPECT_TRUE(l.remove(&v[static_cast<size_t>(i)]));
        }
    }
    EXPECT_FALSE(l.remove(&v[0])) << "already gone";
    EXPECT_EQ(contents(l), expect);
    EXPECT_EQ(l.size(), expect.size());

    l.add(&v[0]); // back again: at the end, as a new registration
    expect.push_back(0);
    EXPECT_EQ(contents(l), expect);
    for (int x : expect) l.remove(&v[static_cast<size_t>(x)]);
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(contents(l).empty());
}

} // namespace
} // namespace engine
