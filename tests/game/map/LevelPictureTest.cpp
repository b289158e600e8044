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

using namespace engine;
using namespace game;
using namespace testing_game;

namespace {

TEST(LevelPictures, EveryShippedPictureFitsTheBound) {
    int count = 0;
    bool gameOver = false, record = false;
    for (const auto& e : std::filesystem::directory_iterator(std::string(STEEL_SOURCE_ASSETS) + "/Levels")) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        int w = 0, h = 0;
        ASSERT_TRUE(Assets::pngSize(bytes, w, h));
        EXPECT_LE(w, Loader::kMaxPictureSide);
        EXPECT_LE(h, Loader::kMaxPictureSide);
        gameOver = gameOver || e.path().stem() == "999";
        record = record || e.path().stem() == "1000";
        ++count;
    }
    EXPECT_EQ(count, 177) << "175 levels, the game-over and the record pictures";
    EXPECT_TRUE(gameOver && record);
}

class LevelPicture : public SceneTest {};

TEST_F(LevelPicture, OnePixelPastTheBoundIsRefusedAndTheBoundItselfBuilds) {
    const int n = Loader::kMaxPictureSide;
    level(1, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n + 1), '#')));
    level(2, std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '#')));
    Log::setQuiet(true);
    build("1", 1, false);
    Log::setQuiet(false);
    EXPECT_TRUE(Log::contains("\"Levels/1\" refused: 65x64 is outside 1..64")) << "before decoding";
    EXPECT_TRUE(Log::contains("level picture Levels/1 could not be loaded"));
    EXPECT_TRUE(Map::allObject.empty()) << "an empty field instead";

    Loader* loader = w->findObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    const auto grid = loader->GetLevelMap(2);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(grid->rows, n);
    EXPECT_EQ(grid->cols, n);
    EXPECT_EQ((*grid)(n - 1, n - 1), 1);
}

} // namespace
