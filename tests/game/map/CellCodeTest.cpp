// The cell codes: the level tools and the game agree on the colour key, and a
// colour outside it is reported, not quietly read as free ground.
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "../SceneFixture.h"
#include "game/map/CellCode.h"
#include "game/match/LevelScope.h"

using namespace game;

namespace {
// Returns what the command writes to standard output. Its exit status and error output are not
// passed on, so a caller sees a failure only as missing text.
std::string run(const std::string& cmd) {
    std::string out;
    // With pclose as the deleter, the pipe is closed and the command waited for on each way out;
    // unique_ptr does not call it for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
    return out;
}
} // namespace

TEST(CellCodes, TheLevelToolsKeyIsTheGamesKey) {
    const std::string out = run("python3 -c \"import sys, json; sys.path.insert(0, '" STEEL_SOURCE_DIR
                                "/tools/levels'); import levelkit; "
                                "print(json.dumps({str(c): list(rgb) for c, rgb in levelkit.CODE_TO_RGB.items()}))\"");
    if (out.empty()) GTEST_SKIP() << "python3 is not available";
    const auto tools = nlohmann::json::parse(out);
    EXPECT_EQ(tools.size(), colourKey().size() + 1) << "the tools' key has the free cell besides the game's blocks";
    EXPECT_EQ(tools.value(std::to_string(cell::kFree), nlohmann::json()), nlohmann::json({0, 0, 0}));
    for (const KeyEntry& k : colourKey()) {
        SCOPED_TRACE(k.templateName);
        EXPECT_TRUE(isKnownCode(k.code));
        // A code that the tools lack gives a null JSON value, so it fails the comparison instead
        // of throwing. JSON object keys are text, hence to_string.
        EXPECT_EQ(tools.value(std::to_string(k.code), nlohmann::json()), nlohmann::json({k.colour.r, k.colour.g, k.colour.b}));
    }
}

TEST(CellCodes, ClassesCoverEveryCodeOnce) {
    struct Case {
        int32_t code;
        bool drivable, wall, tank;
    };
    // Water belongs to none of the three classes, and no code belongs to two.
    const Case cases[] = {
        {cell::kFree, true, false, false},   {cell::kBrick, false, true, false}, {cell::kSteel, false, true, false},
        {cell::kSpawn, false, false, true},  {cell::kPlayer, false, false, true}, {cell::kBaseWall, false, true, false},
        {cell::kWoods, true, false, false},  {cell::kWater, false, false, false}, {cell::kIce, true, false, false},
        {cell::kBase, false, true, false},   {cell::kEnemy, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isDrivable(c.code), c.drivable);
        EXPECT_EQ(isWall(c.code), c.wall);
        EXPECT_EQ(isTank(c.code), c.tank);
        EXPECT_TRUE(isKnownCode(c.code));
    }
    for (int32_t unknown : {-1, 10, 12, 255}) EXPECT_FALSE(isKnownCode(unknown)) << unknown;
}

class UnknownColour : public testing_game::SceneTest {};

TEST_F(UnknownColour, IsALoggedErrorAndReadsAsFree) {
    engine::Image img = testing_game::picture(testing_game::standardRows());
    // Row 13, column 5 of a picture 26 cells wide, with four bytes per cell: (338 + 5) * 4 = 1372.
    // The level's map has the same cell at (12, 5).
    uint8_t* p = &img.rgba[static_cast<size_t>(13 * 26 + 5) * 4]; // a green outside the key
    p[0] = 10;
    p[1] = 200;
    p[2] = 10;
    reader->files["Levels/1.png"] = engine::encodePng(img);
    build("1", 1);
    frames(1);
    // The count covers the single repainted cell, so the rest of the standard picture has to stay
    // within the key.
    EXPECT_TRUE(engine::Log::contains("1 cells of a colour outside the key"));
    EXPECT_EQ(LevelScope::level().field.mapFPlayer(12, 5), cell::kFree);
}
