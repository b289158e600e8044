// The id table against a std::unordered_map over random inserts, overwrites
// and erases, with ids from a narrow and from the whole 32-bit range, so
// runs of neighbours form and removals in their middle are exercised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/physics/IdTable.h"

using engine::IdTable;

TEST(IdTable, MatchesAHashMapThroughInsertsAndErases) {
    struct Case {
        const char* name;
        uint32_t maxId;
    };
    for (const Case c : {Case{"narrow ids", 3000u}, Case{"wide ids", 0xFFFFFFFFu}}) {
        size_t largest = 0;
        std::mt19937 rng(7);
        std::uniform_int_distribution<uint32_t> pick(1, c.maxId);
        std::vector<int> values(64);
        IdTable<int> table;
        std::unordered_map<uint32_t, int*> model;
        std::vector<uint32_t> known;
        for (int op = 0; op < 60000; ++op) {
            // More inserts than erases, so the table grows; erases mostly
            // of ids stored before, inserts mostly of new ones.
            const bool insert = rng() % 10 < 6;
            const bool old = !known.empty() && rng() % 10 < (insert ? 3u : 8u);
            const uint32_t id = old ? known[rng() % known.size()] : pick(rng);
            if (insert) {
                int* v = &values[rng() % values.size()];
                table.insert(id, v);
                model[id] = v;
                known.push_back(id);
            } else {
                table.erase(id);
                model.erase(id);
            }
            ASSERT_EQ(table.size(), model.size()) << c.name << " op " << op;
            largest = std::max(largest, model.size());
            if (op % 97 == 0)
                for (uint32_t k : known) {
                    auto it = model.find(k);
                    ASSERT_EQ(table.find(k), it == model.end() ? nullptr : it->second) << c.name << " op " << op;
                }
            if (known.size() > 4000) known.erase(known.begin(), known.begin() + 2000);
        }
        for (uint32_t k : known) {
            auto it = model.find(k);
            ASSERT_EQ(table.find(k), it == model.end() ? nullptr : it->second) << c.name;
        }
        EXPECT_GT(largest, 1000u) << c.name << ": the table grew through several sizes";
    }
}
