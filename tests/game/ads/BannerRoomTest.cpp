// The banner and what else is on the screen: no panel, label or control of
// any screen of the game scene under it, at every screen shape; its line as
// tall as the HUD's numbers and whole in its strip in every language; its
// frame unbroken.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../SceneFixture.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/BannerAd.h"
#include "game/ads/BannerRoom.h"
#include "game/frontend/AttractMode.h"
#include "game/frontend/InitializeMenu.h"
#include "game/localisation/Localisation.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/player/PlayerTrigger.h"
#include "tests/game/WorldText.h"

namespace {

using engine::Rect;
using engine::ads::ScreenRect;
using engine::ads::SimulatedAdNetwork;
using G = game::GameLevelProgress;

// The comparisons are strict, so rectangles that only share an edge do not meet: one ending at x =
// 10 and one beginning there are apart. It works for either direction of y, as long as both use
// the same one.
bool meet(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
std::string str(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + " x " +
           std::to_string(r.h) + ")";
}

TEST(BannerRoomFit, APanelMeetingTheBannerGoesBelowItOrRightOfItAndShrinksOnlyWhenItMust) {
    // Canvas units, lower-left origin; the banner as the simulated network
    // places it on the 1920 x 1080 canvas of a 16:9 screen.
    const Rect banner{19.2f, 852, 384, 60};
    struct Case {
        const char* name;
        engine::Vec2 canvas;
        Rect home;
        float scale;
        engine::Vec2 centre;
    };
    // The expected places are written in terms of the gap, so the cases follow a change of its
    // value as long as the same choice of place still holds.
    const float g = game::BannerRoom::kGap;
    // In the second case the panel spans x 340 to 1580 and y 190 to 890, while the banner reaches
    // x 403.2 and starts at y 852, so they overlap. Moved down, its top lies one gap under the
    // banner, which puts the centre at 852 - g - 350. In the third, 960 units of height must fit
    // into 852 - 2g, which gives the scale.
    const Case cases[] = {
        {"clear of it: stays", {1920, 1080}, {510, 330, 900, 420}, 1, {960, 540}},
        {"the menu's corner under it: moves down, whole", {1920, 1080}, {340, 190, 1240, 700}, 1,
         {960, banner.y - g - 350}},
        {"too tall to go below whole: shrinks there rather than narrower beside it", {1920, 1080},
         {220, 60, 1480, 960}, (banner.y - 2 * g) / 960, {960, g + (banner.y - 2 * g) / 2}},
        {"a wide screen: beside it, whole", {2520, 1080}, {100, 40, 600, 1000}, 1,
         {banner.x + banner.w + g + 300, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = game::BannerRoom::fit(c.home, c.canvas, banner);
        EXPECT_NEAR(p.scale, c.scale, 1e-4);
        EXPECT_NEAR(p.centre.x, c.centre.x, 1e-3);
        EXPECT_NEAR(p.centre.y, c.centre.y, 1e-3);
        // Turns the centre and scale back into a lower-left rectangle, taking half of the scaled
        // size from the centre, because the panel shrinks about its middle.
        const Rect moved{p.centre.x - c.home.w * p.scale / 2, p.centre.y - c.home.h * p.scale / 2,
                         c.home.w * p.scale, c.home.h * p.scale};
        // The banner grown by the gap on each side. A panel exactly one gap away touches this
        // edge, which meet() does not count as an overlap.
        const Rect room{banner.x - g, banner.y - g, banner.w + 2 * g, banner.h + 2 * g};
        EXPECT_FALSE(meet(moved, room)) << str(moved);
        EXPECT_GE(moved.x, 0);
        EXPECT_GE(moved.y, 0);
        EXPECT_LE(moved.x + moved.w, c.canvas.x);
        EXPECT_LE(moved.y + moved.h, c.canvas.y);
    }
}

struct Shape {
    const char* name;
    int w, h;
};
// All are 720 pixels tall, and the width makes the ratio: 720 * 16 / 9 = 1280. The order matters,
// as the test of the moved panel picks 16:9 by its index, 2.
constexpr Shape kShapes[] = {{"4:3", 960, 720}, {"16:10", 1152, 720}, {"16:9", 1280, 720}, {"21:9", 1680, 720}};

// Unlike a fixture that builds its scene in one fixed shape, this one leaves it to open(), which
// may be called many times in a test. Until then net is null, so play() and bannerRect() need an
// open() before them.
class BannerScreens : public testing_game::SceneTest {
public:
    std::shared_ptr<SimulatedAdNetwork> net;

protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The tests compare the size of drawn text, so the font backend must be in place before a
        // scene renders any.
        engine::Fonts::setBackend(std::make_shared<engine::SdlFontBackend>());
        engine::AudioListener::volume = 1;
        engine::AudioListener::pause = false;
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::ads::Ads::install(nullptr);
        G::resetToProcessStart();
        // These flags and the language are static. Left as they are, a later test in the process
        // could start in a demonstration or in another language.
        game::AttractMode::demoRunning = false;
        game::InitializeMenu::resetToProcessStart();
        game::Localisation::reset();
        engine::AudioListener::pause = false;
    }

public:
    void play(double s, double dt = 0.02) {
        for (int i = 0; i < static_cast<int>(s / dt + 0.5); ++i) {
            net->pump(w->time().unscaledTime);
            w->runFrame(dt);
        }
    }
    // The game scene on a screen of this shape, a level of world 1 chosen
    // (or the grid after the cartridge intro), the banner filled.
    void open(const Shape& s, bool chosen = true, game::Languages lang = game::Languages::English) {
        // The old world goes first, so the static state reset below is not changed under a running
        // scene. The hold handler further down checks w because it may be null for a while.
        w.reset();
        game::Localisation::reset();
        // Set after the reset, which would undo it, and before the scene loads, so that the
        // scene's texts begin in this language.
        game::Localisation::CurrentLanguage = lang;
        game::InitializeMenu::resetToProcessStart(); // the aspect is read once a process
        G::resetToProcessStart();
        level(1, testing_game::standardRows());
        G::match().at.currWorld = testing_game::worldOf("1");
        G::match().at.currLevel = 1;
        G::match().LevelSelected = chosen;
        net = std::make_shared<SimulatedAdNetwork>();
        net->setHoldHandler([this](bool on) {
            if (w) w->time().held = on;
        });
        engine::ads::Ads::install(net);
        net->setScreen(s.w, s.h);
        w = std::make_unique<engine::World>();
        w->system<engine::RenderSystem>().setScreenSize(s.w, s.h);
        game::registerContent(*w);
        // Only loads the scene; no frame has run yet. Callers must play() for a while before the
        // banner or a panel can be looked at.
        w->loadSceneNow(2);
    }
    engine::GameObject* find(const std::string& name) const { return findAny(name); }
    game::MenuNavigate& menu() { return *w->findObjectOfType<game::MenuNavigate>(); }
    Rect bannerRect() {
        ScreenRect r;
        // An EXPECT, since a function that returns a value cannot use ASSERT. When no banner
        // shows, the failure is recorded and the test goes on with whatever r holds.
        EXPECT_TRUE(net->bannerOnScreen(r)) << "the banner shows";
        return {r.x, r.y, r.width, r.height};
    }
    // The field with its border, on screen.
    Rect field() {
        const auto* cam = findAny("Main Camera")->getComponent<engine::Camera>();
        engine::Vec2 a, b;
        auto& render = w->system<engine::RenderSystem>();
        EXPECT_TRUE(render.worldToScreen(*cam, {-32, -32, 0}, a) && render.worldToScreen(*cam, {864, 864, 0}, b));
        // The projection may flip the vertical axis, so the smaller coordinates and absolute
        // differences are taken. The result is a proper rectangle whichever corner is the upper
        // one.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

// Every UI object on screen that shows something or takes a press, but the
// banner's own canvas and what spans the screen.
struct Shown {
    std::string name;
    Rect rect;
};
// Gathers the rectangles to test against the banner. An object has to be active, have a
// RectTransform, show or accept something, lie outside the ad canvas and have a real size. World
// objects without a RectTransform are left out; the field is tested separately.
std::vector<Shown> shownRects(engine::World& w) {
    std::vector<Shown> out;
    const Rect area = w.system<engine::UiSystem>().screenArea();
    for (engine::GameObject* o : w.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* rt = o->getComponent<engine::RectTransform>();
        if (!rt) continue;
        // A button counts even when it draws nothing, because a press meant for it would land on
        // the banner.
        bool seen = o->getComponent<engine::Button>() != nullptr;
        if (const auto* img = o->getComponent<engine::UIImage>())
            seen = seen || (img->enabled() && img->color.a > 0);
        // An empty label or a disabled one covers nothing, so its rectangle may lie under the
        // banner.
        if (const auto* t = o->getComponent<engine::UIText>()) seen = seen || (t->enabled() && !t->text.empty());
        if (!seen) continue;
        bool underPages = false;
        // Walks from the object up to its root, since the banner's parts sit at different depths.
        // Without this the banner would be reported as lying under itself.
        for (const engine::GameObject* p = o; p; p = p->parent()) underPages = underPages || p->name() == "AdPageCanvas";
        if (underPages) continue;
        const Rect r = rt->screenRect();
        if (r.w <= 0 || r.h <= 0) continue;
        // A backdrop or the start screen's curtains (the widest panel, the
        // controls, takes 77 % of a 16:9 screen): the banner lies over the
        // app, as on a phone.
        if (r.w >= 0.85f * area.w || r.h >= 0.85f * area.h) continue;
        out.push_back({o->name(), r});
    }
    return out;
}

// Opens a fresh scene for each pairing of four shapes and eleven screens, 44 in all, so a panel
// left open by one screen cannot disturb the next.
TEST_F(BannerScreens, NoPanelLabelOrControlOfAnyScreenIsUnderTheBannerAtAnyShape) {
    struct Screen {
        const char* name;
        bool chosen;
        std::function<void(BannerScreens&)> show; // from a level begun (or the grid's intro)
    };
    const Screen screens[] = {
        {"the level's start screen", true, [](BannerScreens& t) { t.play(1.2); }},
        {"play", true, [](BannerScreens& t) { t.play(3); }},
        {"the menu", true,
         [](BannerScreens& t) {
             t.play(3);
             t.menu().MenuClicked();
         }},
        {"the exit question", true,
         [](BannerScreens& t) {
             t.play(3);
             t.menu().MenuClicked();
             t.menu().closeGame();
         }},
        {"the replay question", true,
         [](BannerScreens& t) {
             t.play(3);
             t.menu().MenuClicked();
             t.menu().PlayAgainThisLevel();
         }},
        {"the level grid", true,
         [](BannerScreens& t) {
             t.play(3);
             t.menu().MenuClicked();
             t.menu().ChangeLevel();
         }},
        {"the controls panel", true,
         [](BannerScreens& t) {
             t.play(3);
             t.menu().MenuClicked();
             t.find("ControlsButton")->getComponent<engine::Button>()->invokeClick();
         }},
        {"the grid after the cartridge intro", false, [](BannerScreens& t) { t.play(6); }},
        {"the tally", true,
         [](BannerScreens& t) {
             t.play(3);
             // Ends the level so that the tally comes up. The wait below adds up to 2 + 1 + 2 +
             // 0.5 = 5.5 s, its factor 10 being the value set here.
             G::match().FirstAIDead = 10;
             G::match().aiCount = 0;
             t.play(2 + 1 + 10 * 0.2 + 0.5);
         }},
        {"the offer of a video", true,
         [](BannerScreens& t) {
             t.play(3);
             // The last life is spent so that the death brings the offer; by then the three
             // seconds of play have given the video time to load.
             G::match().playerLifes = 1;
             game::PlayerTrigger* p = game::LevelScope::level().player.playerObject.get();
             ASSERT_NE(p, nullptr);
             p->Die();
         }},
        {"a demonstration", true,
         [](BannerScreens& t) {
             // Checks that the demonstration flag, set before open(), really reached the scene.
             // Otherwise this entry would quietly test ordinary play a second time.
             ASSERT_NE(t.find("DemoLabel"), nullptr);
             t.play(3);
         }},
    };
    for (const Shape& s : kShapes)
        for (const Screen& sc : screens) {
            SCOPED_TRACE(std::string(s.name) + ", " + sc.name);
            // The flag is found by comparing the entry's name, so renaming that entry in the table
            // means changing this text too. It must be set before open(), which builds the scene.
            game::AttractMode::demoRunning = std::string(sc.name) == "a demonstration";
            open(s, sc.chosen);
            sc.show(*this);
            // Most screens end on a click or a death with no frame after it. These frames let the
            // new panel appear and be moved clear before anything is measured.
            play(0.1);
            game::AttractMode::demoRunning = false;
            const Rect banner = bannerRect();
            EXPECT_FALSE(meet(banner, field())) << "the field " << str(field());
            // Each overlap is reported with its name and both rectangles, and the loop goes on, so
            // one run shows every offender on a screen.
            for (const Shown& o : shownRects(*w))
                EXPECT_FALSE(meet(banner, o.rect)) << o.name << " " << str(o.rect) << " under the banner " << str(banner);
        }
}

TEST_F(BannerScreens, APanelMovedForTheBannerIsBackInItsPlaceWhenTheBannerGoes) {
    open(kShapes[2]); // 16:9, where the menu meets it
    play(3);
    menu().MenuClicked();
    // The panel is moved while frames run, so its position is read only after a few of them.
    play(0.1);
    engine::GameObject* panel = find("menuUI");
    const engine::Vec3 moved = panel->localPosition();
    EXPECT_LT(moved.y, -1) << "below the banner";
    w->findObjectOfType<game::BannerAd>()->DestroyBannerView();
    play(0.1);
    // Exact equality, for scale as well as position: the panel must return to its own values, so
    // that repeated moves cannot add up to a drift.
    EXPECT_EQ(panel->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(panel->localScale(), (engine::Vec3{1, 1, 1}));
}

// Rows of pixels holding ink (alpha above half) in a rendered text.
int inkHeight(int texture) {
    // A missing image counts as no ink. The caller's check that the HUD's ink is above 0 then
    // stops the test, where a comparison against 0 would pass for anything.
    const engine::Image* img = engine::Textures::instance().image(texture);
    if (!img) return 0;
    int top = -1, bottom = -1;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if (img->texel(x, y)[3] > 127) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    // The span from the first inked row to the last, both included, with empty rows between them
    // counted: rows 3 to 9 give 7. A text without ink gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

// Runs 40 scenes, ten languages on four shapes, because the length of the line depends on the
// language and the room for it on the shape.
TEST_F(BannerScreens, TheBannersLineIsAsTallAsTheHudsNumbersAndWholeInItsStripAndItsFrameUnbroken) {
    using L = game::Languages;
    const L langs[] = {L::English, L::German, L::Russian, L::Chinese, L::French,
                       L::Italian, L::Spanish, L::Portuguese, L::Czech, L::Ukrainian};
    const engine::Color32 gold{0xf7, 0xcb, 0x45, 255};
    engine::SoftwareRenderer sw;
    for (const Shape& s : kShapes)
        for (L lang : langs) {
            SCOPED_TRACE(std::string(s.name) + " " + std::string(game::languageName(lang)));
            open(s, true, lang);
            play(3);
            // The HUD's smallest text: the lives and the level.
            const auto* lives = findAny("PlayerLifes")->getComponent<engine::TextMesh>();
            ASSERT_NE(lives, nullptr);
            const auto* cam = findAny("Main Camera")->getComponent<engine::Camera>();
            engine::Vec2 a, b;
            auto& render = w->system<engine::RenderSystem>();
            // Projects the text's world height from the origin. Only the distance between the two
            // points is used, so where the label stands does not matter.
            ASSERT_TRUE(render.worldToScreen(*cam, {0, 0, 0}, a) && render.worldToScreen(*cam, {0, lives->height, 0}, b));
            const int hudPx = static_cast<int>(std::lround(std::abs(b.y - a.y)));
            // Rendered from the digits alone at the HUD's pixel size, so the comparison is with
            // the ink of the numbers and not with the taller line box around them.
            const int hudInk = inkHeight(engine::Fonts::textTexture(lives->font, hudPx, "0123456789"));
            ASSERT_GT(hudInk, 0);

            const auto* text = findAny("AdBannerText")->getComponent<engine::UIText>();
            engine::UiFrame f;
            ASSERT_TRUE(engine::RectTransform::frameOf(text->gameObject(), f));
            const int tex = text->renderedTexture(f);
            const int full = engine::Fonts::textTexture(text->fontPath(), text->pixelSize(f), text->text);
            // Compares texture ids, not pixels. This relies on Fonts giving the same id for the
            // same path, size and text, so a line drawn at a reduced size shows up as a different
            // id.
            EXPECT_EQ(tex, full) << "\"" << text->text << "\" is drawn at its own size, not shrunk to its strip";
            EXPECT_LE(engine::Textures::instance().width(tex), f.screenRect().w) << text->text;
            EXPECT_GE(inkHeight(tex), hudInk) << "\"" << text->text << "\" against the HUD's numbers";

            // The frame: every side of the strip has its gold line.
            engine::Image frame;
            // Draws the whole scene into an image in memory, so the frame is judged by the pixels
            // that result and not by the layout alone.
            sw.render(render.buildDrawList(*w), engine::Textures::instance(), frame);
            const Rect r = bannerRect();
            const auto goldAt = [&](int x, int y) {
                // The bounds are tested before the pixel is read, because a side of the strip may
                // lie at the edge of the image. A point outside counts as not gold.
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return false;
                const uint8_t* p = frame.texel(x, y);
                // Each channel may be off by up to 11, which leaves room for blending at the
                // edges: red 247 accepts 236 and above.
                return std::abs(p[0] - gold.r) < 12 && std::abs(p[1] - gold.g) < 12 && std::abs(p[2] - gold.b) < 12;
            };
            // The strip's edges can fall between pixels and are cut to whole ones here. The line
            // may then land on either of two neighbouring pixels, so each check below accepts
            // both.
            const int x0 = static_cast<int>(r.x), x1 = static_cast<int>(r.x + r.w), y0 = static_cast<int>(r.y),
                      y1 = static_cast<int>(r.y + r.h);
            int gaps = 0;
            // Two pixels are left out at each end to keep clear of the corners: a strip from 100
            // to 140 is tested on rows 102 to 137. A row can add two gaps, one for each side.
            for (int y = y0 + 2; y < y1 - 2; ++y) {
                gaps += !(goldAt(x0, y) || goldAt(x0 + 1, y));
                gaps += !(goldAt(x1 - 1, y) || goldAt(x1, y));
            }
            for (int x = x0 + 2; x < x1 - 2; ++x) {
                gaps += !(goldAt(x, y0) || goldAt(x, y0 + 1));
                gaps += !(goldAt(x, y1 - 1) || goldAt(x, y1));
            }
            EXPECT_EQ(gaps, 0) << "pixels of the frame missing round " << str(r);
        }
}

} // namespace
