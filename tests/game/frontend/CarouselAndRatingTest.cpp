// The carousel's targets, arrows and speed, and the rating prompt and star
// panel with their stored keys.
#include "FrontendFixture.h"

#include <cmath>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/Rate.h"
#include "game/frontend/RateMessage.h"
#include "tests/game/WorldText.h"

namespace frontend_test {

using game::CartridgeMove;

TEST(CarouselTargets, ThreeInViewTheRestOffScreenOnTheirSide) {
    // Row c - 1 is for leftmost cartridge c, column i - 1 for cartridge i. With c = 2, cartridges
    // 2, 3 and 4 stand at -570, 0 and 570, cartridge 1 waits at -1500 on the left and cartridge 5
    // at 1500 on the right. The two outer positions do not grow with distance: with c = 3,
    // cartridges 1 and 2 share -1500.
    const float expected[3][5] = {
        {-570, 0, 570, 1500, 1500},
        {-1500, -570, 0, 570, 1500},
        {-1500, -1500, -570, 0, 570},
    };
    for (int c = 1; c <= 3; ++c)
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(CartridgeMove::targetX(i, c), expected[c - 1][i - 1]) << c << " " << i;
}

TEST_F(FrontendTest, CarouselSlidesAtItsSpeedAndLandsExactly) {
    open(1);
    auto* carousel = world->findObjectOfType<CartridgeMove>();
    ASSERT_TRUE(carousel);
    engine::GameObject* second = find("2");
    engine::GameObject* secondPlate = find("2R");
    // With cartridge 1 leftmost, the second one has the middle slot, so its trip after one click
    // right runs from 0 to -570.
    EXPECT_EQ(second->localPosition().x, 0);
    carousel->RArrowClicked();
    // The index moves at the click, before a frame has run; the positions catch up over the frames
    // that follow.
    EXPECT_EQ(CartridgeMove::currCartridge, 2);
    frames(1, 0.05); // 1000 units a second
    // 0.05 s at 1000 units a second is 50 units, to the left because the later cartridges move in.
    // The tolerance absorbs float rounding of the step.
    EXPECT_NEAR(second->localPosition().x, -50, 1e-3);
    // The "R" object keeps the same x as its cartridge throughout the slide and differs in its
    // fixed y.
    EXPECT_NEAR(secondPlate->localPosition().x, -50, 1e-3);
    EXPECT_EQ(second->localPosition().y, CartridgeMove::kCartridgeY);
    EXPECT_EQ(secondPlate->localPosition().y, CartridgeMove::kCompanionY);
    // A frame far longer than the trip lands on the target, not past it.
    carousel->CartridgeSpeed = 1000000;
    // The step would be 100000 units, while the longest trip here is 930, from 570 off to 1500 or
    // back. The move has to be clamped to what is left of it, and the comparisons below are exact
    // for that reason.
    frames(1, 0.1);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(find(std::to_string(i))->localPosition().x, CartridgeMove::targetX(i, 2)) << i;
        EXPECT_EQ(find(std::to_string(i) + "R")->localPosition().x, CartridgeMove::targetX(i, 2)) << i;
        EXPECT_EQ(find(std::to_string(i))->localPosition().z, 0);
    }
}

TEST_F(FrontendTest, ArrowsStopAtTheEndsAndTellTheirAnimators) {
    open(1);
    auto* carousel = world->findObjectOfType<CartridgeMove>();
    auto* left = find("LeftArrow")->getComponent<engine::Animator>();
    auto* right = find("RightArrow")->getComponent<engine::Animator>();
    EXPECT_EQ(left->getInteger("currCart"), 1);
    EXPECT_FALSE(find("LeftArrow")->getComponent<engine::Button>()->interactable) << "hidden at the left end";
    left->setInteger("currCart", 77); // a change would overwrite this
    carousel->LArrowClicked();
    EXPECT_EQ(CartridgeMove::currCartridge, 1);
    EXPECT_EQ(left->getInteger("currCart"), 77) << "set only on a change";
    carousel->RArrowClicked();
    carousel->RArrowClicked();
    // From 1 the clicks lead to 2 and 3, and this third one changes nothing: with three in view
    // out of five, 3 is the last leftmost cartridge.
    carousel->RArrowClicked();
    EXPECT_EQ(CartridgeMove::currCartridge, 3);
    EXPECT_EQ(left->getInteger("currCart"), 3);
    EXPECT_EQ(right->getInteger("currCart"), 3);
    // The animators' integers are checked straight after the clicks, the buttons' interactable
    // flags after a frame has run.
    frames(1);
    EXPECT_FALSE(find("RightArrow")->getComponent<engine::Button>()->interactable);
    EXPECT_TRUE(find("LeftArrow")->getComponent<engine::Button>()->interactable);
    // The carousel reopens where it was left, already in place (with the
    // world to play next in view there).
    engine::PrefStore::instance().setInt("LastWorld", 5);
    reopen(1);
    // Checked without running frames in between: -570 is targetX(3, 3), the leftmost slot, so the
    // carousel was placed there and did not slide in from its opening position.
    EXPECT_EQ(find("3")->localPosition().x, -570);
    EXPECT_EQ(find("RightArrow")->getComponent<engine::Animator>()->getInteger("currCart"), 3);
}

TEST_F(FrontendTest, TheFocusOpensOnTheWorldToPlayNext) {
    struct Case {
        const char* what;
        int stored;      // "LastWorld"; 0: none
        int leftmost;    // the carousel's leftmost cartridge before the menu opens
        const char* focused;
        int leftmostAfter;
        bool logged;
    };
    // The view holds the leftmost cartridge and the two after it, and the carousel moves no
    // further than needed to include the world. World 5 from leftmost 1 needs 3; world 4 from
    // leftmost 3 is already in view of 3 to 5, so nothing moves; world 1 from leftmost 3 needs 1.
    const Case cases[] = {
        {"a new player: world 1", 0, 1, "1", 1, false},
        {"world 3 last played, in view as the carousel stands", 3, 1, "3", 1, false},
        {"world 5 in a new process: the carousel opens where it is in view", 5, 1, "5", 3, false},
        {"world 4 with the carousel left on 5: it stays", 4, 3, "4", 3, false},
        {"world 1 with the carousel left on 5: the nearest view that has it", 1, 3, "1", 1, false},
        {"a stored value that names no world", 9, 1, "1", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProcess();
        // The check at the end of the loop searches the whole log ring, so a message left from
        // earlier would count for this case.
        engine::Log::clearRing();
        if (c.stored) engine::PrefStore::instance().setInt("LastWorld", c.stored);
        // The index is static and outlives a menu, so it stands in for where the player left the
        // carousel. It must be set before open, which works out the view from it.
        CartridgeMove::currCartridge = c.leftmost;
        open(1);
        EXPECT_TRUE(active("MenuCanvasFocus"));
        // The focus object hangs under the cartridge it marks, so its parent's name is the focused
        // world.
        EXPECT_EQ(find("MenuCanvasFocus")->parent()->name(), c.focused);
        EXPECT_EQ(CartridgeMove::currCartridge, c.leftmostAfter);
        // In place from the first frame: nothing slides in.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(find(std::to_string(i))->localPosition().x, CartridgeMove::targetX(i, c.leftmostAfter)) << i;
        EXPECT_EQ(engine::Log::contains("names no world"), c.logged);
    }
}

TEST_F(FrontendTest, AnArrowThatSlidesTheFocusedCartridgeAwayTakesTheFocusAlong) {
    open(1);
    struct Step {
        const char* arrow;
        const char* focused;
    };
    // The views run 2 to 4, 3 to 5, 2 to 4 and 1 to 3. Going right, the focused cartridge drops
    // out and the new leftmost one takes the focus. Going left, cartridge 3 stays in view both
    // times and keeps it.
    for (const Step s : {Step{"RightArrow", "2"}, Step{"RightArrow", "3"}, Step{"LeftArrow", "3"},
                         Step{"LeftArrow", "3"}}) {
        find(s.arrow)->getComponent<engine::Button>()->invokeClick();
        // At 1000 units a second the longest trip of one click, 930 units, takes 0.93 s, so one
        // second covers it.
        seconds(1); // slid into place
        EXPECT_EQ(find("MenuCanvasFocus")->parent()->name(), s.focused) << s.arrow;
        EXPECT_TRUE(active("MenuCanvasFocus"));
    }
}

TEST_F(FrontendTest, KeyboardMovesTheFocusScrollsTheCarouselAndPresses) {
    open(1);
    EXPECT_TRUE(active("MenuCanvasFocus")) << "the focus shows on world 1 from the start";
    EXPECT_EQ(find("MenuCanvasFocus")->parent()->name(), "1");
    for (int i = 0; i < 4; ++i) tap(engine::Key::Right); // from 1 to 5
    // World 5 is in view with 3 leftmost and with no other setting, so the focus has dragged the
    // carousel to its right end.
    EXPECT_EQ(CartridgeMove::currCartridge, 3);
    EXPECT_TRUE(active("MenuCanvasFocus"));
    tap(engine::Key::Return);
    frames(1);
    EXPECT_EQ(world->sceneIndex(), 2);
    EXPECT_EQ(game::GameLevelProgress::match().at.currWorld.text(), "5");
}

TEST_F(FrontendTest, KeyboardWorksTheExitConfirmationAndTheStarPanel) {
    open(1);
    tap(engine::Key::Escape);
    frames(2);
    // An assertion, because without the dialog the Return below would press whatever has the focus
    // in the menu.
    ASSERT_TRUE(active("ExitFromGame"));
    tap(engine::Key::Return); // the focus starts on No
    frames(1);
    EXPECT_FALSE(active("ExitFromGame"));
    EXPECT_FALSE(world->quitRequested());
    // Down from the first cartridge to the first button, right past the
    // vibration, the controls and the workshop to the rating entry.
    tap(engine::Key::Down);
    for (int i = 0; i < 4; ++i) tap(engine::Key::Right);
    tap(engine::Key::Return);
    auto* rate = world->findObjectOfType<game::Rate>();
    ASSERT_TRUE(rate->up());
    // Gives the panel time to fly in before the key is pressed; the focus then rests on the fifth
    // star.
    seconds(0.5);
    tap(engine::Key::Return); // five stars
    EXPECT_FALSE(rate->up());
    EXPECT_EQ(engine::Application::lastOpenedURL(), game::Rate::StoreWebPage);
}

TEST_F(FrontendTest, RatingPromptAtTheFourthEleventhAndTwentyFirstLaunch) {
    struct Case {
        int stored;
        bool prompt;
    };
    auto& prefs = engine::PrefStore::instance();
    // The stored number counts earlier launches and opening the menu adds one, so 3, 10 and 20 are
    // the fourth, eleventh and twenty-first launch. The neighbours 2, 4 and 21 show that the
    // prompt belongs to those exact launches and not to every later one.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{4, false}, Case{10, true},
                          Case{20, true}, Case{21, false}}) {
        SCOPED_TRACE(c.stored);
        freshProcess();
        // For 0 the key is left unset, as on a very first launch.
        if (c.stored) prefs.setInt("GameLaunch", c.stored);
        open(1);
        EXPECT_EQ(active("RateMessage"), c.prompt);
        EXPECT_EQ(prefs.getInt("GameLaunch"), c.stored + 1);
        // Back in the menu in the same process: neither counted nor shown.
        find("NoBtn")->getComponent<engine::Button>()->invokeClick();
        // Unlike freshProcess, this stays in the same process. In the prompting cases the stored
        // count still equals a prompting launch, so the count alone cannot be what keeps the
        // prompt away.
        reopen(1);
        EXPECT_FALSE(active("RateMessage"));
        EXPECT_EQ(prefs.getInt("GameLaunch"), c.stored + 1);
    }
}

TEST_F(FrontendTest, YesOpensTheStoreAndStopsTheCount) {
    auto& prefs = engine::PrefStore::instance();
    prefs.setInt("GameLaunch", 3);
    open(1);
    ASSERT_TRUE(active("RateMessage"));
    find("YesBtn")->getComponent<engine::Button>()->invokeClick();
    EXPECT_FALSE(active("RateMessage"));
    EXPECT_EQ(prefs.getInt("GameIsRated"), 1);
    // No store client here: the store's web page of the same app.
    EXPECT_EQ(engine::Application::lastOpenedURL(),
              std::string(engine::Application::kStoreWebPage) + game::RateMessage::StorePackage);
    for (int launch = 0; launch < 3; ++launch) {
        // The stored values have to survive here, as the rating and the count are what a later
        // launch goes by.
        freshProcess(true);
        open(1);
        EXPECT_FALSE(active("RateMessage"));
    }
    // The count is the telling check: had it run on, it would be 7. Launches 5 to 7 would not have
    // prompted in any case.
    EXPECT_EQ(prefs.getInt("GameLaunch"), 4);
}

TEST_F(FrontendTest, BackKeyClosesThePromptOnlyNotAlsoTheMenu) {
    // Ten earlier launches make this the eleventh, which prompts.
    engine::PrefStore::instance().setInt("GameLaunch", 10);
    open(1);
    ASSERT_TRUE(active("RateMessage"));
    tap(engine::Key::Escape);
    // Leaves time for the same key press to reach the menu too, which would show as the exit
    // dialog.
    frames(2);
    EXPECT_FALSE(active("RateMessage"));
    EXPECT_FALSE(active("ExitFromGame"));
    tap(engine::Key::Escape);
    frames(2);
    EXPECT_TRUE(active("ExitFromGame"));
}

TEST_F(FrontendTest, StarPanelFourStarsOpenThePageThreeDoNotBothAnswerForGood) {
    // Three and four lie on either side of the limit from which the store page is opened.
    for (int id : {3, 4, 5}) {
        SCOPED_TRACE(id);
        freshProcess();
        open(1);
        auto* rate = world->findObjectOfType<game::Rate>();
        ASSERT_TRUE(rate);
        // The last opened address is static and may hold one from earlier, so three stars are
        // checked against this value and not against an empty one.
        const std::string before = engine::Application::lastOpenedURL();
        find("Qcoin")->getComponent<engine::Button>()->invokeClick();
        EXPECT_TRUE(rate->up());
        seconds(0.5);
        EXPECT_NEAR(find("RatePanel")->localPosition().y, 0, 1e-3) << "arrived";
        find("Star" + std::to_string(id))->getComponent<engine::Button>()->invokeClick();
        EXPECT_EQ(engine::PrefStore::instance().getInt("alreadyRated"), 1);
        // The panel counts as down from the moment of the answer, although it takes a while longer
        // to leave the screen.
        EXPECT_FALSE(rate->up());
        if (id >= 4) EXPECT_EQ(engine::Application::lastOpenedURL(), game::Rate::StoreWebPage);
        else EXPECT_EQ(engine::Application::lastOpenedURL(), before);
        seconds(0.5);
        EXPECT_LT(find("RatePanel")->localPosition().y, -1000) << "gone below the screen";
    }
}

TEST_F(FrontendTest, BackKeySendsTheStarPanelAwayAndLeavesTheMenuAlone) {
    open(1);
    auto* rate = world->findObjectOfType<game::Rate>();
    find("Qcoin")->getComponent<engine::Button>()->invokeClick();
    seconds(0.5);
    tap(engine::Key::Escape);
    frames(2);
    EXPECT_FALSE(rate->up());
    EXPECT_FALSE(active("ExitFromGame"));
    // An unset key reads as 0. Sending the panel away stores nothing, whereas three stars, which
    // open no page, do store an answer.
    EXPECT_EQ(engine::PrefStore::instance().getInt("alreadyRated"), 0) << "only an answer counts";
    seconds(0.5);
    // With the panel away, back presses do not fly it across the menu.
    tap(engine::Key::Escape);
    EXPECT_LT(find("RatePanel")->localPosition().y, -1000);
}

TEST_F(FrontendTest, TheStarPanelShowsOneRowOfFiveStarsOverTheDimmedMenu) {
    std::string err;
    ASSERT_TRUE(engine::sdl::initCore(err)) << err;
    // Must be in place before the art below is loaded, since loadImage decodes with it.
    engine::Assets::setDecoder(engine::sdl::makeImageDecoder());
    auto& textures = engine::Textures::instance();
    for (const char* art : {"sprites/ui/rate_panel", "sprites/ui/star_empty"}) // drawn for real, not as stand-ins
        if (const int id = textures.load(art); textures.isPlaceholder(id))
            if (auto img = engine::Assets::loadImage(art)) textures.replace(id, *img);
    auto& render = world->system<engine::RenderSystem>();
    // Fixes the pixel coordinates used below: the panel and star rectangles are read as pixels of
    // the drawn image, and the point (12, 360) lies near the left edge at half height.
    render.setScreenSize(1280, 720);
    open(1);
    engine::SoftwareRenderer sw;
    engine::Image before, after;
    sw.render(render.buildDrawList(*world), textures, before);
    find("Qcoin")->getComponent<engine::Button>()->invokeClick();
    // The second picture needs the panel at rest, so that the rectangles read afterwards match
    // what was drawn.
    seconds(0.5);
    sw.render(render.buildDrawList(*world), textures, after);

    // A star's gold or an empty star's grey shows only where the five stars
    // are (and their focus frame), nowhere else on the panel.
    const engine::Rect panel = find("RatePanel")->getComponent<engine::RectTransform>()->screenRect();
    std::vector<engine::Rect> stars;
    for (int i = 1; i <= 5; ++i) {
        const engine::Rect r = find("Star" + std::to_string(i))->getComponent<engine::RectTransform>()->screenRect();
        // Grown by 12 pixels on each side to take in the focus frame; a star 100 wide is covered
        // by a rectangle 124 wide.
        stars.push_back({r.x - 12, r.y - 12, r.w + 24, r.h + 24});
    }
    int starPixels = 0;
    // Starts and ends 12 pixels inside the panel, which leaves its edge out of the count.
    for (int y = static_cast<int>(panel.y) + 12; y < static_cast<int>(panel.y + panel.h) - 12; ++y)
        for (int x = static_cast<int>(panel.x) + 12; x < static_cast<int>(panel.x + panel.w) - 12; ++x) {
            bool onStar = false;
            for (const engine::Rect& r : stars) onStar = onStar || r.contains({static_cast<float>(x), static_cast<float>(y)});
            const uint8_t* p = after.texel(x, y);
            // Exact colours, so pixels blended at a star's edge do not count; a stray star would
            // still show through its flat areas.
            const bool gold = p[0] == 0xf7 && p[1] == 0xcb && p[2] == 0x45;
            const bool grey = p[0] == 0x43 && p[1] == 0x4a && p[2] == 0x5e;
            // The condition adds 1 or 0, so the sum is the number of star-coloured pixels outside
            // the five rectangles.
            starPixels += !onStar && (gold || grey);
        }
    EXPECT_EQ(starPixels, 0) << "a second row of stars under the five";

    // The menu beside the panel is dimmed while it is up, and bright again after.
    const auto light = [](const engine::Image& im, int x, int y) {
        // Brightness as the plain sum of the three colour bytes, from 0 to 765.
        const uint8_t* p = im.texel(x, y);
        return p[0] + p[1] + p[2];
    };
    // The same point in both pictures, beside the panel, must lose more than half its brightness:
    // from 300 it would have to fall below 150.
    EXPECT_LT(light(after, 12, 360), light(before, 12, 360) / 2);
    EXPECT_TRUE(active("RateDim"));
    find("NoThanks")->getComponent<engine::Button>()->invokeClick();
    EXPECT_FALSE(active("RateDim"));
}

} // namespace frontend_test
