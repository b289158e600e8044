// Level pictures larger than the game needs are bad input: refused before
// decoding, with a log line, while every picture we ship fits the bound.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../SceneFixture.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "game/map/Loader.h"
#include "game/map/Map.h"
#include "game/match/LevelScope.h"

using namespace engine;
using namespace game;
using namespace testing_game;

namespace {

// Guards the limit on picture size from both sides. The shipped files are read from disk and
// measured against Loader::kMaxPictureSide; oversized pictures are encoded in memory, served under
// the name the loader asks for, and must end in two log lines and an empty field. A picture of
// exactly the permitted size must still come out as a full grid.
TEST(LevelPictures, EveryShippedPictureFitsTheBound) {
    int count = 0;
    bool gameOver = false, record = false;
    for (const auto& e : std::filesystem::directory_iterator(std::string(STEEL_SOURCE_ASSETS) + "/Levels")) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        int w = 0, h = 0;
        // Has to stop the test on failure: width and height would stay 0 and slip under the bound
        // unnoticed.
        ASSERT_TRUE(Assets::pngSize(bytes, w, h));
        EXPECT_LE(w, Loader::kMaxPictureSide);
        EXPECT_LE(h, Loader::kMaxPictureSide);
        gameOver = gameOver || e.path().stem() == "999";
        record = record || e.path().stem() == "1000";
        ++count;
    }
    // Five worlds of 35 levels plus two pictures. The count also catches an empty folder, where
    // the loop would have checked nothing.
    EXPECT_EQ(count, 177) << "175 levels, the game-over and the record pictures";
    EXPECT_TRUE(gameOver && record);
}

class LevelPicture : public SceneTest {};

TEST_F(LevelPicture, PicturesPastTheBoundAreRefusedBeforeDecodingAndTheBoundItselfBuilds) {
    // The brick ones cost 30 s and 628 MB (256) and never finished (512); the
    // empty 4096 field took 1.2 GB, one of brick 20 GB.
    const int n = Loader::kMaxPictureSide;
    auto brick = [](int cols, int rows) {
        return encodePng(
            picture(std::vector<std::string>(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '#'))));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        const char* logged;
    };
    // The sizes of the first case follow the constant, but the expected texts spell out 64 and 65,
    // so a new bound means new texts here. One side too long is enough to be refused.
    const Case cases[] = {
        {"one column past the bound", brick(n + 1, n), "65x64 is outside 1..64"},
        {"256 x 256 of brick", brick(256, 256), "256x256 is outside 1..64"},
        {"an empty 4096 x 4096 field", encodePng(Image::filled(4096, 4096, {0, 0, 0, 255})),
         "4096x4096 is outside 1..64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.png.empty());
        reader->files["Levels/1.png"] = c.png;
        Log::clearRing();
        // Quiet covers the build alone; the lines still reach the ring that the checks below
        // search.
        Log::setQuiet(true);
        build("1", 1, false);
        Log::setQuiet(false);
        EXPECT_TRUE(Log::contains(std::string("\"Levels/1\" refused: ") + c.logged)) << "before decoding";
        EXPECT_TRUE(Log::contains("level picture Levels/1 could not be loaded"));
        EXPECT_TRUE(LevelScope::level().field.allObject.empty()) << "an empty field instead";
        w.reset();
        // The level's lists are emptied once the world is gone, so the next case starts without
        // entries from this one.
        clearLists();
    }

    // The empty level 1 is built just to have a loader in the scene; the full picture is then
    // asked for as a grid.
    level(1, emptyRows());
    level(2, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '#')));
    build("1", 1, false);
    Loader* loader = w->findObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    const auto grid = loader->GetLevelMap(2);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->rows, n);
    EXPECT_EQ(grid->cols, n);
    // The far corner, (63, 63), is brick, so the grid is filled to its last cell.
    EXPECT_EQ((*grid)(n - 1, n - 1), 1);
}

} // namespace
