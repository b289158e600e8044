// Images through the real reader and decoder, the way the game loads them:
// row order, channel scale, and the refusals that keep a damaged or hostile
// asset folder from crashing the game or reaching outside its folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Remembers every path asked for, so a test can prove a refused path never
// reached the file system.
class RecordingReader : public AssetReader {
public:
    explicit RecordingReader(const std::string& root) : inner_(root) {}
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        // Noted before the read is tried, so a path counts as asked for even when nothing can be
        // read from it.
        asked.push_back(p);
        return inner_.read(p);
    }
    std::vector<std::string> asked;
private:
    FolderAssetReader inner_;
};

// Counts decode calls, so a test can tell "refused from the header" from
// "the decoder failed on it".
class CountingDecoder : public ImageDecoder {
public:
    explicit CountingDecoder(std::shared_ptr<ImageDecoder> inner) : inner_(std::move(inner)) {}
    bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) override {
        // Counted before the call, so a decode that fails is counted as well.
        ++calls;
        return inner_->decode(bytes, out, error);
    }
    int calls = 0;
private:
    std::shared_ptr<ImageDecoder> inner_;
};

// Runs the real folder reader and the real decoder behind the two recording wrappers, on a fresh
// temporary folder for each test. Reader and decoder are installed in Assets for the whole
// process, so SetUp and TearDown must stay paired or the next test would inherit them.
class ImageTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the decoder made in SetUp comes from
    // the SDL backend.
    static void SetUpTestSuite() {
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
    }

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "steel-image-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in the string itself, so base_ may be
        // taken from it only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        base_ = tmpl;
        // The asset folder lies one level below the temporary folder, which leaves room for files
        // that are outside the assets but still cleaned up.
        root_ = base_ / "assets";
        fs::create_directories(root_ / "image_test");
        reader_ = std::make_shared<RecordingReader>(root_.string());
        decoder_ = std::make_shared<CountingDecoder>(sdl::makeImageDecoder());
        Assets::setReader(reader_);
        Assets::setDecoder(decoder_);
        Log::setQuiet(true);
        // Empties what Log::contains searches, so a line from an earlier test cannot satisfy a
        // check in this one.
        Log::clearRing();
    }

    void TearDown() override {
        Assets::setReader(nullptr);
        Assets::setDecoder(nullptr);
        Log::setQuiet(false);
        std::error_code ec;
        // This overload reports through the error code instead of throwing, so a failed cleanup
        // does not fail the test.
        fs::remove_all(base_, ec);
    }

    void write(const fs::path& file, const std::vector<uint8_t>& bytes) {
        // Asset names may contain folders, which are created on the way.
        fs::create_directories(file.parent_path());
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeAsset(const std::string& name, const std::vector<uint8_t>& bytes) { write(root_ / name, bytes); }

    // Each test loads under its own name: the texture table is process-wide
    // and caches by path.
    std::string unique(const std::string& stem) const {
        // The folder name ends in the random characters from mkdtemp, so the same stem gives
        // another path in each test.
        return "image_test/" + base_.filename().string() + "_" + stem;
    }

    fs::path base_, root_;
    std::shared_ptr<RecordingReader> reader_;
    std::shared_ptr<CountingDecoder> decoder_;
};

// Pseudo-random bytes from a fixed start value, so each run sees the same picture. Unsigned
// overflow wraps and is part of the generator. The top byte is taken because the low bits of such
// a generator repeat after a short period. Noise hardly compresses, which keeps the encoded file
// long enough to be cut in the middle of its image data.
Image noise(int w, int h) {
    Image img = Image::filled(w, h, {0, 0, 0, 255});
    uint32_t s = 7;
    for (auto& c : img.rgba) {
        s = s * 1664525u + 1013904223u;
        c = static_cast<uint8_t>(s >> 24);
    }
    return img;
}

// In a PNG the 8-byte signature and the 8-byte start of the first chunk come before the width at
// byte 16 and the height at byte 20, both with the highest byte first: 100000 becomes 0, 1, 134,
// 160. The chunk's checksum is left as it was, so it no longer matches a changed size.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[static_cast<size_t>(16 + i)] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[static_cast<size_t>(20 + i)] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// One PNG chunk: length, type, data, CRC; `declared` overrides the length.
std::vector<uint8_t> chunk(const char* type, const std::vector<uint8_t>& data, int64_t declared = -1) {
    std::vector<uint8_t> out;
    // A negative value means that no length was declared, and the true one is written.
    const uint32_t len = declared < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(declared);
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(len >> (8 * i)));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // A chunk's checksum covers type and data but not the length. A chunk with a false length
    // therefore still carries a correct checksum, and the length is its one fault.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return out;
}

// Lets the case tables below spell a file as a sum of its parts. The left side is taken by value,
// so the parts can be used again.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first n bytes; n must not be larger than v.size().
std::vector<uint8_t> cut(const std::vector<uint8_t>& v, size_t n) { return {v.begin(), v.begin() + static_cast<long>(n)}; }

TEST_F(ImageTest, RowZeroIsTheBottomRowAndChannelsAreFractions) {
    // 3 x 2, every pixel different, so a flip in x or y or a transposition shows.
    Image src = Image::filled(3, 2, {0, 0, 0, 255});
    const Color32 top[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    // Two of these pixels are not opaque. If the decoder multiplied or blended by alpha, their
    // colours would come back changed.
    const Color32 bottom[3] = {{128, 64, 32, 255}, {1, 2, 3, 254}, {200, 100, 50, 64}};
    for (int x = 0; x < 3; ++x) {
        uint8_t* t = &src.rgba[static_cast<size_t>(x) * 4];
        // The source keeps the top row first with four bytes a pixel, so the second row of this
        // 3-pixel-wide picture starts at byte 12. After loading, that row must be found at y = 0.
        uint8_t* b = &src.rgba[static_cast<size_t>(3 + x) * 4];
        t[0] = top[x].r; t[1] = top[x].g; t[2] = top[x].b; t[3] = top[x].a;
        b[0] = bottom[x].r; b[1] = bottom[x].g; b[2] = bottom[x].b; b[3] = bottom[x].a;
    }
    const std::string path = unique("rows");
    writeAsset(path + ".png", encodePng(src));

    const auto img = Assets::loadImage(path);
    ASSERT_TRUE(img.has_value());
    ASSERT_EQ(img->width, 3);
    ASSERT_EQ(img->height, 2);
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE("x = " + std::to_string(x));
        // The translucent pixel must come back unblended: 200 stays 200/255.
        EXPECT_EQ(img->pixel(x, 0), Color::rgb8(bottom[x].r, bottom[x].g, bottom[x].b, bottom[x].a));
        EXPECT_EQ(img->pixel(x, 1), Color::rgb8(top[x].r, top[x].g, top[x].b, top[x].a));
    }
    // States the scale in plain numbers, so the test does not depend on Color::rgb8 alone: 128 has
    // to read as 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(img->pixel(0, 0).r, 128.f / 255.f);
    EXPECT_FLOAT_EQ(img->pixel(0, 1).r, 1.f);
    EXPECT_FLOAT_EQ(img->pixel(1, 1).r, 0.f);
    // Outside the picture reads as clear rather than out of bounds.
    EXPECT_EQ(img->pixel(3, 0), Color::clear());
    EXPECT_EQ(img->pixel(0, -1), Color::clear());

    // A load hands back an id even on failure, so the placeholder check is what tells success from
    // failure.
    const int id = Textures::instance().load(path);
    EXPECT_FALSE(Textures::instance().isPlaceholder(id));
    EXPECT_EQ(Textures::instance().width(id), 3);
}

TEST_F(ImageTest, HeaderSizeIsCheckedBeforeDecoding) {
    // A valid 2 x 2 picture; the rows change nothing but the size its header claims.
    const std::vector<uint8_t> png = encodePng(noise(2, 2));
    struct Case {
        uint32_t w, h;
        bool refusedFromHeader;
    };
    const Case cases[] = {
        {100000, 100000, true},
        {Assets::kMaxImageSide + 1, 1, true},
        {1, Assets::kMaxImageSide + 1, true},
        {0, 2, true},
        // At the limit the header passes; the decoder then meets a bad CRC.
        {Assets::kMaxImageSide, 1, false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(label);
        const std::string path = unique("header_" + label);
        writeAsset(path + ".png", withHeaderSize(png, c.w, c.h));
        Log::clearRing();
        // Reset for each row, and read before the texture load further down, which may call the
        // decoder too.
        decoder_->calls = 0;

        EXPECT_FALSE(Assets::loadImage(path).has_value());
        EXPECT_EQ(decoder_->calls, c.refusedFromHeader ? 0 : 1);
        EXPECT_TRUE(Log::contains(path)) << "the log line names the file";
        if (c.refusedFromHeader) {
            EXPECT_TRUE(Log::contains(label + " is outside"));
        }

        const int id = Textures::instance().load(path);
        EXPECT_TRUE(Textures::instance().isPlaceholder(id));
        // A refused file gets the placeholder's own size, not the size its header claimed.
        EXPECT_EQ(Textures::instance().width(id), Image::placeholder().width);
    }
}

TEST_F(ImageTest, BrokenFilesFailCleanlyNamingThePath) {
    const std::vector<uint8_t> png = encodePng(noise(64, 64));
    const std::string text = "this is not a picture\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool present;
    };
    // 33 bytes are the 8-byte signature plus the 25-byte header chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 for the checksum. That row has a valid size but no image data at all.
    // Half the file ends inside the noise.
    const Case cases[] = {
        {"truncated_half", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, true},
        {"truncated_after_header", {png.begin(), png.begin() + 33}, true},
        {"text", {text.begin(), text.end()}, true},
        {"empty", {}, true},
        {"missing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = unique(c.name);
        // The missing row writes nothing, so the same checks cover a file that does not exist.
        if (c.present) writeAsset(path + ".png", c.bytes);
        Log::clearRing();

        EXPECT_FALSE(Assets::loadImage(path).has_value());
        EXPECT_TRUE(Log::contains("\"" + path + "\"")) << "the log line names the file";
        const int id = Textures::instance().load(path);
        EXPECT_TRUE(Textures::instance().isPlaceholder(id));
    }
}

TEST_F(ImageTest, FilesCutShortOrLyingInAChunkAreRefusedAtOnce) {
    // These made the old decoder spin for ever (a short read was taken as
    // "try again") or read for most of a minute.
    const std::vector<uint8_t> good = encodePng(noise(4, 4));
    // The good file is split after the signature and after the header chunk, at bytes 8 and 33, so
    // that other chunks can be put between header and image data.
    const std::vector<uint8_t> sig(good.begin(), good.begin() + 8);
    const std::vector<uint8_t> ihdr(good.begin() + 8, good.begin() + 33);
    const std::vector<uint8_t> rest(good.begin() + 33, good.end()); // IDAT .. IEND
    // Four bytes of data make a 16-byte chunk: length, type, data and checksum of 4 bytes each.
    // Cutting it at 8 keeps length and type, at 10 half the data, and at 12 everything but the
    // checksum.
    const auto gama = chunk("gAMA", {0, 0, 0xB1, 0x8F});
    const auto text = chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'f', 'i', 'e', 'l', 'd'});
    const auto trns = chunk("tRNS", {0, 1, 0, 2, 0, 3});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    };
    // The first row shows that extra chunks are accepted, so the failures below come from the
    // damage and not from the chunks being there. The row claiming 1.4 GB holds 123 bytes of data.
    // The last row drops the 12-byte end chunk and the 12 bytes before it.
    const Case cases[] = {
        {"ancillary chunks are fine", sig + ihdr + gama + text + rest, true},
        {"gAMA cut after its header", sig + ihdr + cut(gama, 8), false}, // the 41 bytes
        {"gAMA cut inside its data", sig + ihdr + cut(gama, 10), false},
        {"tEXt cut short", sig + ihdr + cut(text, 12), false},
        {"tRNS cut short", sig + ihdr + cut(trns, 9), false},
        {"a chunk that claims 1.4 GB", sig + ihdr + chunk("tEXt", std::vector<uint8_t>(123, 'x'), 1400000000), false},
        {"a bad checksum in an ancillary chunk", sig + ihdr + cut(gama, 12) + std::vector<uint8_t>{1, 2, 3, 4} + rest,
         false},
        {"image data cut short", sig + ihdr + cut(rest, rest.size() - 24), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The labels contain spaces, so the row's index names the file. The subtraction works
        // because c refers to the element inside the array; with a copy it would be meaningless.
        const std::string path = unique(std::string("chunks_") + std::to_string(&c - cases));
        writeAsset(path + ".png", c.bytes);
        Log::clearRing();
        const auto img = Assets::loadImage(path);
        EXPECT_EQ(img.has_value(), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(Log::contains("\"" + path + "\" is broken")) << "the log line names the file";
        }
    }
}

TEST_F(ImageTest, APictureWiderOrTallerThanAskedIsRefusedBeforeDecoding) {
    const std::string path = unique("bounded");
    // The width is one more than the limit asked for below, while the height is well within it.
    writeAsset(path + ".png", encodePng(noise(65, 20)));
    decoder_->calls = 0;
    EXPECT_FALSE(Assets::loadImage(path, 64).has_value());
    EXPECT_EQ(decoder_->calls, 0);
    EXPECT_TRUE(Log::contains("65x20 is outside 1..64"));
    // The limit is inclusive: the same file loads once 65 is allowed.
    EXPECT_TRUE(Assets::loadImage(path, 65).has_value());
}

TEST_F(ImageTest, OnlyRegularFilesUpToTheCapAreRead) {
    // A link to a picture is fine; a link to an endless device, a named pipe
    // with no writer, a folder and a file past the cap are refused without
    // reading (the pipe would block, the device never end).
    writeAsset("image_test/real.png", encodePng(noise(2, 2)));
    // Links are followed and the target decides: this one ends at a regular file, the next at a
    // device.
    fs::create_symlink(root_ / "image_test/real.png", root_ / "image_test/link.png");
    fs::create_symlink("/dev/zero", root_ / "image_test/zero.png");
    ASSERT_EQ(::mkfifo((root_ / "image_test/pipe.png").c_str(), 0644), 0);
    fs::create_directories(root_ / "image_test/folder.png");
    writeAsset("image_test/huge.png", {});
    // One byte past the cap, the smallest size that must be refused.
    fs::resize_file(root_ / "image_test/huge.png", Assets::kMaxFileBytes + 1); // sparse: no disk used
    struct Case {
        const char* name;
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {"link", true, ""},
        {"zero", false, "not a regular file"},
        {"pipe", false, "not a regular file"},
        {"folder", false, "not a regular file"},
        {"huge", false, "larger than 32 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clearRing();
        // Fixed names do here, because this test does not load through the texture table.
        const std::string path = std::string("image_test/") + c.name;
        EXPECT_EQ(Assets::loadImage(path).has_value(), c.loads);
        if (!c.loads) {
            // These refusals name the file with its extension, followed by the reason.
            EXPECT_TRUE(Log::contains("\"" + path + ".png\" refused: " + c.logged));
        }
    }
}

TEST_F(ImageTest, PathsThatClimbOutOfTheFolderAreRefused) {
    // A real picture beside the asset folder: reachable if ".." were followed.
    write(base_ / "outside.png", encodePng(noise(2, 2)));
    const std::string outside = (base_ / "outside").string();
    // Four ways out: a leading "..", a ".." behind a folder that exists, an absolute path, and a
    // leading backslash.
    for (const std::string& path : {std::string("../outside"), std::string("image_test/../../outside"),
                                    outside, std::string("\\outside")}) {
        SCOPED_TRACE("\"" + path + "\"");
        Log::clearRing();
        reader_->asked.clear();

        EXPECT_FALSE(Assets::loadImage(path).has_value());
        EXPECT_TRUE(Log::contains("refused"));
        // The raw, text and texture loads are tried as well, so a check made in loadImage alone
        // would not pass.
        EXPECT_FALSE(Assets::readFile(path + ".png").has_value());
        EXPECT_FALSE(Assets::loadText(path).has_value());
        EXPECT_TRUE(Textures::instance().isPlaceholder(Textures::instance().load(path)));
        // An empty list proves that the refusal came from the path itself and not from a failed
        // read. The message is built only when the check fails, and then the list has a front
        // element to print.
        EXPECT_TRUE(reader_->asked.empty()) << "asked the reader for " << reader_->asked.front();
    }
}

} // namespace
} // namespace engine
