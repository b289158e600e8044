// A level the player made plays with the game's normal rules in a match of its
// own: a won one is marked won in the Workshop and touches no shipped world's
// progress, and the way on after it is the editor's to set.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "../SceneFixture.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "game/editor/CustomPlay.h"
#include "game/editor/Workshop.h"
#include "game/map/CustomField.h"

using namespace game;
using namespace game::editor;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path freshFolder(const char* stem) {
    std::string t = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    return t;
}

class CustomPlay : public testing_game::SceneTest {
protected:
    void TearDown() override {
        setAfterCustomLevel(nullptr);
        clearCustomField();
        SceneTest::TearDown();
    }
};

TEST_F(CustomPlay, AWonCustomLevelIsMarkedWonAndTheEditorsHookComesNext) {
    const fs::path dir = freshFolder("steel-custom");
    ASSERT_TRUE(engine::PrefStore::instance().open(dir));
    Workshop shop = Workshop::forPlayer();
    EditorLevel level = *EditorLevel::shipped(2, 3);
    level.setName("Mine");
    Roster r = level.roster();
    r.setGrade(0, 4);
    level.setRoster(r);
    std::string file;
    ASSERT_TRUE(shop.saveNew(level, file).ok());

    ASSERT_TRUE(playCustomLevel(level, shop.folder() / file));
    EXPECT_TRUE(GameLevelProgress::match().at.currWorld.isCustom());
    EXPECT_TRUE(GameLevelProgress::match().LevelSelected);
    ASSERT_TRUE(customField());
    EXPECT_EQ(customField()->cells, level.grid());
    EXPECT_EQ(customField()->grades[0], 4);

    EXPECT_FALSE(customLevelEnded(false)) << "no hook: the usual way on";
    shop.refresh();
    EXPECT_FALSE(shop.find(file)->won);
    int calls = 0;
    bool wonSeen = false;
    setAfterCustomLevel([&](bool won) {
        ++calls;
        wonSeen = won;
    });
    EXPECT_TRUE(customLevelEnded(true));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(wonSeen);
    shop.refresh();
    EXPECT_TRUE(shop.find(file)->won);

    // A level that breaks a rule is not played, and the match is left as it was.
    GameLevelProgress::resetToProcessStart();
    clearCustomField();
    EditorLevel broken = level;
    for (int c = 0; c < kSide; ++c) broken.paint({12, c}, Material::Water);
    engine::Log::setQuiet(true);
    EXPECT_FALSE(playCustomLevel(broken));
    engine::Log::setQuiet(false);
    EXPECT_FALSE(GameLevelProgress::match().at.currWorld.isCustom());
    EXPECT_FALSE(customField());
    engine::PrefStore::instance().open(freshFolder("steel-custom-after"));
    fs::remove_all(dir);
}

TEST_F(CustomPlay, LevelFilePlaysTheLevelToItsTallyAndLeavesTheShippedProgressAlone) {
    // The computer player wins a custom level kept in the player's folder;
    // the dump follows the custom world to the main menu after the tally.
    const fs::path dir = freshFolder("steel-custom-run");
    const fs::path levels = dir / "prefs" / "levels";
    fs::create_directories(levels);
    EditorLevel level = EditorLevel::blank();
    level.setName("Open field");
    ASSERT_TRUE(writeLevelFile(levels / "level-0001.png", level).ok());
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --autoplay hard --until 150 --dump-every 1 --level-file " +
                            (levels / "level-0001.png").string() + " --dump " + (dir / "d.jsonl").string() +
                            " --prefs-dir " + (dir / "prefs").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "d.jsonl");
    std::string line;
    bool played = false, menuAfter = false;
    int fewestToCome = 99;
    while (std::getline(in, line)) {
        const json j = json::parse(line);
        const std::string world = j["match"]["currWorld"];
        if (j["scene"] == 2 && world == "custom") {
            played = true;
            fewestToCome = std::min(fewestToCome, j["match"]["aiCount"].get<int>());
        }
        if (played && j["scene"] == 1) {
            menuAfter = true;
            break;
        }
    }
    EXPECT_TRUE(played);
    EXPECT_EQ(fewestToCome, 0) << "the twenty enemies destroyed";
    EXPECT_TRUE(menuAfter) << "the main menu after the tally";
    const LevelRead after = readLevelFile(levels / "level-0001.png");
    ASSERT_TRUE(after.ok());
    EXPECT_TRUE(after.won);
    // No shipped level's passed mark, and no share of them.
    std::ifstream prefs(dir / "prefs" / "prefs.json");
    const json p = json::parse(prefs);
    for (const auto& [key, value] : p["values"].items()) {
        EXPECT_NE(key, engine::PrefKeys::kPassedLevels);
        EXPECT_NE(key, engine::PrefKeys::level(1, "custom"));
    }
    fs::remove_all(dir);
}

} // namespace
