// The committed contact sheets of docs/ (the game scene's screens in
// docs/menus/, the levels in docs/levels.png) against the same sheets drawn
// now with the game's own scenes and renderer: a screen change that forgets
// its pictures fails here, with the command that draws them all again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/PngWriter.h"
#include "tools/levelsheet/LevelSheet.h"
#include "tools/menushots/Sheets.h"

namespace {

namespace fs = std::filesystem;

// A sheet is shrunk from frames three times its size, so a glyph another
// FreeType draws a shade differently moves few of its pixels, and little.
constexpr int kShade = 24;       // a channel differing by more than this counts
constexpr int kFontSlack = 64;   // this many such pixels are let through

const std::string kLevels = "levels";

std::vector<std::string> pictures() {
    std::vector<std::string> out = menushots::sheetNames();
    out.push_back(kLevels);
    return out;
}

class DocsPicture : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override {
        engine::Log::setQuiet(false);
        engine::Assets::setReader(nullptr);
    }
};

TEST_P(DocsPicture, IsTheSheetAsTheGameDrawsItNow) {
#if defined(__SANITIZE_ADDRESS__)
    // A sheet is the same picture in every build, and drawing the fourteen
    // under the sanitizers costs a minute and a half: the release build
    // compares them.
    GTEST_SKIP() << "compared in the release build";
#endif
    const std::string& name = GetParam();
    std::string err;
    ASSERT_TRUE(menushots::setUp(STEEL_SOURCE_ASSETS, err)) << err;
    engine::Image now;
    const std::string file = name == kLevels ? "docs/levels.png" : "docs/menus/" + name + ".png";
    if (name == kLevels) now = levelsheet::draw();
    else ASSERT_TRUE(menushots::drawSheet(name, ::testing::TempDir(), now));

    std::ifstream in(fs::path(STEEL_SOURCE_DIR) / file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Image committed;
    std::string why;
    const fs::path fresh = fs::path(::testing::TempDir()) / (name + ".png");
    const std::string redraw = std::string("; draw every picture of docs/ again with ") + menushots::kRedrawCommand +
                               " (after a build), look at them and commit them with the change (today's is " +
                               fresh.string() + ")";
    if (name == kLevels) {
        // Taller than the game reads a picture (the decoder's limit keeps
        // hostile files out), and with no text in it: the same pixels are
        // the same file, as level-sheet writes it.
        const bool same = engine::encodePng(now, engine::PngSettings::smallest()) == bytes;
        if (!same) engine::writePng(fresh.string(), now);
        EXPECT_TRUE(same) << file << " is not the levels as the game draws them now" << redraw;
        return;
    }
    const bool decoded = !bytes.empty() && engine::sdl::makeImageDecoder()->decode(bytes, committed, why);
    if (!decoded || committed.width != now.width || committed.height != now.height) {
        engine::writePng(fresh.string(), now);
        FAIL() << file << (decoded ? " has another size than the sheet drawn now" : " cannot be read: " + why)
               << redraw;
    }
    int differ = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x) {
            const uint8_t* a = now.texel(x, y);
            const uint8_t* b = committed.texel(x, y);
            bool d = false;
            for (int k = 0; k < 3; ++k) d = d || std::abs(a[k] - b[k]) > kShade;
            differ += d;
        }
    if (differ > kFontSlack) engine::writePng(fresh.string(), now);
    EXPECT_LE(differ, kFontSlack) << file << " is not the screen as the game draws it now: " << differ
                                  << " pixels differ" << redraw;
}

INSTANTIATE_TEST_SUITE_P(Docs, DocsPicture, ::testing::ValuesIn(pictures()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

} // namespace
