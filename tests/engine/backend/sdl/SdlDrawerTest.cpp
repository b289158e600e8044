// The window's drawing through the atlas pages against a texture per
// picture, both by SDL's software renderer: the same picture, texel for
// texel, for every way the game draws a quad (scaled, turned, mirrored,
// tinted, a part of a sheet), with fewer switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace {

// A picture whose every texel differs from its neighbours, and whose edges
// differ from anything a neighbour on the page could hold; `opaque` leaves
// out its half-transparent texels.
Image pattern(int w, int h, uint8_t seed, bool opaque = false) {
    Image img = Image::filled(w, h, {});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[static_cast<size_t>(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(seed + x * 37);
            p[1] = static_cast<uint8_t>(seed * 3 + y * 53);
            p[2] = static_cast<uint8_t>(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 255 : 40);
            p[3] = static_cast<uint8_t>((x + y) % 5 == 0 && !opaque ? 128 : 255);
        }
    return img;
}

DrawCmd quad(int texture, Rect src, Rect dst, float angle = 0, bool flipX = false, bool flipY = false,
             Color color = Color::white()) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Quad;
    c.texture = texture;
    c.src = src;
    c.dst = dst;
    c.angle = angle;
    c.flipX = flipX;
    c.flipY = flipY;
    c.color = color;
    return c;
}

TEST(SdlDrawer, AtlasPagesAndOpaqueCopiesDrawTheSamePictureAsATexturePerPictureBlendedWithFewerSwitches) {
    Textures& tex = Textures::instance();
    tex.clear();
    const int tile = tex.add(pattern(16, 16, 1), "drawer tile");
    const int sheet = tex.add(pattern(64, 32, 2), "drawer sheet");
    const int text = tex.add(pattern(57, 13, 3), "drawer text");
    const int dot = tex.add(pattern(1, 1, 4), "drawer dot");
    const int big = tex.add(pattern(700, 20, 5), "drawer too big for a page's share");
    const int ground = tex.add(pattern(48, 27, 6, true), "drawer opaque ground");
    const int splash = tex.add(pattern(600, 40, 7, true), "drawer opaque and too big for a page's share");
    DrawList list;
    list.width = 320;
    list.height = 200;
    list.cmds.push_back({DrawCmd::Kind::Clip, -1, {}, {0, 0, 300, 190}, 0, false, false, {}});
    list.cmds.push_back({DrawCmd::Kind::Fill, -1, {}, {0, 0, 320, 200}, 0, false, false, {0.1f, 0.2f, 0.3f, 1}});
    // A field of tiles at a fractional scale (38.6 px a 32-unit cell).
    for (int i = 0; i < 8; ++i)
        list.cmds.push_back(quad(tile, {0, 0, 16, 16}, {static_cast<float>(i) * 19.f - 3, 5, 19, 19}));
    // Sheet parts, each a neighbour of the others on the sheet.
    for (int k = 0; k < 4; ++k)
        list.cmds.push_back(quad(sheet, {static_cast<float>(k) * 16, 0, 16, 32},
                                 {static_cast<float>(k) * 41.f, 30, 37, 74}));
    // Turned, mirrored and tinted, as tanks and icons are.
    for (float angle : {90.f, 180.f, 270.f, 33.f, -12.5f})
        list.cmds.push_back(quad(sheet, {16, 0, 16, 16}, {angle + 100, 110, 39, 39}, angle, angle > 100, angle < 0,
                                 {0.6f, 1, 0.6f, 1}));
    list.cmds.push_back(quad(text, {0, 0, 57, 13}, {10, 160, 114, 26}, 0, false, false, {1, 0.8f, 0.2f, 0.75f}));
    list.cmds.push_back(quad(dot, {0, 0, 1, 1}, {200, 150, 30, 30}));
    list.cmds.push_back(quad(big, {0, 0, 700, 20}, {0, 180, 320, 9}));
    // Opaque pictures: scaled up and down, tinted, see-through by the tint's
    // alpha, turned, a part of one; and one of their own texture.
    list.cmds.push_back(quad(ground, {0, 0, 48, 27}, {150, 20, 173, 97}));
    list.cmds.push_back(quad(ground, {0, 0, 48, 27}, {240, 120, 31, 17}, 0, false, false, {0.5f, 0.9f, 0.3f, 1}));
    list.cmds.push_back(quad(ground, {0, 0, 48, 27}, {200, 60, 96, 54}, 0, false, false, {1, 1, 1, 0.5f}));
    list.cmds.push_back(quad(ground, {8, 4, 16, 16}, {260, 10, 40, 40}, 45, true));
    list.cmds.push_back(quad(splash, {0, 0, 600, 40}, {-20, 130, 360, 24}));
    list.cmds.push_back({DrawCmd::Kind::ClipReset, -1, {}, {}, 0, false, false, {}});
    list.cmds.push_back(quad(tile, {4, 4, 8, 8}, {301, 150, 16, 40}, 0, true));

    // As the window drew before: a texture per picture, every one blended.
    auto before = sdl::makeSoftwareDrawer(320, 200, {.pageSize = 0}, false);
    auto plain = sdl::makeSoftwareDrawer(320, 200, {.pageSize = 0});
    auto paged = sdl::makeSoftwareDrawer(320, 200, {.pageSize = 256, .maxPages = 2, .maxSide = 128});
    ASSERT_TRUE(before && plain && paged);
    before->draw(list);
    const Image want = before->picture();
    for (auto* drawer : {plain.get(), paged.get()}) {
        drawer->draw(list);
        const Image got = drawer->picture();
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        size_t differ = 0, first = got.rgba.size();
        for (size_t i = 0; i < got.rgba.size(); ++i)
            if (got.rgba[i] != want.rgba[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << (drawer == plain.get() ? "opaque copies" : "pages") << ": first at pixel "
                              << first / 4 % 320 << "," << first / 4 / 320;
    }
    // The same calls; the switches: every change of picture before, the
    // page and the big pictures' own textures (and back) after.
    EXPECT_EQ(before->stats().calls, paged->stats().calls);
    EXPECT_EQ(before->stats().texSwitches, 8);
    EXPECT_EQ(paged->stats().texSwitches, 5);
    EXPECT_EQ(paged->stats().textures, 3);
    EXPECT_EQ(paged->stats().uploads, 7);
    // Drawn again: nothing new goes to the device.
    paged->draw(list);
    EXPECT_EQ(paged->stats().uploads, 0);
    // And the counting back end of the benchmarks counts as the drawer did.
    TextureAtlas counted({.pageSize = 256, .maxPages = 2, .maxSide = 128});
    const DrawStats n = countDraws(list, tex, counted);
    EXPECT_EQ(n.calls, paged->stats().calls);
    EXPECT_EQ(n.texSwitches, paged->stats().texSwitches);
    EXPECT_EQ(n.batches, paged->stats().batches);
    tex.clear();
}

} // namespace
