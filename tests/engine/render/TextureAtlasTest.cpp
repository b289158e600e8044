// The atlas's places: what a page holds must never overlap, a picture keeps
// its place while it is unchanged, and the frame's pictures all have a valid
// place (or their own texture) after the pages fill up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureAtlas.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace {

struct Placed {
    int id, page, x, y, w, h;
};

// Rooms with their one-texel borders.
bool overlap(const Placed& a, const Placed& b) {
    if (a.page != b.page) return false;
    return a.x - 1 < b.x + b.w + 1 && b.x - 1 < a.x + a.w + 1 && a.y - 1 < b.y + b.h + 1 && b.y - 1 < a.y + a.h + 1;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { Textures::instance().clear(); }
    void TearDown() override { Textures::instance().clear(); }
    int add(int w, int h) {
        return Textures::instance().add(Image::filled(w, h, {10, 20, 30, 255}), "atlas test " + std::to_string(++n_));
    }
    int n_ = 0;
};

TEST_F(TextureAtlasTest, PicturesGetRoomsThatNeverOverlapAndKeepThem) {
    TextureAtlas atlas({.pageSize = 256, .maxPages = 2, .maxSide = 100});
    // Tiles, tall and wide pictures, texts of many widths, one too big for a
    // page's share and one of a single texel.
    const std::vector<std::pair<int, int>> sizes = {{16, 16}, {8, 8},   {32, 32}, {7, 9},   {96, 24}, {1, 1},
                                                    {100, 3}, {3, 100}, {40, 42}, {150, 20}, {16, 16}, {60, 11},
                                                    {24, 24}, {13, 7},  {90, 30}, {30, 90}, {12, 12}, {56, 56}};
    std::vector<Placed> placed;
    for (auto [w, h] : sizes) {
        const int id = add(w, h);
        bool upload = false;
        const TextureAtlas::Slot s = atlas.place(Textures::instance(), id, upload);
        if (w > 100) {
            EXPECT_EQ(s.page, -1) << w << "x" << h << " is drawn from its own texture";
            EXPECT_FALSE(upload);
            continue;
        }
        ASSERT_GE(s.page, 0) << w << "x" << h;
        EXPECT_TRUE(upload);
        EXPECT_GE(s.x, 1);
        EXPECT_GE(s.y, 1);
        EXPECT_LE(s.x + w + 1, 256);
        EXPECT_LE(s.y + h + 1, 256);
        placed.push_back({id, s.page, s.x, s.y, w, h});
    }
    EXPECT_EQ(atlas.resets(), 0u);
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(placed[i], placed[j])) << "textures " << placed[i].id << " and " << placed[j].id;
    // Asked again: the same places, nothing to upload.
    for (const Placed& p : placed) {
        bool upload = true;
        const TextureAtlas::Slot s = atlas.place(Textures::instance(), p.id, upload);
        EXPECT_FALSE(upload);
        EXPECT_EQ(s.page, p.page);
        EXPECT_EQ(s.x, p.x);
        EXPECT_EQ(s.y, p.y);
    }
}

TEST_F(TextureAtlasTest, AChangedPictureStaysInItsRoomWhenItFitsAndMovesWhenNot) {
    Textures& tex = Textures::instance();
    const int text = add(60, 12);
    const int next = add(20, 12);
    struct Case {
        int w, h;
        bool stays;
    };
    for (const Case c : {Case{60, 12, true}, Case{41, 10, true}, Case{61, 12, false}, Case{30, 13, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        tex.replace(text, Image::filled(60, 12, {}));
        TextureAtlas atlas({.pageSize = 256, .maxPages = 1, .maxSide = 128});
        bool upload = false;
        const TextureAtlas::Slot was = atlas.place(tex, text, upload);
        atlas.place(tex, next, upload);
        tex.replace(text, Image::filled(c.w, c.h, {1, 2, 3, 4}));
        const TextureAtlas::Slot now = atlas.place(tex, text, upload);
        EXPECT_TRUE(upload) << "the new picture goes to the page";
        EXPECT_EQ(now.x == was.x && now.y == was.y, c.stays);
        const TextureAtlas::Slot other = atlas.placed(next);
        EXPECT_FALSE(overlap({text, now.page, now.x, now.y, c.w, c.h}, {next, other.page, other.x, other.y, 20, 12}));
    }
}

TEST_F(TextureAtlasTest, FullPagesStartOverAndAFrameTooBigForThemDrawsTheRestFromOwnTextures) {
    // Each page holds three 30x30 pictures in a row, three rows: nine a page.
    TextureAtlas atlas({.pageSize = 96, .maxPages = 1, .maxSide = 48});
    Textures& tex = Textures::instance();
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(add(30, 30));
    auto frame = [&](int from, int count) {
        DrawList list;
        for (int i = from; i < from + count; ++i) {
            DrawCmd c;
            c.texture = ids[static_cast<size_t>(i)];
            c.src = {0, 0, 30, 30};
            c.dst = {0, 0, 30, 30};
            list.cmds.push_back(c);
        }
        return list;
    };
    // Nine fit; a frame of the other three after them fills the page, which
    // starts over with just those three.
    DrawStats n = countDraws(frame(0, 9), tex, atlas);
    EXPECT_EQ(n.texSwitches, 1);
    EXPECT_EQ(n.uploads, 9);
    n = countDraws(frame(9, 3), tex, atlas);
    EXPECT_EQ(atlas.resets(), 1u);
    EXPECT_EQ(n.texSwitches, 1);
    EXPECT_EQ(n.uploads, 3);
    for (int i = 9; i < 12; ++i) EXPECT_GE(atlas.placed(ids[static_cast<size_t>(i)]).page, 0);
    // Twelve in one frame: nine on the page, three from their own textures,
    // and every place of the frame still valid (no second start-over).
    n = countDraws(frame(0, 12), tex, atlas);
    EXPECT_EQ(atlas.resets(), 2u);
    int onPage = 0;
    for (int id : ids) onPage += atlas.placed(id).page >= 0 ? 1 : 0;
    EXPECT_EQ(onPage, 9);
    EXPECT_EQ(n.calls, 12);
    EXPECT_EQ(n.textures, 4);
}

TEST_F(TextureAtlasTest, AClearedTextureTableForgetsEveryPlace) {
    TextureAtlas atlas({.pageSize = 128, .maxPages = 1, .maxSide = 64});
    bool upload = false;
    const int a = add(50, 50);
    atlas.place(Textures::instance(), a, upload);
    Textures::instance().clear();
    // Id 0 again, another picture: placed anew, not read from the old room.
    const int b = add(20, 20);
    ASSERT_EQ(a, b);
    upload = false;
    const TextureAtlas::Slot s = atlas.place(Textures::instance(), b, upload);
    EXPECT_TRUE(upload);
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 1);
}

TEST(TextureAtlasBorder, RepeatsEachEdgeTexelOutward) {
    Image img = Image::filled(2, 2, {});
    const uint8_t px[4][4] = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 128}};
    for (int i = 0; i < 4; ++i) std::copy(px[i], px[i] + 4, img.rgba.begin() + i * 4);
    const Image b = TextureAtlas::bordered(img);
    ASSERT_EQ(b.width, 4);
    ASSERT_EQ(b.height, 4);
    // Rows top first: 1 1 2 2 / 1 1 2 2 / 3 3 4 4 / 3 3 4 4.
    const int want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b.texel(x, y)[0], want[y][x]) << x << "," << y;
    EXPECT_EQ(b.texel(3, 3)[3], 128);
}

} // namespace
