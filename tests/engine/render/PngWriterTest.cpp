/*
 * Encodes pictures with `encodePng`, decodes them again with a reader written here on top of zlib,
 * and compares sizes and pixels. The reader also reports which filter each row used, so the tests
 * can tell whether a setting was obeyed and not just whether the pixels survived. Two further
 * tests pin down that equal pictures give equal bytes, and that `writePng` puts exactly those
 * bytes on disk. The file test relies on that repeatability, since it compares what is on disk
 * with a second, separate encoding.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// PNG stores its integers with the high byte first: 00 00 00 0D reads as 13. Each byte is widened
// to unsigned before the shift, so a top byte of 128 or more does not run into a sign bit. The
// caller must make sure that four bytes exist at `at`.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

// A small, strict reader for what we write: checks the signature, every CRC,
// the header, chunk order, and undoes all five filter types.
struct Decoded {
    Image image;
    // Filter type bytes seen on the rows, without repeats, for comparing with the filter a setting
    // asked for.
    std::set<int> filters;
};

::testing::AssertionResult decodePng(const std::vector<uint8_t>& png, Decoded& out) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(kSignature, kSignature + 8, png.begin()))
        return ::testing::AssertionFailure() << "bad signature";
    std::vector<uint8_t> packed;
    std::vector<std::string> order;
    int width = 0, height = 0;
    size_t at = 8;
    // A chunk is 12 bytes plus its data: length, type and CRC take four each. Fewer than 12 bytes
    // left over end the loop and are caught below as trailing bytes.
    while (at + 12 <= png.size()) {
        const uint32_t len = read32(png, at);
        if (at + 12 + len > png.size()) return ::testing::AssertionFailure() << "chunk runs past the end";
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        const uint8_t* data = png.data() + at + 8;
        // The CRC covers the type and the data but not the length, so it starts four bytes into
        // the chunk and runs for `len + 4`.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, len + 4);
        if (crc != read32(png, at + 8 + len)) return ::testing::AssertionFailure() << "bad CRC on " << type;
        // Neighbouring chunks of one type are noted once, so image data split over several IDAT
        // chunks still matches the expected order, while an IDAT that comes back after another
        // chunk does not.
        if (order.empty() || order.back() != type) order.push_back(type);
        if (type == "IHDR") {
            if (len != 13) return ::testing::AssertionFailure() << "IHDR size " << len;
            width = static_cast<int>(read32(png, at + 8));
            height = static_cast<int>(read32(png, at + 12));
            if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return ::testing::AssertionFailure() << "not 8-bit RGBA, deflate, no interlace";
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined
            // before anything is inflated.
            packed.insert(packed.end(), data, data + len);
        }
        at += 12 + len;
    }
    if (at != png.size()) return ::testing::AssertionFailure() << "trailing bytes";
    if (order != std::vector<std::string>{"IHDR", "IDAT", "IEND"})
        return ::testing::AssertionFailure() << "unexpected chunk order";

    const size_t stride = static_cast<size_t>(width) * 4;
    // Each row has one filter byte in front of its pixels. A 13x7 picture has a stride of 52 and
    // so inflates to 53 * 7 = 371 bytes.
    std::vector<uint8_t> raw((stride + 1) * static_cast<size_t>(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // `rawSize` goes in as the room available and comes out as the bytes written. A stream that is
    // too long makes `uncompress` fail, and one that is too short is caught by the size
    // comparison.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return ::testing::AssertionFailure() << "bad zlib stream";

    out.image = Image::filled(width, height, {});
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &raw[static_cast<size_t>(y) * (stride + 1)];
        uint8_t* row = &out.image.rgba[static_cast<size_t>(y) * stride];
        // Filters predict from bytes already restored, so both neighbours are read from the output
        // image and not from the filtered input. The first row has no row above and uses zeros.
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        const int filter = in[0];
        out.filters.insert(filter);
        for (size_t i = 0; i < stride; ++i) {
            // Left, above and above-left, one whole pixel (four bytes) away so that red is
            // predicted from red. Neighbours outside the picture count as 0.
            const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            int pred = 0;
            switch (filter) {
            case 0: pred = 0; break;
            case 1: pred = a; break;
            case 2: pred = b; break;
            // The sum is made in `int`, so it does not wrap at 256: 200 and 100 predict 150.
            case 3: pred = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Takes the neighbour closest to a + b - c, with ties going to left, then above,
                // then above-left. For a = 10, b = 20, c = 12 the estimate is 18, the distances
                // are 8, 2 and 6, and b is chosen. Another tie order would restore wrong pixels.
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: return ::testing::AssertionFailure() << "filter type " << filter;
            }
            // The addition wraps modulo 256: a stored 250 with a prediction of 10 gives 4.
            row[i] = static_cast<uint8_t>(in[i + 1] + pred);
        }
    }
    return ::testing::AssertionSuccess();
}

using Painter = Color32 (*)(int x, int y);

Image paint(int w, int h, Painter p) {
    Image img = Image::filled(w, h, {});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = p(x, y);
            uint8_t* d = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            d[0] = c.r; d[1] = c.g; d[2] = c.b; d[3] = c.a;
        }
    return img;
}

// Wraps instead of clamping, also below zero: -5 becomes 251. The diagonal picture needs this, as
// its values fall below zero.
uint8_t u8(int v) { return static_cast<uint8_t>(v & 255); }

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// empty.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, RoundTripsThroughEveryFilterType) {
    // Pictures chosen so that, between them, each of the five filters wins
    // some row when every row picks its best: noise, a ramp along x, columns,
    // a diagonal and a checker. Each fixed filter must round-trip them too
    // (the one-pixel and narrow pictures test the left edge of Sub, Average
    // and Paeth).
    struct Case { const char* name; int w, h; Painter paint; };
    const Case cases[] = {
        {"single pixel", 1, 1, [](int, int) { return Color32{1, 2, 3, 4}; }},
        {"noise", 13, 7, [](int x, int y) {
             const uint32_t v = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u * 2654435761u);
             return Color32{u8(static_cast<int>(v)), u8(static_cast<int>(v >> 8)), u8(static_cast<int>(v >> 16)), u8(static_cast<int>(v >> 24))};
         }},
        {"ramp", 40, 6, [](int x, int y) { return Color32{u8(x * 7 + y * 50), u8(x * 3), u8(x * x), 255}; }},
        {"columns", 17, 9, [](int x, int) { return Color32{u8(x * 37), u8(x * 91), u8(x * 13), u8(x * 5)}; }},
        {"diagonal", 30, 12, [](int x, int y) { return Color32{u8(100 + 5 * x - 5 * y), u8(5 * x - 5 * y), 7, 255}; }},
        {"checker", 32, 32, [](int x, int y) {
             return ((x / 4 + y / 4) % 2) ? Color32{250, 10, 60, 255} : Color32{5, 200, 90, 0};
         }},
        {"dithered checker", 48, 24, [](int x, int y) {
             const int base = ((x / 3 + y / 5) % 2) ? 180 : 40;
             return Color32{u8(base + (x * y) % 5), u8(base + (x + 2 * y) % 3), u8(255 - base), 255};
         }},
    };
    const PngSettings settings[] = {PngSettings::smallest(), {},
                                    {PngFilter::None, 0},     {PngFilter::Sub, 1},
                                    {PngFilter::Average, 9},  {PngFilter::Paeth, 1}};
    for (const PngSettings& s : settings) {
        SCOPED_TRACE("filter " + std::to_string(static_cast<int>(s.filter)) + " level " + std::to_string(s.level));
        // Gathered over all pictures of one setting, because a single picture need not bring out
        // all five filters.
        std::set<int> used;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Image img = paint(c.w, c.h, c.paint);
            Decoded d;
            ASSERT_TRUE(decodePng(encodePng(img, s), d));
            EXPECT_EQ(d.image.width, c.w);
            EXPECT_EQ(d.image.height, c.h);
            EXPECT_EQ(d.image.rgba, img.rgba);
            used.insert(d.filters.begin(), d.filters.end());
        }
        // The enum values of the fixed filters have to equal the PNG filter type bytes for this
        // comparison to hold.
        if (s.filter == PngFilter::EachRowBest) EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3, 4}));
        else EXPECT_EQ(used, std::set<int>{static_cast<int>(s.filter)});
    }
}

TEST(PngWriter, SamePictureSameBytes) {
    std::mt19937 rng(7);
    Image a = Image::filled(61, 23, {});
    // About three quarters of the bytes are 128 and the rest are random, so flat runs and noise
    // mix. The fixed seed makes the picture the same on every run.
    for (auto& v : a.rgba) v = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 128);
    const Image b = a; // a separate copy: nothing may depend on addresses or state
    const std::vector<uint8_t> first = encodePng(a);
    EXPECT_EQ(first, encodePng(b));
    EXPECT_EQ(first, encodePng(a));
    // Changes the red of pixel 25 in the first row by one, the smallest change there is. The
    // format is lossless, so the bytes must differ.
    a.rgba[100] ^= 1;
    EXPECT_NE(first, encodePng(a));
}

TEST(PngWriter, WritesWholeFilesOrNothing) {
    // A random name keeps test runs at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("steel-png-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path file = dir / "shot.png";
    const Image red = Image::filled(5, 4, {255, 0, 0, 255});
    const Image blue = Image::filled(3, 3, {0, 0, 255, 255});

    ASSERT_TRUE(writePng(file.string(), red));
    EXPECT_EQ(readFile(file), encodePng(red));
    ASSERT_TRUE(writePng(file.string(), blue)); // replaces the old file
    EXPECT_EQ(readFile(file), encodePng(blue));

    // Failures report false, leave the old file alone and no temporary behind.
    EXPECT_FALSE(writePng(file.string(), Image{}));
    EXPECT_TRUE(encodePng(Image{}).empty());
    EXPECT_EQ(readFile(file), encodePng(blue));
    EXPECT_FALSE(writePng((dir / "missing" / "shot.png").string(), red));
    EXPECT_FALSE(writePng(dir.string(), red)); // a directory is in the way
    EXPECT_TRUE(fs::is_directory(dir));
    // A temporary left in the directory would show up here under another name.
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "shot.png");
    fs::remove_all(dir);
}

} // namespace
} // namespace engine
