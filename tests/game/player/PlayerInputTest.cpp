// The on-screen stick and the fire buttons under real pointer events routed by
// the UI: where a touch puts the deflection and the knob, the keyboard taking
// over an untouched axis, and two fingers steering and firing at once.
#include <cmath>

#include "PlayerFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/player/Joystick.h"

using namespace player_test;

namespace {

struct StickScene : PlayerScene {
    Joystick* stick() const { return w->findObjectOfType<Joystick>(); }
    Rect stickRect() const { return stick()->gameObject()->getComponent<RectTransform>()->screenRect(); }
    // A point of the stick's area by fractions of its width and height, from
    // its top-left corner (screen pixels, y down).
    Vec2 at(float fx, float fy) const {
        const Rect r = stickRect();
        return {r.x + fx * r.w, r.y + fy * r.h};
    }
    Vec2 centreOf(const std::string& name) const {
        const Rect r = named(name)->getComponent<RectTransform>()->screenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    static void pointer(PointerEvent::Phase phase, Vec2 p, int id = 0) {
        PointerEvent e;
        e.phase = phase;
        e.pointerId = id;
        e.screen = p;
        Input::pointerEvent(e);
    }
    Vec3 knob() const { return stick()->joystickIMg->gameObject()->localPosition(); }
};

struct TouchCase {
    const char* name;
    float fx, fy;   // where the finger ends, as fractions of the area (y down)
    float h, v;     // the deflection it gives
};

} // namespace

TEST_F(StickScene, TouchAndDragSetTheDeflectionAndTheKnob) {
    const float d = std::sqrt(0.5f);
    const TouchCase cases[] = {
        {"right edge, mid height", 1.0f, 0.5f, 1, 0},
        {"top edge", 0.5f, 0.0f, 0, 1},
        {"half way left", 0.25f, 0.5f, -0.5f, 0},
        {"inside, off the axes", 0.75f, 0.75f, 0.5f, -0.5f},
        {"far right, outside the area", 4.0f, 0.5f, 1, 0},
        {"far down-left, outside", -9.5f, 10.5f, -d, -d},
    };
    play(emptyRows());
    const float side = stickRect().w; // the area is square
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Down at the centre, then drag: the area keeps the finger wherever it goes.
        pointer(PointerEvent::Phase::Down, at(0.5f, 0.5f));
        frames(1);
        EXPECT_EQ(stick()->inputVector, Vec3{});
        pointer(PointerEvent::Phase::Drag, at(c.fx, c.fy));
        frames(1);
        const Vec3 v = stick()->inputVector;
        EXPECT_NEAR(v.x, c.h, 1e-4);
        EXPECT_EQ(v.y, 0);
        EXPECT_NEAR(v.z, c.v, 1e-4);
        EXPECT_LE(std::sqrt(v.sqrMagnitude()), 1 + 1e-5f);
        // The knob goes a third of the area out at full deflection.
        EXPECT_NEAR(knob().x, c.h * side / 3, 1e-2);
        EXPECT_NEAR(knob().y, c.v * side / 3, 1e-2);
        pointer(PointerEvent::Phase::Up, at(c.fx, c.fy));
        frames(1);
        EXPECT_EQ(stick()->inputVector, Vec3{});
        EXPECT_EQ(knob(), Vec3{});
    }
}

TEST_F(StickScene, AnUntouchedAxisFallsBackOnTheKeyboard) {
    play(emptyRows());
    steer(-1, 1); // keys held: left and up
    pointer(PointerEvent::Phase::Down, at(0.5f, 0.5f));
    frames(1);
    // The centre gives no deflection: both axes are the keys'.
    EXPECT_FLOAT_EQ(stick()->Horizontal(), -1);
    EXPECT_FLOAT_EQ(stick()->Vertical(), 1);
    pointer(PointerEvent::Phase::Drag, at(0.9f, 0.5f));
    frames(1);
    // Exactly horizontal: the stick has x, the keys keep the vertical.
    EXPECT_NEAR(stick()->Horizontal(), 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(stick()->Vertical(), 1);
    pointer(PointerEvent::Phase::Up, at(0.9f, 0.5f));
    frames(1);
    EXPECT_FLOAT_EQ(stick()->Horizontal(), -1);
    steer(0, 0);
}

TEST_F(StickScene, OneFingerSteersWhileAnotherFires) {
    play(emptyRows());
    place(2, 12);
    frames(1);
    const float y0 = tank()->position().y;
    // Finger 0 pushes the stick up; a second finger on the stick steals nothing.
    pointer(PointerEvent::Phase::Down, at(0.5f, 0.5f), 0);
    pointer(PointerEvent::Phase::Drag, at(0.5f, 0.1f), 0);
    frames(1);
    pointer(PointerEvent::Phase::Down, at(0.9f, 0.5f), 2);
    frames(5);
    EXPECT_NEAR(stick()->inputVector.z, 0.8f, 1e-4);
    EXPECT_EQ(stick()->inputVector.x, 0);
    EXPECT_TRUE(named("UpClickJoystick")->activeSelf());
    const float y1 = tank()->position().y;
    EXPECT_GT(y1, y0);
    EXPECT_TRUE(bullets().empty());

    // Finger 1 presses fire while finger 0 holds the stick.
    pointer(PointerEvent::Phase::Down, centreOf("Fire1"), 1);
    frames(1);
    EXPECT_EQ(bullets().size(), 1u);
    EXPECT_TRUE(named("Fire1Pressed")->activeSelf());
    frames(5);
    EXPECT_GT(tank()->position().y, y1) << "the tank keeps driving while the gun fires";
    pointer(PointerEvent::Phase::Up, centreOf("Fire1"), 1);
    frames(1);
    EXPECT_FALSE(named("Fire1Pressed")->activeSelf());
    EXPECT_NEAR(stick()->inputVector.z, 0.8f, 1e-4) << "lifting the fire finger leaves the stick held";

    // The stranger on the stick lifts: nothing changes; the steering finger lifts: it stops.
    pointer(PointerEvent::Phase::Up, at(0.9f, 0.5f), 2);
    frames(1);
    EXPECT_NEAR(stick()->inputVector.z, 0.8f, 1e-4);
    pointer(PointerEvent::Phase::Up, at(0.5f, 0.1f), 0);
    frames(1);
    EXPECT_EQ(stick()->inputVector, Vec3{});
    EXPECT_FALSE(named("UpClickJoystick")->activeSelf());
    EXPECT_FALSE(moving());
}

TEST_F(StickScene, TheBigSetTakesTheTouchesWhenChosen) {
    PrefStore::instance().setString("Buttons", "01");
    play(emptyRows());
    const float side = stickRect().w;
    EXPECT_GT(side, 224.f) << "the big stick is bigger";
    pointer(PointerEvent::Phase::Down, at(0.5f, 0.5f));
    pointer(PointerEvent::Phase::Drag, at(0.5f, 1.0f));
    frames(2);
    EXPECT_NEAR(stick()->inputVector.z, -1, 1e-4);
    EXPECT_NEAR(knob().y, -side / 3, 1e-2);
    EXPECT_TRUE(named("BigDownClickJoystick")->activeSelf());
    EXPECT_FALSE(named("DownClickJoystick")->activeSelf());
    pointer(PointerEvent::Phase::Up, at(0.5f, 1.0f));
    frames(1);
}
