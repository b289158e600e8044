// The benchmarks' "densest levels" are the three with the most colliders on
// the field, worked out here from every level picture: a redrawn level that
// changes the three fails until bench/DensestLevels.h is brought up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/DensestLevels.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
using namespace game;

TEST(DensestLevels, AreTheThreeWithTheMostCollidersOfAllLevels) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err)) << err;
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    World w;
    const auto per = bench::collidersPerCode(w);
    // A wall cell is four parts, each its own collider; woods, water and a
    // base quarter one; free ground, ice and a spawn point none.
    EXPECT_EQ(per[1], 4);
    EXPECT_EQ(per[7], 1);
    EXPECT_EQ(per[8], 0);

    std::vector<bench::DenseLevel> all;
    for (int n = 1; n <= 175; ++n) {
        const auto img = Assets::loadImage("Levels/" + std::to_string(n));
        ASSERT_TRUE(img) << n;
        Grid g(img->height, img->width);
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const Color32 p = img->pixel32(x, y);
                for (const KeyEntry& k : colourKey())
                    if (k.colour.r == p.r && k.colour.g == p.g && k.colour.b == p.b) g(y, x) = k.code;
            }
        all.push_back({(n - 1) / 35 + 1, (n - 1) % 35 + 1, bench::fieldColliders(g, per)});
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.colliders > b.colliders; });
    std::ostringstream top;
    for (size_t i = 0; i < 6; ++i) top << " " << all[i].world << "-" << all[i].level << ": " << all[i].colliders;
    SCOPED_TRACE("the densest levels by colliders:" + top.str());
    for (size_t i = 0; i < bench::kDensestLevels.size(); ++i) {
        EXPECT_EQ(all[i].world, bench::kDensestLevels[i].world) << i;
        EXPECT_EQ(all[i].level, bench::kDensestLevels[i].level) << i;
        EXPECT_EQ(all[i].colliders, bench::kDensestLevels[i].colliders) << i;
    }
    EXPECT_GT(all[2].colliders, all[3].colliders) << "a tie for the third place: the list would be a choice";
}
