#pragma once
// Drives the game scene headless in-process: small level pictures made in the
// test (served before the real assets), the real templates and builders.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FieldRows.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/PngWriter.h"
#include "game/bonuses/BaseManager.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/SpawnManager.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/screens/GameStart.h"
#include "game/match/LevelScope.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/Scenes.h"
#include "tests/game/WorldText.h"

namespace testing_game {

class FixtureReader : public engine::AssetReader {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    engine::FolderAssetReader real{STEEL_SOURCE_ASSETS};
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        auto it = files.find(p);
        if (it != files.end()) return it->second;
        return real.read(p);
    }
};

// Rows top first, as a file stores them. Characters in colour-key order:
// # brick, @ steel, S spawn, o ring, T woods, w water, i ice, E base; others free.
inline engine::Image picture(const std::vector<std::string>& rows) {
    static const std::string order = "#@SoTwiE";
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    engine::Image img = engine::Image::filled(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto k = order.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            if (k == std::string::npos) continue;
            const engine::Color32 c = game::colourKey()[k].colour;
            uint8_t* p = &img.rgba[static_cast<size_t>(y * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return img;
}

// The standard layout: spawns at the top, the base in its ring at the bottom.
inline std::vector<std::string> standardRows() {
    auto rows = emptyRows();
    for (int c : {0, 12, 24}) put(rows, 25, c, 'S');
    putBaseInRing(rows);
    return rows;
}

class SceneTest : public ::testing::Test {
protected:
    std::shared_ptr<FixtureReader> reader = std::make_shared<FixtureReader>();
    std::unique_ptr<engine::World> w;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(engine::sdl::initCore(err)) << err;
        engine::Assets::setReader(reader);
        engine::Assets::setDecoder(engine::sdl::makeImageDecoder());
        engine::Log::clearRing();
        engine::Random::seed(1);
        game::GameLevelProgress::resetToProcessStart();
        clearLists();
    }
    void TearDown() override {
        w.reset();
        clearLists();
    }
    // Every level-wide list as at process start.
    static void clearLists() { game::LevelScope::resetProcess(); }
    void level(int number, const std::vector<std::string>& rows) {
        reader->files["Levels/" + std::to_string(number) + ".png"] = engine::encodePng(picture(rows));
    }
    // `chosen`: the level was picked (the start screen plays it) rather than
    // the scene opening on the level chooser.
    void build(const std::string& world, int lvl, bool chosen = true) {
        game::GameLevelProgress::match().at.currWorld = testing_game::worldOf(world);
        game::GameLevelProgress::match().at.currLevel = lvl;
        game::GameLevelProgress::match().LevelSelected = chosen;
        w = std::make_unique<engine::World>();
        game::registerContent(*w);
        w->loadSceneNow(2);
        if (!chosen && !withIntro) skipIntro(*w);
    }
    // The cartridge intro resumes time and ends on the level grid; a test of
    // the field alone keeps it out.
    bool withIntro = false;
    static void skipIntro(engine::World& world) {
        if (auto* start = world.findObjectOfType<game::GameStart>()) start->ScriptStartCartridgeMove = nullptr;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) w->runFrame(dt);
    }
    void seconds(double s, double dt = 0.02) { frames(static_cast<int>(s / dt + 0.5), dt); }
    engine::GameObject* findAny(const std::string& name) const {
        for (engine::GameObject* o : w->allObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
};

} // namespace testing_game
