/*
 * Runs the real scene 2 from a level drawn as text: 26 rows become an image, the image becomes PNG
 * bytes, and the asset reader hands those bytes to the scene loader under the level's own path.
 * Tests then step the world frame by frame and read the tank, gun and bullets through small
 * accessors. Input, preferences, match progress and level state live outside the world, so setup
 * and teardown reset them around each test. A test must call build() or play() before anything
 * that touches the world, since the world pointer is null until then.
 */
#pragma once
// Scene 2 driven headless in-process for the player's tank: a small level
// picture made in the test (no spawn points, so no enemy comes in), the real
// templates and builders, frames of 0.02 s.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "../FieldRows.h"
#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "game/bonuses/BaseManager.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/screens/GameStart.h"
#include "game/match/LevelScope.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInput.h"
#include "game/player/WeaponController.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/Scenes.h"
#include "tests/game/WorldText.h"

namespace player_test {

using namespace engine;
using namespace game;

class Reader : public AssetReader {
public:
    // Looked up before the real folder, so an entry here shadows the asset of the same path;
    // entries stay for the whole test, and a later build() of the same level overwrites its own.
    std::map<std::string, std::vector<uint8_t>> files;
    FolderAssetReader real{STEEL_SOURCE_ASSETS};
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        auto it = files.find(p);
        if (it != files.end()) return it->second;
        return real.read(p);
    }
};

// Rows top first; # brick, @ steel, T woods, w water, i ice; others free.
inline Image picture(const std::vector<std::string>& rows) {
    // A character's position here is its index into colourKey(), so the two must keep the same
    // order: '@' is at 1 and takes colourKey()[1].
    static const std::string order = "#@SoTwiE";
    Image img = Image::filled(26, 26, {0, 0, 0, 255});
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) {
            // The indexing is unchecked, so there must be at least 26 rows of 26 characters; a
            // character that is not in the key leaves the pixel opaque black.
            const auto k = order.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            if (k == std::string::npos) continue;
            const Color32 c = colourKey()[k].colour;
            uint8_t* p = &img.rgba[static_cast<size_t>(y * 26 + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return img;
}

// A level picture as PNG bytes (8-bit RGBA, zlib-compressed rows), made here
// so the fixture needs nothing but zlib.
inline std::vector<uint8_t> png(const Image& img) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
    };
    // The length field counts the data alone, while the CRC covers the four type letters as well,
    // which is why type and data are first joined in one body.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(img.width));
    be32(ihdr, static_cast<uint32_t>(img.height));
    // Bit depth 8 and colour type 6 (RGBA), then the standard compression, filter and no
    // interlacing; the row loop below depends on exactly this layout.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    // Both the file and the image store the top row first.
    std::vector<uint8_t> raw;
    for (int y = 0; y < img.height; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered, so a 26-pixel row takes 1 + 26
        // * 4 = 105 bytes.
        raw.push_back(0);
        const uint8_t* row = &img.rgba[static_cast<size_t>(y * img.width) * 4];
        raw.insert(raw.end(), row, row + img.width * 4);
    }
    // n goes in as the worst-case capacity and comes back as the size really written; without the
    // resize below, IDAT would carry trailing padding.
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(n);
    compress(z.data(), &n, raw.data(), static_cast<uLong>(raw.size()));
    z.resize(n);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

using testing_game::emptyRows;
using testing_game::put;
using testing_game::putBaseInRing;
using testing_game::Rows;

struct PlayerScene : ::testing::Test {
    std::shared_ptr<Reader> reader = std::make_shared<Reader>();
    std::unique_ptr<World> w;
    static constexpr double kDt = 0.02;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
        Assets::setReader(reader);
        Assets::setDecoder(sdl::makeImageDecoder());
        Log::clearRing();
        Log::setQuiet(true);
        Input::clearAll();
        // A fixed seed makes random draws repeat from run to run; a test that needs its own
        // sequence seeds again after play().
        Random::seed(7);
        PrefStore::instance().deleteAll();
        PrefStore::instance().setString("Buttons", "00");
        GameLevelProgress::resetToProcessStart();
        clearLists();
        PlayerInput::OnPlayerInput.clear();
        LevelScope::level().player.permissionActions = true;
        LevelScope::level().player.BulletsFromPlayer = 0;
    }
    void TearDown() override {
        w.reset();
        clearLists();
        Input::clearAll();
        Log::setQuiet(false);
    }
    static void clearLists() { LevelScope::resetProcess(); }

    // Builds scene 2 with the level; nothing runs yet.
    void build(const Rows& rows, const std::string& world = "1", int level = 1, bool chosen = true) {
        w.reset();
        clearLists();
        // Picture numbers run on across worlds, 35 to each: world 2, level 3 gives 3 + 35 * 1 =
        // 38. The bytes must be in place before the scene loads.
        reader->files["Levels/" + std::to_string(level + 35 * (std::stoi(world) - 1)) + ".png"] = png(picture(rows));
        GameLevelProgress::match().at.currWorld = testing_game::worldOf(world);
        GameLevelProgress::match().at.currLevel = level;
        GameLevelProgress::match().LevelSelected = chosen;
        w = std::make_unique<World>();
        registerContent(*w);
        w->loadSceneNow(2);
        // The cartridge intro (resumed time, then the grid) is not the player's business.
        if (!chosen)
            if (auto* start = w->findObjectOfType<GameStart>()) start->ScriptStartCartridgeMove = nullptr;
    }
    // Builds and runs until the release and the shield are over (5.1 s).
    void play(const Rows& rows) {
        build(rows);
        seconds(5.1);
        // A failed ASSERT returns from play() only, so the calling test still carries on.
        ASSERT_TRUE(tank()->activeInHierarchy());
        ASSERT_FALSE(controller()->invul);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w->runFrame(kDt);
    }
    // The half rounds to the nearest frame: 5.1 / 0.02 may come out just under 255, and plain
    // truncation would then drop a frame.
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    GameObject* named(const std::string& name) const {
        for (GameObject* o : w->allObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    GameObject* tank() const { return named("PlayerFirstTank"); }
    PlayerController* controller() const { return tank()->getComponent<PlayerController>(); }
    WeaponController* gun() const { return tank()->getComponent<WeaponController>(); }
    Animator* anim() const { return tank()->getComponent<Animator>(); }
    bool moving() const { return anim()->getBool("isMoving"); }

    // Puts the tank on an anchor cell, standing.
    void place(int row, int col) {
        // Cells are 32 units wide, so row 12, column 12 is (384, 384). Position and anchor must
        // change together, and the map is not touched here: run a frame afterwards to have the
        // footprint written at the new place.
        tank()->setPosition({static_cast<float>(col) * 32, static_cast<float>(row) * 32, 0});
        LevelScope::level().player.playerX = col;
        LevelScope::level().player.playerY = row;
    }
    // The axes stay held until the next call, through later frames and a rebuilt world alike;
    // steer(0, 0) lets go.
    void steer(float h, float v) {
        Input::setAxis("Horizontal", h);
        Input::setAxis("Vertical", v);
    }
    // The player's bullets in flight.
    std::vector<GameObject*> bullets() const {
        std::vector<GameObject*> out;
        // Ownership is not checked, so take the player's bullet from this list before adding one
        // with enemyBullet().
        for (auto* b : w->findObjectsOfType<BulletController>()) out.push_back(b->gameObject());
        return out;
    }
    // A stand-in enemy bullet (the enemy flag set), flying with `facing`.
    GameObject* enemyBullet(Vec3 at, float facing) {
        GameObject* b = w->instantiate("Bullet", at, facing);
        b->getComponent<BulletController>()->AIOwner = true;
        return b;
    }
};

} // namespace player_test
