// The cartridge intro of a game scene opened with no level chosen: the number
// labels, the order of its steps, the cartridge camera's slide, zoom and
// viewport, and the hand-over to the main camera and the level grid.
#include "../SceneFixture.h"

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/frontend/CameraOnCartridge.h"
#include "game/frontend/WaitTillCameraOnCartridge.h"
#include "game/frontend/WorldColours.h"
#include "game/menu/MenuNavigate.h"
#include "engine/prefs/PrefStore.h"

namespace {

using engine::Camera;
using engine::Color;
using game::CameraOnCartridge;

struct Label {
    std::string text = "authored";
    Color color = Color::white();
};

// The middle label carries the chosen world's own number and the sides carry two others, so world
// "5" gives 3, 5, 4. Texts without a row ("0", empty, "12") must leave all three labels as they
// were, colour included.
TEST(NumberLabels, EveryWorldByTheTableInItsColours) {
    struct Case {
        const char* world;
        const char* left;
        const char* middle;
        const char* right;
    };
    const Case cases[] = {
        {"1", "2", "1", "3"}, {"2", "1", "2", "3"}, {"3", "2", "3", "4"}, {"4", "3", "4", "5"}, {"5", "3", "5", "4"},
        {"0", "authored", "authored", "authored"}, {"", "authored", "authored", "authored"},
        {"12", "authored", "authored", "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        Label l, m, r;
        game::setNumberLabels(c.world, &l, &m, &r, game::kWorldColours);
        EXPECT_EQ(l.text, c.left);
        EXPECT_EQ(m.text, c.middle);
        EXPECT_EQ(r.text, c.right);
        for (const Label* x : {&l, &m, &r}) {
            // An untouched label is settled here because std::stoi would throw on "authored".
            if (x->text == "authored") {
                EXPECT_EQ(x->color, Color::white());
                continue;
            }
            // The colour follows the number shown, not the label's place: a "3" takes
            // kWorldColours[2] whether it stands left, middle or right.
            EXPECT_EQ(x->color, game::kWorldColours[static_cast<size_t>(std::stoi(x->text) - 1)]) << x->text;
        }
    }
    // The loop compares against the same table it passes in, so it would accept any colours; these
    // two entries are pinned by value.
    EXPECT_EQ(game::kWorldColours[0], (Color{1, 0.557f, 0, 1}));
    EXPECT_EQ(game::kWorldColours[1], (Color{0.9f, 0.02f, 1, 1}));
}

class CartridgeIntro : public testing_game::SceneTest {
protected:
    // Set in the constructor so that it already holds when a test calls build.
    CartridgeIntro() { withIntro = true; }
    // Returns null both for a missing object and for one without a Camera. It has to find inactive
    // objects too, since the main camera is switched off during the intro.
    Camera* camera(const char* name) {
        engine::GameObject* o = findAny(name);
        return o ? o->getComponent<Camera>() : nullptr;
    }
};

TEST_F(CartridgeIntro, StepsInOrderSlideGlideAndHandOver) {
    level(1, testing_game::standardRows());
    build("5", 1, false);
    // Stopped after the build, so the value of 1 expected below can only come from the intro's own
    // frames.
    w->time().timeScale = 0; // the in-game grid left time stopped
    frames(1, 1.0 / 60);
    frames(1, 1.0 / 60); // the intro's object starts the frame after it was shown
    EXPECT_EQ(w->time().timeScale, 1) << "the intro resumes the game";
    Camera* main = camera("Main Camera");
    Camera* cam = camera("CartridgeCam");
    ASSERT_TRUE(main && cam);
    EXPECT_FALSE(main->gameObject()->activeSelf());
    EXPECT_TRUE(cam->gameObject()->activeSelf());
    auto* start = w->findObjectOfType<game::GameStart>();
    ASSERT_TRUE(start && start->menuChangeLevel);
    EXPECT_FALSE(start->menuChangeLevel->activeSelf()) << "the grid waits for the intro";
    auto* labels = findAny("ScriptStartCartridgeMove")->getComponent<game::WaitTillCameraOnCartridge>();
    // World 5's row, read first, second, third: "3", "5", "4".
    EXPECT_EQ(labels->frstC->text + labels->scndC->text + labels->thrdC->text, "354");
    EXPECT_FALSE(findAny("ScriptCartridge")->activeSelf());
    auto* power = findAny("IntroConsole")->getComponent<engine::Animator>();
    EXPECT_FALSE(power->enabled());

    engine::GameObject* cart = findAny("Cartridge");
    const float startY = cart->position().y;
    const float startSize = cam->size;
    // Both delays below are measured from this moment, two frames after the build. The loops that
    // wait for them also end at a world time of 2 s, so an intro that stalls fails an expectation
    // instead of hanging the test.
    const double begun = w->time().time;
    while (!findAny("ScriptCartridge")->activeSelf() && w->time().time < 2) frames(1, 1.0 / 60);
    // The tolerance is one and a half frames, as a delay can only end on a frame boundary.
    EXPECT_NEAR(w->time().time - begun, 0.5, 1.5 / 60) << "the cartridge camera starts half a second in";
    frames(2, 1.0 / 60);
    // The slide: 50 units a frame, the camera on the cartridge.
    EXPECT_LT(cart->position().y, startY);
    // The drop must be a whole number of steps with no remainder. How many steps the two frames
    // gave is left open.
    EXPECT_EQ(std::fmod(startY - cart->position().y, CameraOnCartridge::kCartridgeStep), 0);
    EXPECT_EQ(cam->gameObject()->position().y, cart->position().y);
    EXPECT_EQ(cart->position().z, 100);
    EXPECT_GT(cam->size, startSize) << "zooming out towards the main camera";
    while (!power->enabled() && w->time().time < 2) frames(1, 1.0 / 60);
    EXPECT_NEAR(w->time().time - begun, 0.7, 1.5 / 60) << "the console comes alive 0.2 s later";
    // It stops at the first step that is no longer above the line.
    const float line = main->gameObject()->position().y + CameraOnCartridge::kAboveMain;
    // Together these bounds allow one resting place: at or below the line, but by less than a
    // step. With steps of 50 and a line at 450, a cartridge at 480 moves once more and rests at
    // 430.
    EXPECT_LE(cart->position().y, line);
    EXPECT_GT(cart->position().y, line - CameraOnCartridge::kCartridgeStep);
    const float parked = cam->gameObject()->position().y;
    // After 0.4 s the camera must still be where it was; 0.3 s later, 0.7 s in all, it must have
    // moved, again by whole steps.
    seconds(0.4, 1.0 / 60);
    EXPECT_EQ(cam->gameObject()->position().y, parked) << "the camera waits half a second before gliding";
    seconds(0.3, 1.0 / 60);
    EXPECT_LT(cam->gameObject()->position().y, parked);
    EXPECT_EQ(std::fmod(parked - cam->gameObject()->position().y, CameraOnCartridge::kCameraStep), 0);
    EXPECT_EQ(cam->gameObject()->position().z, -100);
    // Down to the field, then the main camera, then the level grid.
    auto* follow = findAny("ScriptCartridge")->getComponent<CameraOnCartridge>();
    bool mainOnAtGrid = false, cartridgeCamOffAtGrid = false;
    float camYAtGrid = 0;
    // The original callback is copied before the member is overwritten, so the wrapper can record
    // the scene at the moment of the hand-over and then still open the grid.
    auto grid = follow->showLevelGrid;
    follow->showLevelGrid = [&, grid] {
        // Read before grid() runs, because the main camera must be on by the time the grid is
        // asked for, not as a result of it.
        mainOnAtGrid = main->gameObject()->activeSelf();
        camYAtGrid = cam->gameObject()->position().y;
        grid();
        // Set once the original callback has returned, and used below to end the loop. The
        // cartridge camera's own state is checked separately, a frame later.
        cartridgeCamOffAtGrid = true;
    };
    // At most 200 frames, about 3.3 s. If the callback never comes, mainOnAtGrid stays false and
    // the test fails.
    for (int i = 0; i < 200 && !cartridgeCamOffAtGrid; ++i) frames(1, 1.0 / 60);
    frames(1, 1.0 / 60);
    EXPECT_TRUE(mainOnAtGrid);
    EXPECT_FALSE(cam->gameObject()->activeSelf());
    // The same half-open range as for the cartridge: the first step that reaches 416 or passes it,
    // never a full step beyond.
    EXPECT_LE(camYAtGrid, 416);
    EXPECT_GT(camYAtGrid, 416 - CameraOnCartridge::kCameraStep);
    for (const engine::Ref<engine::GameObject>* part :
         {&start->menuChangeLevel, &start->menuBackground, &start->ButtonsForPeople})
        EXPECT_TRUE((*part)->activeSelf());
    EXPECT_TRUE(findAny("WorldChoosen")->activeSelf());
    EXPECT_FALSE(game::GameLevelProgress::match().LevelSelected) << "the player chooses on the grid";
}

TEST(CartridgeCamera, ZoomAndViewportTakeTheirShareOfTheDifferenceEachFrame) {
    engine::World w;
    // Above the 2 s frame used below, so that frame can reach the component uncut. The viewport's
    // share becomes 1 only from 1.35 s on.
    w.time().maximumDeltaTime = 5;
    auto* main = w.createObject("Main")->addComponent<Camera>();
    main->size = 450;
    auto* cam = w.createObject("CartridgeCam")->addComponent<Camera>();
    engine::GameObject* cart = w.createObject("Cartridge"); // already low: no slide
    auto* follow = w.createObject("ScriptCartridge")->addComponent<CameraOnCartridge>();
    follow->mainCam = main;
    follow->forCartridge = cam;
    follow->Cartridge = cart;
    struct Case {
        double dt;
        float zoomShare, viewShare; // 4 x dt and dt / 1.35, at most all of it
    };
    // For 0.02 s the zoom covers 8% of the 200 between 250 and 450, giving 266. For 2 s the raw
    // share would be 8, and the limit of 1 lands it exactly on 450.
    for (const Case& c : {Case{0.02, 0.08f, 0.02f / 1.35f}, Case{0.1, 0.4f, 0.1f / 1.35f}, Case{2, 1, 1}}) {
        SCOPED_TRACE(c.dt);
        // One component serves all the cases, so size and viewport go back to their start each
        // time; otherwise a case would begin from the previous result.
        cam->size = 250;
        cam->viewport = {0.1f, 0.2f, 0.8f, 0.6f};
        w.runFrame(c.dt);
        EXPECT_NEAR(cam->size, 250 + 200 * c.zoomShare, 1e-3);
        // The viewport heads for the full height: y towards 0 and h towards 1.
        EXPECT_NEAR(cam->viewport.y, 0.2f - 0.2f * c.viewShare, 1e-5);
        EXPECT_NEAR(cam->viewport.h, 0.6f + 0.4f * c.viewShare, 1e-5);
        EXPECT_EQ(cam->viewport.x, 0.1f) << "x and width stay";
        EXPECT_EQ(cam->viewport.w, 0.8f);
    }
}

} // namespace

namespace {

class ScreenFitScene : public testing_game::SceneTest {};

TEST_F(ScreenFitScene, StoredBigButtonsApplyTheBigLayoutAsTheSceneStarts) {
    struct Case {
        const char* stored; // null: never stored (the labels settle it as big first)
        bool big;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"01", true}, Case{"00", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        // Emptied for each case, or the value left by the one before would stand in for the
        // missing setting.
        engine::PrefStore::instance().deleteAll();
        if (c.stored) engine::PrefStore::instance().setString("Buttons", c.stored);
        level(1, testing_game::standardRows());
        build("1", 1);
        frames(2);
        auto* menu = w->findObjectOfType<game::MenuNavigate>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->bigButtOn, c.big);
        // A missing setting must have been written as "01" by now, while a stored one must come
        // through unchanged.
        EXPECT_EQ(engine::PrefStore::instance().getString("Buttons"), c.big ? "01" : "00");
    }
    // An integer there (a damaged store) reads as big, as a missing setting
    // does, and stays until the player switches the layout.
    auto& prefs = engine::PrefStore::instance();
    prefs.deleteAll();
    prefs.setInt("Buttons", 0);
    build("1", 1);
    frames(2);
    auto* menu = w->findObjectOfType<game::MenuNavigate>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->bigButtOn);
    // The kind is checked along with the value, since rewriting the setting as a string would lose
    // what the store held.
    EXPECT_EQ(prefs.kind("Buttons"), engine::PrefKind::Int);
    EXPECT_EQ(prefs.getInt("Buttons"), 0);
    // The store is shared by the whole process, so the damaged entry must not reach later tests.
    prefs.deleteAll();
}

} // namespace
