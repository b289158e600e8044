// Every file the game reads must be inside the folders that every build packs
// (assets/packed.txt: the desktop install, the APK's assets, the browser
// page's data file). The game runs in-process here with a reader that records
// each path it is asked for: the splash and menu in every language, a level
// won into the next, a game lost through its end screens, and the engine demo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

class RecordingReader : public engine::AssetReader {
public:
    explicit RecordingReader(std::set<std::string>& seen) : seen_(seen) {}
    std::optional<std::vector<uint8_t>> read(const std::string& path) override {
        seen_.insert(path);
        return real_.read(path);
    }
private:
    std::set<std::string>& seen_;
    engine::FolderAssetReader real_{STEEL_SOURCE_ASSETS};
};

std::vector<std::string> packedFolders() {
    std::vector<std::string> out;
    std::ifstream f(fs::path(STEEL_SOURCE_ASSETS) / "packed.txt");
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') out.push_back(l);
    return out;
}

bool packed(const std::string& path, const std::vector<std::string>& folders) {
    for (const auto& d : folders)
        if (path.rfind(d + "/", 0) == 0) return true;
    return false;
}

struct GameRunPlan {
    std::string name;
    engine::RunOptions options;
};

void runInProcess(engine::RunOptions o, std::set<std::string>& seen) {
    engine::GameHooks hooks;
    // Set after the runner's own reader, before the first scene is built.
    hooks.registerContent = [&seen](engine::World& w) {
        engine::Assets::setReader(std::make_shared<RecordingReader>(seen));
        game::registerContent(w);
    };
    hooks.applyOptions = game::applyOptions;
    hooks.firstScene = 0;
    engine::Runner r(std::move(o), hooks);
    int status = 0;
    ASSERT_TRUE(r.init(status)) << "status " << status;
    while (r.frame()) {
    }
    r.finish();
}

TEST(PackedAssets, AnInProcessRunLeavesNoWorldOrPlatformBehind) {
    // A later test of this process that reaches the application (a pause
    // vibrates through the platform) must not call into the finished run's.
    const fs::path dir = fs::path(::testing::TempDir()) / ("inprocess_" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::RunOptions o;
    o.headless = true;
    o.until = 0.5;
    o.prefsDir = dir.string();
    std::set<std::string> seen;
    runInProcess(o, seen);
    EXPECT_EQ(engine::Application::sceneIndex(), -1);
    engine::Application::vibrate(1);
}

TEST(PackedAssets, EveryFileTheGameReadsIsPacked) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("packed_assets_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto base = [&](const std::string& name) {
        engine::RunOptions o;
        o.headless = true;
        o.assetsDir = STEEL_SOURCE_ASSETS;
        o.prefsDir = (dir / name).string();
        return o;
    };
    std::vector<GameRunPlan> runs;
    for (const char* lang : {"English", "Chinese", "Czech", "French", "German", "Italian", "Portuguese", "Russian",
                             "Spanish", "Ukrainian"}) {
        GameRunPlan r{std::string("menu_") + lang, base(std::string("menu_") + lang)};
        r.options.lang = lang;
        r.options.until = 5;
        // Texts are drawn (and their fonts read) only for a picture.
        r.options.screenshots = {{1, (dir / (r.name + "_splash.png")).string()},
                                 {4.5, (dir / (r.name + "_menu.png")).string()}};
        runs.push_back(r);
    }
    const std::string golden = std::string(STEEL_SOURCE_DIR) + "/tests/scenario/golden/";
    GameRunPlan won{"won", base("won")};
    won.options.world = 1;
    won.options.level = 1;
    won.options.until = 125;
    won.options.inputFile = golden + "won_level.txt";
    for (double t : {3.0, 80.0, 90.0, 100.0, 120.0})
        won.options.screenshots.push_back({t, (dir / ("won_" + std::to_string(int(t)) + ".png")).string()});
    runs.push_back(won);
    GameRunPlan lost{"lost", base("lost")};
    lost.options.world = 1;
    lost.options.level = 1;
    lost.options.until = 26;
    lost.options.inputFile = golden + "shoot_base.txt";
    for (double t : {3.0, 5.0, 10.0, 15.0, 25.0})
        lost.options.screenshots.push_back({t, (dir / ("lost_" + std::to_string(int(t)) + ".png")).string()});
    runs.push_back(lost);
    GameRunPlan demo{"demo", base("demo")};
    demo.options.scene = engine::World::kDemoScene;
    demo.options.until = 3;
    demo.options.screenshots = {{2, (dir / "demo.png").string()}};
    runs.push_back(demo);

    std::set<std::string> seen;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        runInProcess(r.options, seen);
    }
    if (std::getenv("STEEL_PACKED_PRINT")) for (const auto& p : seen) std::printf("read %s\n", p.c_str());
    const auto folders = packedFolders();
    ASSERT_FALSE(folders.empty());
    // The runs above read the fonts, the string tables, the sprites, the
    // sounds and the level pictures; so few paths would mean the recorder
    // was bypassed.
    EXPECT_GT(seen.size(), 50u);
    for (const auto& p : seen) EXPECT_TRUE(packed(p, folders)) << p << " is read but not in assets/packed.txt";
    for (const char* kind : {"fonts/", "Localisation/", "sprites/", "sounds/", "Levels/"}) {
        bool any = false;
        for (const auto& p : seen) any = any || p.rfind(kind, 0) == 0;
        EXPECT_TRUE(any) << "no " << kind << " file was read: the runs no longer cover it";
    }
    fs::remove_all(dir);
}

// What the runs cannot reach is listed: every file of the art inventory and
// every level picture is packed too.
TEST(PackedAssets, InventoryAndLevelsArePacked) {
    const auto folders = packedFolders();
    std::ifstream f(fs::path(STEEL_SOURCE_ASSETS) / "inventory.json");
    const auto inv = nlohmann::json::parse(f);
    int files = 0;
    for (const auto& e : inv) {
        if (!e.contains("file")) continue;
        ++files;
        const std::string p = e["file"].get<std::string>();
        EXPECT_TRUE(packed(p, folders)) << p;
        EXPECT_TRUE(fs::exists(fs::path(STEEL_SOURCE_ASSETS) / p)) << p;
    }
    EXPECT_GT(files, 0);
    for (int n = 1; n <= 175; ++n) EXPECT_TRUE(packed("Levels/" + std::to_string(n) + ".png", folders));
    for (const auto& d : folders) EXPECT_TRUE(fs::is_directory(fs::path(STEEL_SOURCE_ASSETS) / d)) << d;
}

} // namespace
