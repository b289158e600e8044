// The UI toolkit driven through a real world, frame by frame: layout on the
// screen shapes we ship for, pointer routing as fingers produce it, the draw
// commands of a canvas, and text in the fonts we ship.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Fonts.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Each screen area below becomes a fresh world with one canvas, whose rectangles, hits or draw
// commands are then compared with numbers worked out by hand. A canvas unit is the smaller of
// width/1920 and height/1080 in pixels: 1 px here and on the 20:9 shape, 0.75 px on the 4:3 one.
// Layout can be read straight after it is set, but pointer events have an effect only once a frame
// has run. The text tests also need a font backend and an asset reader, which their fixture
// installs and removes.
constexpr Rect kWide{0, 0, 1920, 1080};          // 16:9, the reference itself
constexpr Rect kPhone{100, 0, 2400, 1080};       // 20:9, letterboxed 100 px from the left
constexpr Rect kTablet{0, 0, 1440, 1080};        // 4:3

// One world with one canvas at the default sort order. Members are built in order, so the world
// exists before the constructor body sets its screen area and hangs the canvas in it.
struct Ui {
    World world;
    GameObject* root;
    // Input is static and outlives a test, so events left from an earlier one are dropped first;
    // otherwise the first frame here could deliver them.
    explicit Ui(Rect area) {
        Input::clearAll();
        world.system<UiSystem>().setScreenArea(area);
        root = world.createObject("Canvas");
        root->addComponent<Canvas>();
    }
    // A null parent means directly under the canvas. Position and size are in canvas units with y
    // up, counted from the anchor point, so the same box lands on different pixels for each screen
    // area.
    GameObject* box(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject* o = createUiObject(world, name, parent ? parent : root);
        o->getComponent<RectTransform>()->place(anchor, pos, size);
        return o;
    }
    // Anchored to the lower-left corner of its parent. The image gives the button something to hit
    // and to tint. The handler keeps a copy of the name but a bare pointer to the string, so the
    // string must still exist when a click is fired.
    Button* button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, std::string* clicks) {
        GameObject* o = box(name, parent, {0, 0}, pos, size);
        o->addComponent<UIImage>();
        auto* b = o->addComponent<Button>();
        b->onClick([clicks, name] { *clicks += name; });
        return b;
    }
    // Hands the event to Input and returns; controls react during the next frame(). Several calls
    // before one frame therefore arrive together, which the tests use for two fingers, or for a
    // press and release in one frame. The id tells fingers apart.
    void pointer(PointerEvent::Phase phase, Vec2 at, int id = 0) {
        PointerEvent e;
        e.phase = phase;
        e.pointerId = id;
        e.screen = at;
        Input::pointerEvent(e);
    }
    void frame() { world.runFrame(1.0 / 60); }
    // Collects the commands of the whole screen area without running a frame, so a test can change
    // a component and draw at once.
    DrawList draw() {
        DrawList l;
        world.system<UiSystem>().appendDraw(l, world.system<UiSystem>().screenArea());
        return l;
    }
};

// The tolerance absorbs float error from scales such as 0.75. The label is printed on failure,
// because many cases pass through these same four lines.
void expectRect(const Rect& got, const Rect& want, const std::string& label) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << label;
    EXPECT_NEAR(got.y, want.y, 1e-3) << label;
    EXPECT_NEAR(got.w, want.w, 1e-3) << label;
    EXPECT_NEAR(got.h, want.h, 1e-3) << label;
}

// --- layout ---------------------------------------------------------------

TEST(UiLayout, AnchorsAndPivotsReachTheEdgesOfEveryScreenShape) {
    // Given straight to the rectangle's fields rather than through place(), so that anchors which
    // span the parent can be tested as well as single points.
    struct Shape {
        Vec2 anchorMin, anchorMax, pivot, pos, size;
    };
    // With spread anchors the size is added to the span between them: 1920 - 40 = 1880 wide and
    // 1080 - 40 = 1040 high, which leaves 20 units on each side.
    const Shape stretchInset20{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}};
    const Shape lowerLeft{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}};
    // The pivot is the box's own upper-right corner, 10 units left of and 20 below the screen's.
    // On 16:9 the right edge is 1910, so the left edge is 1810.
    const Shape upperRight{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}};
    const Shape centre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
    // Width 0 here means exactly as wide as the parent, since the anchors span it; height 120 is
    // absolute because both anchors have y = 1.
    const Shape topBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}};
    struct Case {
        const char* label;
        Shape shape;
        Rect area;
        Rect screen; // expected, pixels, top-left origin
    };
    // Anchored positions are y-up while expected pixels are y-down. Lower-left on 16:9: the top
    // edge is 20 + 50 = 70 units above the bottom, so y = 1080 - 70 = 1010. On 4:3 those 70 units
    // are 52.5 px, giving 1027.5. The 20:9 rows add the 100 px offset of the area to x.
    const Case cases[] = {
        {"stretch 16:9", stretchInset20, kWide, {20, 20, 1880, 1040}},
        {"stretch 20:9", stretchInset20, kPhone, {120, 20, 2360, 1040}},
        {"stretch 4:3", stretchInset20, kTablet, {15, 15, 1410, 1050}},
        {"lower-left 16:9", lowerLeft, kWide, {10, 1010, 100, 50}},
        {"lower-left 20:9", lowerLeft, kPhone, {110, 1010, 100, 50}},
        {"lower-left 4:3", lowerLeft, kTablet, {7.5f, 1027.5f, 75, 37.5f}},
        {"upper-right 16:9", upperRight, kWide, {1810, 20, 100, 50}},
        {"upper-right 20:9", upperRight, kPhone, {2390, 20, 100, 50}},
        {"upper-right 4:3", upperRight, kTablet, {1357.5f, 15, 75, 37.5f}},
        {"centre 16:9", centre, kWide, {860, 490, 200, 100}},
        {"centre 20:9", centre, kPhone, {1200, 490, 200, 100}},
        {"centre 4:3", centre, kTablet, {645, 502.5f, 150, 75}},
        {"top bar 16:9", topBar, kWide, {0, 0, 1920, 120}},
        {"top bar 20:9", topBar, kPhone, {100, 0, 2400, 120}},
        {"top bar 4:3", topBar, kTablet, {0, 0, 1440, 90}},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no canvas or screen area carries over from the one before.
        Ui ui(c.area);
        GameObject* o = createUiObject(ui.world, "o", ui.root);
        auto* rt = o->getComponent<RectTransform>();
        rt->setAnchors(c.shape.anchorMin, c.shape.anchorMax);
        rt->pivot = c.shape.pivot;
        rt->setAnchoredPosition(c.shape.pos);
        rt->sizeDelta = c.shape.size;
        expectRect(rt->screenRect(), c.screen, c.label);
    }
}

// The parent is centred at pixel (960, 540). Doubling 200 x 100 about that point gives 400 x 200
// starting at (760, 440).
TEST(UiLayout, ScaleActsAboutThePivotAndCarriesToChildren) {
    Ui ui(kWide);
    GameObject* parent = ui.box("parent", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    parent->setLocalScale({2, 2, 1});
    GameObject* child = createUiObject(ui.world, "child", parent);
    // The inset is in the parent's unscaled units, so the 10 shows up as 20 px on each side: 760 +
    // 20 = 780, and 400 - 40 = 360 wide.
    child->getComponent<RectTransform>()->stretch(10);
    expectRect(parent->getComponent<RectTransform>()->screenRect(), {760, 440, 400, 200}, "parent");
    expectRect(child->getComponent<RectTransform>()->screenRect(), {780, 460, 360, 160}, "child");
    // Own space stays unscaled: the right edge of the parent is x = 100.
    Vec2 local;
    // The pixel is 200 to the right of the centre; divided by the scale of 2 that is 100 local
    // units, half of the unscaled width.
    ASSERT_TRUE(parent->getComponent<RectTransform>()->screenPointToLocal({1160, 540}, local));
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // Moving the object moves its rectangle (the game moves controls that way).
    parent->translate({-80, 180, 0});
    // The move is in canvas units with y up: the centre goes from (960, 540) to (880, 360), and
    // half of 400 x 200 is taken off to reach the corner.
    expectRect(parent->getComponent<RectTransform>()->screenRect(), {680, 260, 400, 200}, "moved");
}

// Conversion and hit testing are checked apart: a point outside the rectangle still converts, so a
// finger that has slid off a control keeps giving it usable coordinates.
TEST(UiLayout, ScreenPointToLocalIsRelativeToThePivotWithYUp) {
    struct Case {
        Rect area;
        Vec2 screen;
        Vec2 local;
        bool inside;
    };
    // A joystick pad 300 x 300 centred 200 units from the lower-left corner.
    const Case cases[] = {
        {kPhone, {300, 880}, {0, 0}, true},
        {kPhone, {450, 880}, {150, 0}, false},   // right edge: outside (half-open)
        {kPhone, {449, 880}, {149, 0}, true},
        {kPhone, {300, 805}, {0, 75}, true},     // up on screen is +y
        {kPhone, {900, 100}, {600, 780}, false}, // far away still converts
        {kTablet, {150, 930}, {0, 0}, true},     // 4:3: 0.75 px per unit
        {kTablet, {150 + 75, 930 + 75}, {100, -100}, true},
    };
    for (const Case& c : cases) {
        Ui ui(c.area);
        GameObject* pad = ui.box("pad", nullptr, {0, 0}, {200, 200}, {300, 300});
        // Centres the pad on its anchored position, so local (0, 0) is the middle. On 20:9 that is
        // pixel (100 + 200, 1080 - 200) = (300, 880); on 4:3 it is (150, 930).
        pad->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        auto* rt = pad->getComponent<RectTransform>();
        Vec2 local;
        ASSERT_TRUE(rt->screenPointToLocal(c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(rt->contains(c.screen), c.inside) << c.screen.x << "," << c.screen.y;
    }
    // Under no live canvas there is nothing to convert against.
    Ui ui(kWide);
    GameObject* pad = ui.box("pad", nullptr, {0, 0}, {200, 200}, {300, 300});
    // Deactivating the canvas object is enough; the pad itself stays active. Conversion then
    // reports failure through its return value, and the hit test says no.
    ui.root->setActive(false);
    Vec2 local;
    EXPECT_FALSE(pad->getComponent<RectTransform>()->screenPointToLocal({300, 880}, local));
    EXPECT_FALSE(pad->getComponent<RectTransform>()->contains({200, 880}));
}

// --- pointer routing -------------------------------------------------------

TEST(UiRouting, TopmostHitTakesThePressAndOnlyAReleaseOverItClicks) {
    using P = PointerEvent::Phase;
    // A at x 0..200, B over it at x 100..300 (later sibling: on top); a bare
    // image at x 400..500 with no handler; a canvas of higher sort order made
    // first holds C at x 600..700, over D of the lower canvas.
    struct Case {
        Vec2 down, up;
        std::string clicks;
    };
    // The presses are at y = 1030, 50 px above the bottom edge and so halfway up the 100-high
    // boxes. What varies is x, and whether the release is over the object that took the press.
    const Case cases[] = {
        {{50, 1030}, {50, 1030}, "A"},
        {{150, 1030}, {150, 1030}, "B"},   // overlap: B is on top
        {{250, 1030}, {50, 1030}, ""},     // released over A: B does not click, nor A
        {{50, 1030}, {60, 1030}, "A"},     // moved a little, still on A
        {{450, 1030}, {450, 1030}, ""},    // the bare image swallows it
        {{650, 1030}, {650, 1030}, "C"},   // higher canvas wins though made earlier
        {{575, 1030}, {575, 1030}, "D"},   // D where C does not cover it
        {{900, 1030}, {900, 1030}, ""},    // nothing there
    };
    for (const Case& c : cases) {
        Input::clearAll();
        World world;
        world.system<UiSystem>().setScreenArea(kWide);
        std::string clicks;
        GameObject* top = world.createObject("Top");
        // Top is created before Low, so creation order alone would not put it in front; the sort
        // order of 5 against the default has to do it.
        top->addComponent<Canvas>()->sortOrder = 5;
        GameObject* low = world.createObject("Low");
        low->addComponent<Canvas>();
        auto make = [&](const char* name, GameObject* parent, float x) {
            GameObject* o = createUiObject(world, name, parent);
            o->getComponent<RectTransform>()->place({0, 0}, {x, 0}, {200, 100});
            o->getComponent<RectTransform>()->pivot = {0, 0};
            o->addComponent<UIImage>();
            o->addComponent<Button>()->onClick([&clicks, name] { clicks += name; });
        };
        // The order of these calls matters within a canvas: later siblings lie on top, so B must
        // be made after A to win their overlap.
        make("D", low, 550);
        make("A", low, 0);
        make("B", low, 100);
        make("C", top, 600);
        GameObject* bare = createUiObject(world, "Bare", low);
        bare->getComponent<RectTransform>()->place({0, 0}, {400, 0}, {100, 100});
        bare->getComponent<RectTransform>()->pivot = {0, 0};
        bare->addComponent<UIImage>();

        // One frame per event, so the press, the drag and the release are routed in separate
        // frames and the press has to be remembered in between.
        auto send = [&](P phase, Vec2 at) {
            PointerEvent e;
            e.phase = phase;
            e.screen = at;
            Input::pointerEvent(e);
            world.runFrame(1.0 / 60);
        };
        send(P::Down, c.down);
        // Checked before the release is sent, since the final comparison could not tell a click on
        // the press from one on the release.
        EXPECT_EQ(clicks, "") << "a click never fires on the press";
        // The pointer travels to the release point first, as a finger would, so the drag must not
        // hand the press to another object on the way.
        send(P::Drag, c.up);
        send(P::Up, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.down.x << " -> " << c.up.x;
    }
}

// Two buttons share the same 200 x 200 area, the later one on top and unusable. The press must
// stop there instead of falling through to the usable one beneath.
TEST(UiRouting, UnusableButtonSwallowsPressesButCodeCanStillClickIt) {
    Ui ui(kWide);
    std::string clicks;
    Button* under = ui.button("Under", nullptr, {0, 0}, {200, 200}, &clicks);
    Button* over = ui.button("Over", nullptr, {0, 0}, {200, 200}, &clicks);
    for (auto* b : {under, over}) b->gameObject()->getComponent<RectTransform>()->pivot = {0, 0};
    over->interactable = false;

    ui.pointer(PointerEvent::Phase::Down, {100, 980});
    ui.frame();
    // The unusable button still holds the pointer, which is what keeps Under from getting it, yet
    // it does not count as pressed.
    EXPECT_EQ(ui.world.system<UiSystem>().captor(0), over->gameObject());
    EXPECT_FALSE(over->pressed());
    ui.pointer(PointerEvent::Phase::Up, {100, 980});
    ui.frame();
    EXPECT_EQ(clicks, "");
    // The unusable look is on its image.
    EXPECT_EQ(over->gameObject()->getComponent<UIImage>()->transitionTint, over->disabledColor);

    // invokeClick does not look at interactable; only the pointer route does. Code that must
    // respect the flag has to test it itself.
    over->invokeClick();
    EXPECT_EQ(clicks, "Over");
    // Usable again: a press and a release within one frame (a scripted press) clicks.
    over->interactable = true;
    // Both events wait for the same frame, so routing has to handle them in order rather than look
    // at the pointer's last state. Clicks still holds the earlier "Over", hence "OverOver" below.
    ui.pointer(PointerEvent::Phase::Down, {100, 980}, 99);
    ui.pointer(PointerEvent::Phase::Up, {100, 980}, 99);
    ui.frame();
    EXPECT_EQ(clicks, "OverOver");
    EXPECT_EQ(over->gameObject()->getComponent<UIImage>()->transitionTint, over->normalColor);
}

// Records what reaches it as "phase id x", with x in its own local units cut to a whole number.
// The log pointer starts null and is used unchecked, so it must be set before the first event.
struct Stick : Behaviour {
    std::vector<std::string>* log = nullptr;
    // Marks this behaviour as one that can hold a pointer. The bare image in the test above has no
    // such handler and merely swallows the press.
    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void note(const char* what, const PointerEvent& e) {
        Vec2 local;
        gameObject()->getComponent<RectTransform>()->screenPointToLocal(e.screen, local);
        log->push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " +
                       std::to_string(static_cast<int>(local.x)));
    }
};

// Each pointer id has its own captor, chosen on the press and kept until that id is released,
// wherever the finger goes meanwhile.
TEST(UiRouting, TwoFingersAreHeldByTwoControlsAtOnce) {
    using P = PointerEvent::Phase;
    Ui ui(kPhone);
    std::vector<std::string> log;
    // The pad's graphic is a child: the press reaches the handler above it.
    GameObject* pad = ui.box("Pad", nullptr, {0, 0}, {200, 200}, {300, 300});
    pad->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* stick = pad->addComponent<Stick>();
    stick->log = &log;
    // The pad has no image of its own, so the hit lands on this child, and routing climbs from it
    // to the nearest handler.
    GameObject* knob = createUiObject(ui.world, "Knob", pad);
    knob->getComponent<RectTransform>()->stretch();
    knob->addComponent<UIImage>();
    std::string clicks;
    GameObject* fireObj = ui.box("Fire", nullptr, {1, 0}, {-200, 200}, {200, 200});
    fireObj->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    fireObj->addComponent<UIImage>();
    auto* fire = fireObj->addComponent<Button>();
    fire->onClick([&] { clicks += "Fire"; });
    // Taken from the layout rather than typed in. The button is 200 units in from the right edge:
    // 100 + 2400 - 200 = 2300.
    const Vec2 padAt = screenCentre(pad), fireAt = screenCentre(fireObj);
    EXPECT_NEAR(padAt.x, 300, 1e-3);
    EXPECT_NEAR(fireAt.x, 100 + 2400 - 200, 1e-3);

    ui.pointer(P::Down, padAt, 0);
    ui.pointer(P::Down, fireAt, 1);
    ui.frame();
    EXPECT_TRUE(fire->pressed());
    EXPECT_EQ(fire->gameObject()->getComponent<UIImage>()->transitionTint, fire->pressedColor);
    // The steering finger slides right over the fire button: still the stick's.
    ui.pointer(P::Drag, {padAt.x + 90, padAt.y}, 0);
    // Finger 0 moves onto the button in the same frame in which finger 1 lets go of it. Mixing up
    // the ids would lose the click or change the pad's captor.
    ui.pointer(P::Drag, fireAt, 0);
    ui.pointer(P::Up, fireAt, 1);
    ui.frame();
    EXPECT_EQ(clicks, "Fire");
    EXPECT_EQ(ui.world.system<UiSystem>().captor(0), pad);
    EXPECT_EQ(ui.world.system<UiSystem>().captor(1), nullptr);
    ui.pointer(P::Up, fireAt, 0);
    ui.frame();
    // From 300 to 2300 is 2000 units at 1 px a unit. The stick must report the full distance, not
    // stop at its own edge 150 units out.
    const int far = static_cast<int>(fireAt.x - padAt.x);
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 0", "drag 0 90", "drag 0 " + std::to_string(far),
                                             "up 0 " + std::to_string(far)}));
    EXPECT_EQ(clicks, "Fire") << "the stick's release over the button is not a click";
}

// --- drawing -----------------------------------------------------------------

TEST(UiDraw, CanvasesBySortOrderTreesDepthFirstHiddenPartsSkipped) {
    Ui ui(kWide);
    // The red channel serves as a name tag, so the order of shades in the command list shows the
    // order of drawing. With no texture set, an image comes out as a Fill command.
    auto tinted = [&](const char* name, GameObject* parent, float shade) {
        GameObject* o = ui.box(name, parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
        o->addComponent<UIImage>()->color = {shade, 0, 0, 1};
        return o;
    };
    // Made after the root canvas and given the higher sort order, so its one box must come last.
    GameObject* over = ui.world.createObject("Over");
    over->addComponent<Canvas>()->sortOrder = 1;
    tinted("x", over, 0.9f);
    ui.root->getComponent<Canvas>()->sortOrder = 0;
    GameObject* p = tinted("p", nullptr, 0.1f);
    tinted("c1", p, 0.2f);
    // child(0) is c1, the first child added to p. Its own child must be drawn before the sibling
    // c2, which tells depth-first order from level by level.
    tinted("c1a", p->child(0), 0.3f);
    tinted("c2", p, 0.4f);
    // Three separate ways to be invisible: an inactive object, a disabled image on an active
    // object, and an enabled image with zero alpha. None may leave a command.
    tinted("hidden", p, 0.5f)->setActive(false);
    tinted("off", p, 0.6f)->getComponent<UIImage>()->setEnabled(false);
    tinted("clear", p, 0.7f)->getComponent<UIImage>()->color.a = 0;

    const DrawList l = ui.draw();
    std::vector<float> shades;
    for (const DrawCmd& c : l.cmds)
        if (c.kind == DrawCmd::Kind::Fill) shades.push_back(c.color.r);
    EXPECT_EQ(shades, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));
    ASSERT_FALSE(l.cmds.empty());
    // The clip opened before the first drawing must be undone by the last command, or it would
    // stay in force for whatever is drawn next.
    EXPECT_EQ(l.cmds.front().kind, DrawCmd::Kind::Clip);
    EXPECT_EQ(l.cmds.back().kind, DrawCmd::Kind::ClipReset);
}

// Neighbouring slices share an edge value, so rounding the edges rather than each slice's width
// leaves no gap or overlap between them.
TEST(UiDraw, NineSliceKeepsCornersAndMeetsOnWholePixels) {
    const int tex = Textures::instance().add(Image::filled(12, 12, {255, 255, 255, 255}));
    struct Case {
        Rect area;
        Vec2 size;            // canvas units
        float xs[4], ys[4];   // expected slice edges on screen
    };
    // Second case: at half a pixel per unit the box spans x 5 to 55.5, and the right edge rounds
    // to 56; the 6 px corner then starts at 50. Third case: two 12 px corners do not fit in 12 px,
    // so each gets 6, and in the height of 8 each gets 4.
    const Case cases[] = {
        // 3-texel borders at 4 units a texel: 12 px corners at 1 px a unit.
        {kWide, {100, 60}, {10, 22, 98, 110}, {1000, 1012, 1048, 1060}},
        // Half the pixels: 6 px corners, edges rounded to whole pixels.
        {{0, 0, 960, 540}, {101, 61}, {5, 11, 50, 56}, {500, 506, 524, 530}},
        // Smaller than both borders: the corners shrink to share the box.
        {kWide, {12, 8}, {10, 16, 16, 22}, {1052, 1056, 1056, 1060}},
    };
    for (const Case& c : cases) {
        Ui ui(c.area);
        GameObject* panel = ui.box("panel", nullptr, {0, 0}, {10, 20}, c.size);
        panel->getComponent<RectTransform>()->pivot = {0, 0};
        auto* img = panel->addComponent<UIImage>();
        img->setTexture(tex);
        img->border = {3, 3, 3, 3};
        std::vector<DrawCmd> quads;
        for (const DrawCmd& d : ui.draw().cmds)
            if (d.kind == DrawCmd::Kind::Quad) quads.push_back(d);
        // Texel edges of the 12-wide picture with borders of 3. The source stays the same even
        // where the corners shrink on screen.
        const float us[4] = {0, 3, 9, 12};
        std::vector<DrawCmd> want;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                DrawCmd d;
                d.src = {us[i], us[j], us[i + 1] - us[i], us[j + 1] - us[j]};
                d.dst = {c.xs[i], c.ys[j], c.xs[i + 1] - c.xs[i], c.ys[j + 1] - c.ys[j]};
                // Slices without area are not expected. In the smallest case the middle column and
                // row are empty, so four corners remain out of nine.
                if (d.dst.w > 0 && d.dst.h > 0) want.push_back(d);
            }
        // Stops here on a mismatch, because the loop below indexes quads by the length of want.
        ASSERT_EQ(quads.size(), want.size()) << c.size.x;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(quads[k].texture, tex);
            EXPECT_EQ(quads[k].src, want[k].src) << "slice " << k;
            EXPECT_EQ(quads[k].dst, want[k].dst) << "slice " << k << " of " << c.size.x;
        }
    }
}

// --- text ------------------------------------------------------------------

class UiText : public ::testing::Test {
protected:
    // The backend is installed for the labels on a canvas, which go through Fonts, and also kept
    // in a member so that tests can render into an image directly.
    void SetUp() override {
        Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
        backend_ = std::make_shared<SdlFontBackend>();
        Fonts::setBackend(backend_);
    }
    // Reader, backend and log setting are shared by the whole process. Undoing them here rather
    // than in the tests covers those that stop at a failed ASSERT, such as the one that silences
    // the log.
    void TearDown() override {
        Fonts::setBackend(nullptr);
        Assets::setReader(nullptr);
        Log::setQuiet(false);
    }
    static int inkedPixels(const Image& img) {
        int n = 0;
        // Starts at index 3 and steps by 4 to read the alpha byte of each pixel. Faint edge
        // pixels, at half alpha or below, are not counted.
        for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
        return n;
    }
    std::shared_ptr<SdlFontBackend> backend_;
};

TEST_F(UiText, LatinCyrillicAndChineseRenderInTheShippedFonts) {
    struct Case {
        const char* font;
        const char* text;
        const char* sameAs; // font the text must come out in (a fallback), or null
    };
    const Case cases[] = {
        {"fonts/DejaVuSans.ttf", "Level 12", nullptr},
        {"fonts/DejaVuSans.ttf", "Уровень", nullptr},
        {"fonts/BastionPixel.ttf", "Уровень 7", nullptr},
        {"fonts/NotoSansSC-Subset.otf", "关卡", nullptr},
        // A Chinese label in a Latin font is drawn by the Chinese font.
        {"fonts/DejaVuSans.ttf", "关卡", "fonts/NotoSansSC-Subset.otf"},
        {"fonts/BastionPixel.ttf", "关卡 12", "fonts/NotoSansSC-Subset.otf"},
    };
    for (const Case& c : cases) {
        Image img;
        ASSERT_TRUE(backend_->render(c.font, 48, c.text, 0, TextAlign::Left, img)) << c.font << " " << c.text;
        EXPECT_GT(img.width, 48) << c.text;
        EXPECT_GE(img.height, 40) << c.text;
        // A picture of the right size could still be blank; the ink count rules that out.
        EXPECT_GT(inkedPixels(img), 100) << c.font << " " << c.text;
        if (c.sameAs) {
            Image direct;
            // Ink alone would not show which font drew it, so the fallback is compared byte for
            // byte with the named font. For the label that ends in 12, this means the digits come
            // from the Chinese font too, not just the characters the first font lacks.
            ASSERT_TRUE(backend_->render(c.sameAs, 48, c.text, 0, TextAlign::Left, direct));
            EXPECT_EQ(img.width, direct.width);
            EXPECT_EQ(img.rgba, direct.rgba) << c.text << " in " << c.font;
        }
    }
}

TEST_F(UiText, WrappingKeepsLinesInsideTheWidthInEveryScript) {
    struct Case {
        const char* text;
        int wrap;
    };
    const Case cases[] = {
        {"Destroy all enemy tanks to win the level", 300},
        {"Уничтожьте все танки противника", 260},
        {"消灭所有敌方坦克即可过关", 200}, // no spaces: breaks between characters
        {"Supercalifragilistic", 120},       // one long word is cut, not left sticking out
    };
    for (const Case& c : cases) {
        Image one, wrapped;
        ASSERT_TRUE(backend_->render(Fonts::defaultFont, 40, c.text, 0, TextAlign::Left, one));
        ASSERT_TRUE(backend_->render(Fonts::defaultFont, 40, c.text, c.wrap, TextAlign::Center, wrapped));
        // Guards the case itself: if the text fitted unwrapped, the wrapping checks after it would
        // prove nothing.
        EXPECT_GT(one.width, c.wrap) << c.text;
        EXPECT_LE(wrapped.width, c.wrap) << c.text;
        // At least two lines, with 10 px of slack because the height of two lines need not be
        // exactly twice that of one.
        EXPECT_GE(wrapped.height, 2 * one.height - 10) << c.text;
        // Wrapping moves letters but should not lose them. A fifth of the ink is allowed to
        // differ, as glyphs fall on other pixels; the multiplication comes first so that integer
        // division costs little.
        EXPECT_GT(inkedPixels(wrapped), inkedPixels(one) * 8 / 10) << c.text << ": letters lost";
    }
}

TEST_F(UiText, BadFontsAndBadTextNeverCrash) {
    Log::setQuiet(true);
    // The ring may hold lines from earlier tests, which would upset the count of reports below.
    Log::clearRing();
    Image img;
    EXPECT_FALSE(backend_->render("fonts/Missing.ttf", 32, "Hello", 0, TextAlign::Left, img));
    EXPECT_FALSE(backend_->render("fonts/Missing.ttf", 32, "Hello", 0, TextAlign::Left, img));
    // This file exists but is no font, so it fails on a different path from the missing one and
    // needs its own report.
    EXPECT_FALSE(backend_->render("fonts/DejaVuSans.LICENSE.txt", 32, "Hello", 0, TextAlign::Left, img));
    int reports = 0;
    for (const auto& line : Log::ring()) reports += line.text.find("fonts/Missing.ttf") != std::string::npos;
    EXPECT_EQ(reports, 1) << "a missing font is reported once";
    EXPECT_TRUE(Log::contains("fonts/DejaVuSans.LICENSE.txt"));
    // Broken UTF-8, control characters and a NUL still give a picture.
    EXPECT_TRUE(backend_->render(Fonts::defaultFont, 32, std::string("ab\xff\xfe\x01\0cd", 8), 0, TextAlign::Left, img));
    // The explicit length of 8 carries the text past its NUL; without it the string would end
    // before "cd". The bad bytes may be dropped or replaced, but the letters must still leave ink.
    EXPECT_GT(inkedPixels(img), 20);

    // On a canvas: the missing font draws nothing, the good one is drawn.
    Ui ui(kWide);
    GameObject* a = ui.box("a", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    a->addComponent<UIText>("Hello")->font = "fonts/Missing.ttf";
    GameObject* b = ui.box("b", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    b->addComponent<UIText>("Hello");
    int quads = 0;
    for (const DrawCmd& d : ui.draw().cmds) quads += d.kind == DrawCmd::Kind::Quad;
    // Without an outline a drawn label is a single quad, so one quad means that one of the two
    // labels was drawn and the other skipped.
    EXPECT_EQ(quads, 1);
}

TEST_F(UiText, AOneLineLabelThatShrinksToFitKeepsToItsBoxDownToHalfItsSize) {
    struct Case {
        const char* what;
        float boxWidth;
        bool shrink;
        bool fits;      // drawn no wider than its box
        bool fullSize;  // at the size it asks for
    };
    // At 1280 x 720 a unit is 2/3 px, so the box widths 900, 500 and 60 become about 600, 333 and
    // 40 px.
    const Case cases[] = {
        {"room enough: its own size", 900, true, true, true},
        {"too long: smaller until it fits", 500, true, true, false},
        {"far too long: half its size, and no smaller", 60, true, false, false},
        {"without the flag it runs over", 500, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui ui({0, 0, 1280, 720});
        GameObject* o = ui.box("label", nullptr, {0.5f, 0.5f}, {0, 0}, {c.boxWidth, 60});
        auto* t = o->addComponent<UIText>("Steel Bastion: 175 Level in fünf Welten");
        t->fontSize = 32;
        t->wrap = false;
        t->shrinkToFit = c.shrink;
        UiFrame f;
        ASSERT_TRUE(RectTransform::frameOf(o, f));
        // Chooses the size and returns the texture that would be drawn. A negative id means no
        // text could be made, hence the check before the id is used.
        const int tex = t->renderedTexture(f);
        ASSERT_GE(tex, 0);
        // The same font, size, text, wrap and alignment give the same cached id, so comparing ids
        // below is enough to tell whether the label kept its full size.
        const int full = Fonts::textTexture(Fonts::defaultFont, t->pixelSize(f), t->text, 0, TextAlign::Center);
        // Half the size is rounded up, so 21 px would give 11, not 10. The height of this texture
        // is the floor for the shrunken one.
        const int half = Fonts::textTexture(Fonts::defaultFont, (t->pixelSize(f) + 1) / 2, t->text, 0, TextAlign::Center);
        EXPECT_EQ(static_cast<float>(Textures::instance().width(tex)) <= f.screenRect().w, c.fits);
        EXPECT_EQ(tex == full, c.fullSize);
        EXPECT_GE(Textures::instance().height(tex), Textures::instance().height(half)) << "never below half";
    }
}

TEST_F(UiText, TextIsRasterisedAtItsScreenSizeAndPlacedByAlignment) {
    struct Case {
        Rect area;
        TextAnchor align;
        int sizeStep;
        int pixelSize;
        int column, row; // expected placement in the 600 x 200 box: 0 start, 1 middle, 2 end
    };
    // Pixel size is 48 times the canvas scale: 36 at 0.75 and 32 at 2/3. A step of 12 then rounds
    // to the nearest multiple: 32 / 12 is about 2.7, so 3 steps, or 36. A step of 0 leaves the
    // size alone.
    const Case cases[] = {
        {kWide, TextAnchor::MiddleCenter, 0, 48, 1, 1},
        {kTablet, TextAnchor::UpperLeft, 0, 36, 0, 0},
        {kPhone, TextAnchor::LowerRight, 0, 48, 2, 2},
        {{0, 0, 1280, 720}, TextAnchor::MiddleLeft, 0, 32, 0, 1},
        {{0, 0, 1280, 720}, TextAnchor::MiddleLeft, 12, 36, 0, 1}, // 32 px to the pixel font's grid
        {{0, 0, 480, 270}, TextAnchor::MiddleLeft, 12, 12, 0, 1},  // never below one step
    };
    for (const Case& c : cases) {
        Ui ui(c.area);
        GameObject* o = ui.box("label", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 200});
        auto* t = o->addComponent<UIText>("Уровень 12");
        t->fontSize = 48;
        t->alignment = c.align;
        t->sizeStep = c.sizeStep;
        t->outlineColor = Color::black();
        std::vector<DrawCmd> quads;
        for (const DrawCmd& d : ui.draw().cmds)
            if (d.kind == DrawCmd::Kind::Quad) quads.push_back(d);
        // The outline copies come first so that the text covers them; back() is therefore the text
        // itself and front() an outline copy.
        ASSERT_EQ(quads.size(), 9u) << "eight outline copies, then the text";
        const DrawCmd& q = quads.back();
        UiFrame f;
        ASSERT_TRUE(RectTransform::frameOf(o, f));
        EXPECT_EQ(t->pixelSize(f), c.pixelSize);
        const Rect box = f.screenRect();
        const TextAlign lines[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
        // The box width in pixels is the wrap width, and the column also sets how lines align
        // inside the picture, so both are part of what the cache looks up.
        EXPECT_EQ(q.texture, Fonts::textTexture(Fonts::defaultFont, c.pixelSize, t->text, static_cast<int>(box.w),
                                                lines[c.column]));
        // Drawn one texel to one pixel; a stretched quad would blur text that was rasterised for
        // exactly this size.
        EXPECT_EQ(q.dst.w, static_cast<float>(Textures::instance().width(q.texture)));
        const float slackX = box.w - q.dst.w, slackY = box.h - q.dst.h;
        // The free space is split by column: none of it before the text at the start, half in the
        // middle, the whole at the end. One pixel is allowed for rounding to whole pixels.
        EXPECT_NEAR(q.dst.x - box.x, slackX * static_cast<float>(c.column) / 2, 1.0f);
        EXPECT_NEAR(q.dst.y - box.y, slackY * static_cast<float>(c.row) / 2, 1.0f);
        EXPECT_EQ(q.color, Color::white());
        EXPECT_EQ(quads.front().color, Color::black());
    }
}

TEST_F(UiText, CachedTextSurvivesTheTextureTableBeingCleared) {
    const int a = Fonts::textTexture(Fonts::defaultFont, 30, "Score");
    ASSERT_GE(a, 0);
    EXPECT_EQ(Fonts::textTexture(Fonts::defaultFont, 30, "Score"), a);
    // The text cache is not told about this, so it still remembers an id that no longer belongs to
    // its picture.
    Textures::instance().clear();
    Textures::instance().add(Image::filled(3, 3, {1, 2, 3, 255})); // someone else's picture takes id 0
    const int b = Fonts::textTexture(Fonts::defaultFont, 30, "Score");
    ASSERT_GE(b, 0);
    // The intruding picture is 3 px wide, so a width above 30 shows that the text was rendered
    // again instead of the old id being trusted.
    EXPECT_GT(Textures::instance().width(b), 30) << "the cache must not hand out a stale id";
}

// --- dump ------------------------------------------------------------------

TEST(UiDumpTest, ListsLiveButtonsAndTextsAndFindsWhatAPressWouldHit) {
    Ui ui(kPhone);
    std::string clicks;
    Button* play = ui.button("Play", nullptr, {100, 100}, {200, 100}, &clicks);
    play->interactable = false;
    GameObject* label = createUiObject(ui.world, "PlayLabel", play->gameObject());
    label->addComponent<UIText>("Play");
    ui.button("Hidden", nullptr, {500, 100}, {200, 100}, &clicks)->gameObject()->setActive(false);
    const auto j = uiDumpJson(ui.world);
    // The point given is the button's centre in screen pixels: x = 100 + 100 + 200 / 2 = 300 and y
    // = 1080 - 100 - 100 / 2 = 930. The text is compared whole, so field order and number format
    // count too.
    EXPECT_EQ(j.dump(), R"({"buttons":[{"name":"Play","interactable":false,"x":300.0,"y":930.0}],)"
                        R"("texts":[{"name":"PlayLabel","text":"Play"}]})");
    EXPECT_EQ(findUiObject(ui.world, "Play"), play->gameObject());
    // A hidden button can still be clicked by name, as code can.
    GameObject* hidden = findUiObject(ui.world, "Hidden");
    // Stops the test before the pointer is used, since an unknown name gives null, as the last
    // line checks.
    ASSERT_NE(hidden, nullptr);
    hidden->getComponent<Button>()->invokeClick();
    EXPECT_EQ(clicks, "Hidden");
    EXPECT_EQ(findUiObject(ui.world, "Nobody"), nullptr);
}

} // namespace
} // namespace engine
