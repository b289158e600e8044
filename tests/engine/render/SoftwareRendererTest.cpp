/*
 * Draws short command lists into small images and compares the pixels with expected values. Most
 * tests go through `draw`, which uses a new renderer and a stale target each time, so no case can
 * lean on an earlier one. Expected pixels come from hand-written tables or from geometry worked
 * out separately in doubles. Where an edge may fall on either side of a pixel centre the
 * comparison leaves a narrow band open. The tiling tests instead use half-transparent tiles, whose
 * alpha shows how often a pixel was drawn.
 */
#include "engine/render/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Color32 kA{255, 0, 0, 255}, kB{0, 255, 0, 255}, kC{0, 0, 255, 255}, kD{255, 255, 0, 255};
// Differs from the four sprite colours and the background, so a single pixel of it in a result
// gives away a read outside the source rectangle or a target that was not cleared.
constexpr Color32 kJunk{255, 0, 255, 255};
constexpr Color32 kBackground{10, 20, 30, 255};

// Uses the position in `images` as the texture number. A negative or too large number gives null.
// The pointers handed out point into the vector, so images must not be added while one is in use;
// the tests fill it before they draw.
class Textures : public TextureSource {
public:
    std::vector<Image> images;
    const Image* image(int texture) const override {
        if (texture < 0 || texture >= static_cast<int>(images.size())) return nullptr;
        return &images[static_cast<size_t>(texture)];
    }
};

// Pixels lie row by row, four bytes each: in an image 4 wide, x = 3 in row 1 starts at byte (4 +
// 3) * 4 = 28. Nothing checks the range.
void setTexel(Image& img, int x, int row, Color32 c) {
    uint8_t* p = &img.rgba[(static_cast<size_t>(row) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

Color32 at(const Image& img, int x, int row) {
    const uint8_t* p = img.texel(x, row);
    return {p[0], p[1], p[2], p[3]};
}

// The way from bytes to `Color` and through the renderer must give the same bytes back, since the
// tests compare colours exactly.
Color fromColor32(Color32 c) { return Color::rgb8(c.r, c.g, c.b, c.a); }

// A sheet 4 wide, 2 high: junk on the left half, the sprite A B / C D on the
// right half. Drawing the right half must never bleed junk in.
Textures spriteSheet() {
    Textures t;
    Image sheet = Image::filled(4, 2, kJunk);
    setTexel(sheet, 2, 0, kA);
    setTexel(sheet, 3, 0, kB);
    setTexel(sheet, 2, 1, kC);
    setTexel(sheet, 3, 1, kD);
    t.images.push_back(sheet);
    return t;
}

// The source defaults to the right half of the sprite sheet. A test with another texture has to
// set `src` itself, or it would read at column 2 of an image that may be only one texel wide.
DrawCmd quad(Rect dst, float angle = 0, bool flipX = false, bool flipY = false) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Quad;
    c.texture = 0;
    c.src = {2, 0, 2, 2};
    c.dst = dst;
    c.angle = angle;
    c.flipX = flipX;
    c.flipY = flipY;
    c.color = Color::white();
    return c;
}

DrawCmd fill(Rect dst, Color color) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Fill;
    c.dst = dst;
    c.color = color;
    return c;
}

// Returns the finished target. The clear colour shows wherever no command drew, so callers also
// use it to check what must stay untouched.
Image draw(int w, int h, Color32 clear, const std::vector<DrawCmd>& cmds, const Textures& tex) {
    DrawList list;
    list.width = w;
    list.height = h;
    list.clearColor = fromColor32(clear);
    list.cmds = cmds;
    // Start from a stale target of another size: render must resize and clear it.
    Image target = Image::filled(3, 5, kJunk);
    SoftwareRenderer().render(list, tex, target);
    return target;
}

Color32 letter(char c) {
    switch (c) {
    case 'A': return kA;
    case 'B': return kB;
    case 'C': return kC;
    default: return kD;
    }
}

// The footprint is given apart from `dst` because a quarter turn about the centre swaps width and
// height: {1, 2, 6, 4} has its centre at (4, 4) and covers {2, 1, 4, 6} after 90 degrees.
struct MappingCase {
    const char* name;
    Rect dst;
    float angle;
    bool flipX, flipY;
    Rect footprint;     // the screen rectangle the rotated quad covers
    const char* layout; // texels seen at top-left, top-right, bottom-left, bottom-right
};

TEST(SoftwareRenderer, MapsTexelsOntoScaledRotatedAndFlippedQuads) {
    // Flips happen along the quad's own axes, before the turn. For "flip x then 90", ABCD becomes
    // BADC, and the clockwise quarter turn then moves the bottom-left texel D to the top left and
    // B to the top right, giving DBCA. Turning first would give a different layout. The angles
    // -90, 450 and a hair past 90 must land on the same pixels as their plain quarter turns.
    const MappingCase cases[] = {
        {"scaled x3", {1, 1, 6, 6}, 0, false, false, {1, 1, 6, 6}, "ABCD"},
        {"90", {1, 1, 6, 6}, 90, false, false, {1, 1, 6, 6}, "CADB"},
        {"180", {1, 1, 6, 6}, 180, false, false, {1, 1, 6, 6}, "DCBA"},
        {"270", {1, 1, 6, 6}, 270, false, false, {1, 1, 6, 6}, "BDAC"},
        {"-90 is 270", {1, 1, 6, 6}, -90, false, false, {1, 1, 6, 6}, "BDAC"},
        {"450 is 90", {1, 1, 6, 6}, 450, false, false, {1, 1, 6, 6}, "CADB"},
        {"a hair past 90", {1, 1, 6, 6}, 90.00001f, false, false, {1, 1, 6, 6}, "CADB"},
        {"flip x", {1, 1, 6, 6}, 0, true, false, {1, 1, 6, 6}, "BADC"},
        {"flip y", {1, 1, 6, 6}, 0, false, true, {1, 1, 6, 6}, "CDAB"},
        {"flip both", {1, 1, 6, 6}, 0, true, true, {1, 1, 6, 6}, "DCBA"},
        {"flip x then 90", {1, 1, 6, 6}, 90, true, false, {1, 1, 6, 6}, "DBCA"},
        {"flip y then 90", {1, 1, 6, 6}, 90, false, true, {1, 1, 6, 6}, "ACBD"},
        {"wide, 90", {1, 2, 6, 4}, 90, false, false, {2, 1, 4, 6}, "CADB"},
        {"wide, 270 flip x", {1, 2, 6, 4}, 270, true, false, {2, 1, 4, 6}, "ACBD"},
    };
    const Textures tex = spriteSheet();
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = draw(8, 8, kBackground, {quad(c.dst, c.angle, c.flipX, c.flipY)}, tex);
        ASSERT_EQ(img.width, 8);
        ASSERT_EQ(img.height, 8);
        const int fx = static_cast<int>(c.footprint.x), fy = static_cast<int>(c.footprint.y);
        const int fw = static_cast<int>(c.footprint.w), fh = static_cast<int>(c.footprint.h);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The target is larger than the footprint, so pixels drawn outside it are caught
                // as well.
                Color32 want = kBackground;
                if (x >= fx && x < fx + fw && y >= fy && y < fy + fh) {
                    // Finds the quarter of the footprint by integer division. With footprint {2,
                    // 1, 4, 6}, pixel (4, 3) gives bx = 2 * 2 / 4 = 1 and by = 2 * 2 / 6 = 0, so
                    // it must show the second letter of the layout.
                    const int bx = (x - fx) * 2 / fw, by = (y - fy) * 2 / fh;
                    want = letter(c.layout[by * 2 + bx]);
                }
                ASSERT_EQ(at(img, x, y), want) << "pixel " << x << "," << y;
            }
    }
}

// A row of four texels squeezed or stretched: each pixel shows the texel
// under its centre, also when that centre falls exactly on a texel boundary.
TEST(SoftwareRenderer, SamplesTheTexelUnderEachPixelCentre) {
    struct Case { int width; bool flipX; std::vector<int> texels; };
    // Each list holds the texel column expected per pixel. At width 3 the middle pixel's centre
    // lies at 1.5 * 4 / 3 = 2.0, right on the boundary between texels 1 and 2, and texel 2 wins.
    // It wins in the flipped row too, so the tie is settled in texture coordinates and not by
    // direction on screen.
    const Case cases[] = {
        {1, false, {2}},          {2, false, {1, 3}},       {2, true, {3, 1}},
        {3, false, {0, 2, 3}},    {3, true, {3, 2, 0}},     {8, false, {0, 0, 1, 1, 2, 2, 3, 3}},
        {8, true, {3, 3, 2, 2, 1, 1, 0, 0}},
    };
    const Color32 row[4] = {kA, kB, kC, kD};
    Textures tex;
    tex.images.push_back(Image::filled(4, 1, {}));
    for (int x = 0; x < 4; ++x) setTexel(tex.images[0], x, 0, row[x]);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << (c.flipX ? " flipped" : ""));
        DrawCmd q = quad({0, 0, static_cast<float>(c.width), 1}, 0, c.flipX);
        // Replaces the default source with the whole row of four texels.
        q.src = {0, 0, 4, 1};
        const Image img = draw(c.width, 1, kBackground, {q}, tex);
        for (int x = 0; x < c.width; ++x) EXPECT_EQ(at(img, x, 0), row[c.texels[static_cast<size_t>(x)]]) << "pixel " << x;
    }
}

// Checks a quad drawn with a solid or ABCD texture at any angle: pixels
// clearly inside show the texel under their centre, pixels clearly outside
// keep the background. Pixels within a hair of an edge may go either way.
void expectRotatedQuad(const Image& img, Rect dst, float angle, bool abcd, bool flipX = false, bool flipY = false) {
    // Works in doubles and from the pixel back to the quad, so it does not repeat float rounding
    // from the command's own numbers.
    const double rad = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double cx = static_cast<double>(dst.x) + static_cast<double>(dst.w) / 2;
    const double cy = static_cast<double>(dst.y) + static_cast<double>(dst.h) / 2;
    const double hw = static_cast<double>(dst.w) / 2, hh = static_cast<double>(dst.h) / 2;
    constexpr double eps = 1e-3;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Turns the pixel centre back by the angle into the quad's own axes. As y grows
            // downwards, a positive angle is clockwise on screen.
            const double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
            // The larger overshoot past a half size: below zero inside, above zero outside. In a
            // 20x20 quad a point at (12, 3) from the centre gives max(2, -7) = 2 and is outside.
            const double out = std::max(std::fabs(lx) - hw, std::fabs(ly) - hh);
            const Color32 got = at(img, x, y);
            if (out > eps) {
                ASSERT_EQ(got, kBackground) << "outside pixel " << x << "," << y;
            } else if (out < -eps) {
                if (!abcd) {
                    ASSERT_EQ(got, kA) << "inside pixel " << x << "," << y;
                } else if (std::fabs(lx) > eps && std::fabs(ly) > eps) {
                    const char* layout = "ABCD";
                    // The lower half adds 2 and the right half adds 1, and a flip swaps the
                    // halves. At lx = -3, ly = 4 the index is 2, so C; with `flipX` it is 3, so D.
                    // Points close to the middle lines are skipped above, since either texel would
                    // be right there.
                    ASSERT_EQ(got, letter(layout[((ly > 0) != flipY ? 2 : 0) + ((lx > 0) != flipX ? 1 : 0)])) << "pixel " << x << "," << y;
                }
            }
        }
}

TEST(SoftwareRenderer, RotatesByAnyAngleClockwiseAboutTheCentre) {
    const Textures tex = spriteSheet();
    struct Case { Rect dst; float angle; bool flipX, flipY; };
    // Squares, wide and tall quads, a negative angle and one past 180 degrees, with each flip
    // alone and both together.
    const Case cases[] = {{{6, 6, 20, 20}, 45, false, false}, {{4, 9, 24, 14}, 30, false, false},
                          {{4, 9, 24, 14}, -117.5f, true, false}, {{3, 3, 7, 25}, 200, false, true},
                          {{5, 7, 21, 17}, 10, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Image img = draw(32, 32, kBackground, {quad(c.dst, c.angle, c.flipX, c.flipY)}, tex);
        expectRotatedQuad(img, c.dst, c.angle, true, c.flipX, c.flipY);
    }
    // At 45 degrees clockwise the top-left texel points straight up.
    const Image img = draw(32, 32, kBackground, {quad({6, 6, 20, 20}, 45)}, tex);
    // These four pixels are named by hand, so the direction of the turn is pinned without the
    // helper's trigonometry. The half diagonal is about 14.1 and the centre is (16, 16), so pixel
    // (16, 3), whose centre is 12.5 above it, lies inside the upper corner.
    EXPECT_EQ(at(img, 16, 3), kA);
    EXPECT_EQ(at(img, 28, 16), kB);
    EXPECT_EQ(at(img, 16, 28), kD);
    EXPECT_EQ(at(img, 3, 16), kC);
}

TEST(SoftwareRenderer, TintsAndBlendsLikeSdlBlendMode) {
    struct Case {
        const char* name;
        Color32 background;
        bool isFill;
        Color32 texel; // the fill colour, or the texel of a 1x1 texture
        Color tint;
        Color32 want;
    };
    // Colour is source * alpha + background * (1 - alpha), and alpha is added up the same way
    // without dividing the colour by it afterwards. Half white over half-transparent black gives
    // colour 128 and alpha 128 + 128 * 127 / 255, rounded to 192. In the single rounding case the
    // tint alpha 0.25 counts as 64/255, so red is 150 * 200/255 * 64/255 = 29.5 and becomes 30.
    // Rounding the combined alpha to 50 first would give 29.
    const Case cases[] = {
        {"opaque fill", {0, 0, 255, 255}, true, {255, 0, 0, 255}, {}, {255, 0, 0, 255}},
        {"half fill over blue", {0, 0, 255, 255}, true, {255, 0, 0, 128}, {}, {128, 0, 127, 255}},
        {"half fill over nothing", {0, 0, 0, 0}, true, {255, 0, 0, 128}, {}, {128, 0, 0, 128}},
        {"half fill over half", {0, 0, 0, 128}, true, {255, 255, 255, 128}, {}, {128, 128, 128, 192}},
        {"invisible fill", {1, 2, 3, 4}, true, {255, 255, 255, 0}, {}, {1, 2, 3, 4}},
        {"tint per channel", {0, 0, 0, 255}, false, {200, 100, 50, 255}, {0.5f, 1, 0, 1}, {100, 100, 0, 255}},
        {"tint alpha", {0, 0, 255, 255}, false, {200, 100, 50, 255}, {1, 1, 1, 0.5f}, {100, 50, 152, 255}},
        {"tint alpha times texel alpha", {0, 0, 0, 255}, false, {255, 255, 255, 128}, {1, 1, 1, 0.5f}, {64, 64, 64, 255}},
        {"texel alpha, no tint", {0, 0, 0, 0}, false, {255, 0, 0, 64}, {1, 1, 1, 1}, {64, 0, 0, 64}},
        // Tint and texel alpha are multiplied unrounded before blending, as on the GPU.
        {"tint alpha, single rounding", {0, 150, 0, 255}, false, {150, 0, 0, 200}, {1, 1, 1, 0.25f}, {30, 120, 0, 255}},
        {"transparent texel", {7, 8, 9, 10}, false, {255, 255, 255, 0}, {1, 1, 1, 1}, {7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Textures tex;
        tex.images.push_back(Image::filled(1, 1, c.texel));
        DrawCmd cmd;
        if (c.isFill) {
            cmd = fill({0, 0, 2, 2}, fromColor32(c.texel));
        } else {
            cmd = quad({0, 0, 2, 2});
            // The texture is a single texel, so all four pixels of the quad must show the same
            // blend.
            cmd.src = {0, 0, 1, 1};
            cmd.color = c.tint;
        }
        const Image img = draw(2, 2, c.background, {cmd}, tex);
        EXPECT_EQ(at(img, 1, 1), c.want);
    }
}

// More tints in one frame than the renderer keeps tables for, each used
// twice, far apart: every pixel still gets its own tint.
TEST(SoftwareRenderer, ManyTintsInOneFrame) {
    constexpr int kTints = 20;
    Textures tex;
    tex.images.push_back(Image::filled(1, 1, {200, 100, 50, 255}));
    std::vector<DrawCmd> cmds;
    // Stays within 0 to 255 for all 20 tints: red ends at 19 * 13 = 247 and green at 255 - 209 =
    // 46. Red differs from tint to tint, so a mix-up shows.
    auto tintOf = [](int i) { return Color::rgb8(i * 13, 255 - i * 11, (i * 97) % 256); };
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < kTints; ++i) {
            // The second row is drawn from right to left, so tint 0 belongs to the first and the
            // last command, with every other tint used in between.
            const int x = row == 0 ? i : kTints - 1 - i;
            DrawCmd q = quad({static_cast<float>(x), static_cast<float>(row), 1, 1});
            q.src = {0, 0, 1, 1};
            // The tint follows the column and not the drawing order, which is why both rows are
            // checked against the same colours.
            q.color = tintOf(x);
            cmds.push_back(q);
        }
    const Image img = draw(kTints, 2, kBackground, cmds, tex);
    // Rounds to the nearest byte: texel 200 with tint 13 is 10.2 and becomes 10.
    auto tinted = [](int texel, int k) { return static_cast<uint8_t>(std::lround(texel * k / 255.0)); };
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < kTints; ++x) {
            const Color32 want{tinted(200, x * 13), tinted(100, 255 - x * 11), tinted(50, (x * 97) % 256), 255};
            ASSERT_EQ(at(img, x, row), want) << "pixel " << x << "," << row;
        }
}

TEST(SoftwareRenderer, ClipRestrictsLaterCommandsUntilReset) {
    struct Case {
        const char* name;
        Rect clip;
        int x0, y0, x1, y1; // pixels that may be drawn
    };
    // A pixel belongs to the clip when its centre does. The fractional clip runs from 1.6 to 4.6
    // in x, which leaves out centre 1.5 and takes in 4.5, so columns 2 to 4 are drawn. A clip
    // without area hides everything; it does not mean that clipping is off.
    const Case cases[] = {
        {"inside", {2, 2, 4, 4}, 2, 2, 6, 6},
        {"partly off-screen", {-3, 5, 6, 10}, 0, 5, 3, 8},
        {"fractional", {1.6f, 2.4f, 3, 2}, 2, 2, 5, 4},
        {"no area", {3, 3, 0, 4}, 0, 0, 0, 0},
        {"off-screen", {20, 0, 4, 4}, 0, 0, 0, 0},
    };
    Textures tex;
    tex.images.push_back(Image::filled(1, 1, kA));
    for (const Case& c : cases)
        for (const bool useQuad : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (useQuad ? " quad" : " fill"));
            DrawCmd clip;
            clip.kind = DrawCmd::Kind::Clip;
            clip.dst = c.clip;
            DrawCmd cover = useQuad ? quad({0, 0, 8, 8}, 0) : fill({0, 0, 8, 8}, fromColor32(kA));
            // Only the quad needs this, to take its colour from the 1x1 texture.
            cover.src = {0, 0, 1, 1};
            DrawCmd reset;
            reset.kind = DrawCmd::Kind::ClipReset;
            // The last fill sits at (7, 7), outside the clip in all cases, so it appears only when
            // the reset has worked.
            const Image img = draw(8, 8, kBackground, {clip, cover, reset, fill({7, 7, 1, 1}, fromColor32(kB))}, tex);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool inClip = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                    const Color32 want = (x == 7 && y == 7) ? kB : inClip ? kA : kBackground;
                    ASSERT_EQ(at(img, x, y), want) << "pixel " << x << "," << y;
                }
        }
}

// A renderer is kept from frame to frame: a clip left open at the end of one
// frame must not hide anything in the next.
TEST(SoftwareRenderer, ClipDoesNotLeakIntoTheNextFrame) {
    Textures tex;
    SoftwareRenderer renderer;
    Image target;
    DrawList first;
    first.width = first.height = 4;
    DrawCmd clip;
    clip.kind = DrawCmd::Kind::Clip;
    clip.dst = {0, 0, 1, 1};
    // The frame ends with the clip still set and no reset.
    first.cmds = {clip};
    renderer.render(first, tex, target);
    DrawList second = first;
    second.cmds = {fill({0, 0, 4, 4}, fromColor32(kA))};
    renderer.render(second, tex, target);
    // With the 1x1 clip still in force, only the top-left pixel would have been filled.
    EXPECT_EQ(target.rgba, Image::filled(4, 4, kA).rgba);
}

// Tiles laid edge to edge at a fractional scale, the way the camera places
// the map: every pixel must be drawn by exactly one tile. Half-alpha tiles
// show both faults: a gap leaves alpha 0, a double draw makes it 192.
TEST(SoftwareRenderer, AdjacentTilesCoverEveryPixelExactlyOnce) {
    enum class Kind { Fill, Quad, Quad90, Quad270FlipY };
    struct Case { float tile, scale, originX, originY; Kind kind; };
    const Case cases[] = {
        {32, 1.205f, 0, 0, Kind::Fill},          {32, 1.205f, 0.3f, 0.77f, Kind::Quad},
        {16, 1.205f, -7.1f, 2.5f, Kind::Quad90}, {16, 0.7f, 0.5f, 0.5f, Kind::Quad},
        {32, 2.3333f, 1.25f, -3.5f, Kind::Quad270FlipY}, {16, 1.5f, 0.25f, 0.75f, Kind::Fill},
        {32, 0.4567f, 3.3f, 3.3f, Kind::Quad},
    };
    constexpr int kCols = 9, kRows = 6;
    Textures tex;
    // One draw over the transparent background leaves alpha 128.
    tex.images.push_back(Image::filled(2, 2, {255, 255, 255, 128}));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tile " << c.tile << " scale " << c.scale << " kind "
                                          << static_cast<int>(c.kind));
        const float step = c.tile * c.scale;
        std::vector<DrawCmd> cmds;
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kCols; ++i) {
                // A tile's right edge is its left edge plus the step, while its neighbour starts
                // at its own multiple of the step. In floats the two can differ by a rounding
                // error, so shared edges are not always equal bit for bit.
                const Rect r{c.originX + static_cast<float>(i) * step, c.originY + static_cast<float>(j) * step, step, step};
                DrawCmd cmd;
                switch (c.kind) {
                case Kind::Fill: cmd = fill(r, {1, 1, 1, 128.f / 255.f}); break;
                case Kind::Quad: cmd = quad(r); break;
                case Kind::Quad90: cmd = quad(r, 90); break;
                case Kind::Quad270FlipY: cmd = quad(r, 270, false, true); break;
                }
                cmd.src = {0, 0, 2, 2};
                cmds.push_back(cmd);
            }
        // Leaves extra columns and rows past the last tile, so that drawing beyond the grid can be
        // seen.
        const int w = static_cast<int>(std::ceil(c.originX + kCols * step)) + 2;
        const int h = static_cast<int>(std::ceil(c.originY + kRows * step)) + 2;
        const Image img = draw(w, h, {0, 0, 0, 0}, cmds, tex);
        const double x0 = c.originX, y0 = c.originY;
        // Built from the same float operations as the right edge of the last tile, so the expected
        // border is the one the commands really have.
        const double x1 = static_cast<double>(c.originX + static_cast<float>(kCols - 1) * step + step);
        const double y1 = static_cast<double>(c.originY + static_cast<float>(kRows - 1) * step + step);
        constexpr double eps = 1e-3;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const uint8_t a = at(img, x, y).a;
                // Holds for every pixel, also on the outer border, where a pixel may be drawn or
                // not but never twice. The two checks below leave out only the centres within
                // `eps` of that border.
                ASSERT_TRUE(a == 0 || a == 128) << "drawn twice at " << x << "," << y;
                if (px > x0 + eps && px < x1 - eps && py > y0 + eps && py < y1 - eps) {
                    ASSERT_EQ(a, 128) << "gap at " << x << "," << y;
                }
                if (px < x0 - eps || px > x1 + eps || py < y0 - eps || py > y1 + eps) {
                    ASSERT_EQ(a, 0) << "outside at " << x << "," << y;
                }
            }
    }
}

// The same for rotated tiles: a lattice of turned squares that tiles the
// whole screen. At 45 degrees the shared edges run through pixel centres, so
// only the top-left rule decides who draws them.
TEST(SoftwareRenderer, RotatedTilesSharingEdgesCoverEveryPixelExactlyOnce) {
    struct Case { float angle, side; double originX, originY; };
    // A side of 4 * sqrt(2) at 45 degrees makes the step from tile to tile exactly 4 pixels in x
    // and in y. With the origin at 8.5 the corners then fall on pixel centres, for example (8.5,
    // 4.5), and the edges pass through others.
    const Case cases[] = {{45, 4 * std::sqrt(2.f), 8.5, 8.5}, {30, 10, 3.3, 2.1}, {-71, 7.5f, 0, 0}, {135, 3 * std::sqrt(2.f), 0.5, 0.5}};
    Textures tex;
    tex.images.push_back(Image::filled(1, 1, {255, 255, 255, 128}));
    constexpr int kSize = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double rad = static_cast<double>(c.angle) * 3.14159265358979323846 / 180.0;
        const double side = static_cast<double>(c.side);
        const double ux = std::cos(rad) * side, uy = std::sin(rad) * side; // one tile along the turned x axis
        std::vector<DrawCmd> cmds;
        // The lattice must reach past the screen for every case. The smallest side is about 4.24,
        // so 12 and a half tiles reach about 53 pixels from the origin, more than the 34 of the
        // screen's diagonal.
        for (int j = -12; j <= 12; ++j)
            for (int i = -12; i <= 12; ++i) {
                // Steps along `i` follow the turned x axis (ux, uy), and steps along `j` follow
                // the same vector turned by another quarter, (-uy, ux).
                const double cx = c.originX + i * ux - j * uy, cy = c.originY + i * uy + j * ux;
                // `dst` describes the square before the turn, so it is placed around the centre,
                // and the renderer turns it about that same point.
                DrawCmd q = quad({static_cast<float>(cx - side / 2), static_cast<float>(cy - side / 2), c.side, c.side}, c.angle);
                q.src = {0, 0, 1, 1};
                cmds.push_back(q);
            }
        const Image img = draw(kSize, kSize, {0, 0, 0, 0}, cmds, tex);
        // No band is left open here: the screen lies well inside the lattice, so every pixel has
        // exactly one owner, even on a shared edge.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) ASSERT_EQ(at(img, x, y).a, 128) << "pixel " << x << "," << y;
    }
}

TEST(SoftwareRenderer, QuadsPartlyOffScreenAreClipped) {
    struct Case { Rect dst; float angle; };
    // Includes sizes far beyond the screen: the quad 2e9 wide still covers the whole width, and
    // the tall one centred on y = 0 lies flat after 90 degrees and covers only the top two rows.
    // Others miss the screen altogether and must leave the background alone.
    const Case cases[] = {
        {{-5.2f, -5.2f, 10, 10}, 0},   {{10.3f, 8.3f, 20, 20}, 0},  {{-1e9f, 2.2f, 2e9f, 3}, 0},
        {{3.2f, -1e7f, 4, 2e7f}, 90},  {{100, 100, 5, 5}, 0},       {{-20, -20, 5, 5}, 0},
        {{-6.2f, -4.1f, 12, 9}, 30},   {{11.1f, 6.3f, 14, 14}, 160}, {{-1e5f, -1e5f, 10, 10}, 45},
    };
    Textures tex;
    tex.images.push_back(Image::filled(1, 1, kA));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dst.x << "," << c.dst.y << " angle " << c.angle);
        DrawCmd q = quad(c.dst, c.angle);
        q.src = {0, 0, 1, 1};
        expectRotatedQuad(draw(16, 12, kBackground, {q}, tex), c.dst, c.angle, false);
        // Unturned rectangles are drawn a second time as fills, which must cover the same pixels
        // as the quad.
        if (c.angle == 0) expectRotatedQuad(draw(16, 12, kBackground, {fill(c.dst, fromColor32(kA))}, tex), c.dst, 0, false);
    }
}

TEST(SoftwareRenderer, EmptyOrBrokenCommandsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // These helpers start from a quad that would be visible and change one field, so a case tests
    // that field alone.
    auto withSrc = [](Rect src) { DrawCmd c = quad({1, 1, 4, 4}); c.src = src; return c; };
    auto withTexture = [](int t) { DrawCmd c = quad({1, 1, 4, 4}); c.texture = t; return c; };
    auto withTint = [](Color t) { DrawCmd c = quad({1, 1, 4, 4}); c.color = t; return c; };
    struct Case { const char* name; DrawCmd cmd; };
    // The thin quad has a real area but spans only 1.1 to 1.4 in x and so contains no pixel
    // centre. The others have no usable size, position, angle, source, texture or alpha.
    const Case cases[] = {
        {"zero width", quad({1, 1, 0, 4})},
        {"zero height", quad({1, 1, 4, 0}, 30)},
        {"negative size", quad({5, 5, -3, -3})},
        {"thinner than a pixel centre", quad({1.1f, 1, 0.3f, 4})},
        {"nan position", quad({nan, 1, 4, 4})},
        {"infinite size", quad({1, 1, inf, 4})},
        {"nan angle", quad({1, 1, 4, 4}, nan)},
        {"empty source", withSrc({2, 0, 0, 2})},
        {"source off the texture", withSrc({10, 0, 2, 2})},
        {"missing texture", withTexture(5)},
        {"no texture", withTexture(-1)},
        {"empty texture", withTexture(1)},
        {"invisible tint", withTint({1, 1, 1, 0})},
        {"zero-size fill", fill({1, 1, 0, 0}, fromColor32(kA))},
        {"nan fill", fill({1, nan, 2, 2}, fromColor32(kA))},
    };
    Textures tex = spriteSheet();
    // This becomes texture 1, which exists but has no pixels, unlike texture 5, for which the
    // source returns null.
    tex.images.push_back(Image{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = draw(6, 6, kBackground, {c.cmd}, tex);
        EXPECT_EQ(img.rgba, Image::filled(6, 6, kBackground).rgba);
    }
    // A frame of size zero must also shrink the stale 3x5 target to nothing, even with a command
    // in the list.
    const Image none = draw(0, 0, kBackground, {quad({0, 0, 4, 4})}, tex);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none.rgba.empty());
}

} // namespace
} // namespace engine
