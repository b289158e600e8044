// The desktop platform through real SDL (dummy video and audio drivers):
// events pushed into SDL's own queue and gamepads attached through SDL's
// virtual joysticks, checked by what the game sees afterwards.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/World.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Textures.h"

#if !SDL_VERSION_ATLEAST(2, 0, 14)
#error "these tests attach virtual gamepads: SDL 2.0.14 or newer"
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds what the behaviours were told, in call order. Listener appends to it and heard() joins and
// empties it. SetUp and open() empty it too, so calls caused by opening a window are not counted
// in the case that follows.
std::vector<std::string> gHeard;

// SetUp puts a single Listener into the world, so each call adds one word. A word that turns up
// twice in heard() means the behaviours really were called twice.
struct Listener : Behaviour {
    void onApplicationFocus(bool f) override { gHeard.push_back(f ? "focus" : "unfocus"); }
    void onApplicationPause(bool p) override { gHeard.push_back(p ? "pause" : "resume"); }
};

// The event starts zeroed and names no window. Type and state are set from the same flag so they
// agree, and the key code is looked up from the scancode through SDL's current layout.
SDL_Event keyEvent(SDL_Scancode sc, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    return e;
}
// The text lives in a fixed array inside the event, so a longer string is cut to fit and still
// ends in a zero byte.
SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}
// The window id stays zero, so the event names no particular window; the platform has to act on it
// all the same.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}
// For events whose type is the whole message: quitting, the app life cycle and the render resets.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
// `which` names the mouse the event comes from. SDL_TOUCH_MOUSEID there marks a click SDL made up
// from a touch, which the pointer test expects to be ignored.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// A flipped direction means SDL reports the amount with its sign turned round, so wheel(-3,
// SDL_MOUSEWHEEL_FLIPPED) should count as three notches up.
SDL_Event wheel(int notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = direction;
    return e;
}
// The event's own mask of held buttons stays zero. A drag expected by a test therefore rests on
// the button event pushed before it, not on anything in the motion.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Each test gets a new world, store folder and window, but SDL, Input, PrefStore and Bindings
// belong to the process and outlive the fixture. SetUp and TearDown clean the first three; a test
// that changes Bindings has to put them back itself. The usual round is push(), pump(), then a
// look at Input, the platform or heard().
class SdlPlatformTest : public ::testing::Test {
protected:
    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<World> world;
    fs::path prefsDir;
    // The pads attach() has opened and detach() has not yet closed. They live in SDL, not in the
    // platform, so open() replaces the window while they stay plugged in.
    std::vector<SDL_Joystick*> virtualPads;

    // The order matters: drivers and the hint are settled before SDL starts, the store is open
    // before a window can write to it, and the world exists before open(), whose pump hands it to
    // the platform. If a check fails here, gtest skips the test body but still runs TearDown, so
    // the pointers may be null there.
    void SetUp() override {
        // Whoever runs the binary by hand gets the same drivers as ctest.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The last 0 means a value already in the environment is kept, so a run with another
        // driver is still possible.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The dummy driver's window never holds the keyboard focus, and SDL
        // drops pad events of an unfocused game unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
        // Process id and test name together keep tests that run side by side in several processes
        // out of each other's store.
        prefsDir = fs::temp_directory_path() /
                   ("steel-sdl-test-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that broke off could otherwise
        // bring old values in.
        fs::remove_all(prefsDir);
        PrefStore::instance().open(prefsDir);
        Input::clearAll();
        gHeard.clear();
        world = std::make_unique<World>();
        world->createObject("listener")->addComponent<Listener>();
        open();
    }
    void TearDown() override {
        for (SDL_Joystick* j : virtualPads) detach(j);
        platform.reset();
        world.reset();
        // SDL's queue is shared by the whole process. Events still waiting here would be read by
        // the next test's first pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::clearAll();
        fs::remove_all(prefsDir);
    }
    // Replaces the window but keeps world, store and pads. Saved window settings are not applied
    // here: a test that wants them calls applySavedWindow itself. The default size is what the
    // pointer tests reckon with, 0.1 of it being 64 by 36 pixels. A failed check returns from this
    // helper only, not from the test that called it.
    void open(WindowOptions o = {640, 360}) {
        // The old platform goes before the new one is made. A plain assignment would build the
        // second while the first still existed.
        platform.reset();
        std::string err;
        platform = sdl::makeDesktopPlatform(o, err);
        ASSERT_TRUE(platform) << err;
        pump(); // the window's own first events
        gHeard.clear();
    }
    // SDL answers 1 for queued, 0 for filtered out and less than 0 for an error, so an event that
    // a filter swallows fails as well. Nothing reaches the game until pump().
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // One frame's input: the edges of the last frame go, the queue is read.
    void pump() {
        // Has to come before the queue is read: the other way round it would wipe the presses that
        // this very frame brought.
        Input::beginFrame();
        platform->pumpEvents(*world);
    }
    // The focus and pause calls the behaviours got.
    std::string heard() {
        // A world frame runs first, so calls that the world hands out only during a frame are
        // counted too.
        world->runFrame(0.02);
        std::string s;
        // Joins the words with single spaces, so two calls read "pause resume" and none reads as
        // an empty string.
        for (const auto& h : gHeard) s += (s.empty() ? "" : " ") + h;
        gHeard.clear();
        return s;
    }

    // The pad has as many axes and buttons as SDL's controller enums, so the tests can use an
    // SDL_CONTROLLER_ constant directly as the joystick's axis or button number. It has no hats:
    // the d-pad is four of the buttons. The joystick is opened because its virtual state is set
    // through the open handle. On failure the result is null and the test carries on with the
    // failure noted.
    SDL_Joystick* attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_TRUE(j) << SDL_GetError();
        if (j) virtualPads.push_back(j);
        return j;
    }
    void detach(SDL_Joystick* j) {
        // Read while the joystick is still open. After the close the pointer serves only as a
        // value to look up in virtualPads.
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        SDL_JoystickClose(j);
        // Detaching wants the device index, and indices shift when a pad goes. The instance id
        // stays the same, so the pad is searched for by it.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        std::erase(virtualPads, j);
    }
};

// ---- keyboard and text -------------------------------------------------------------

TEST_F(SdlPlatformTest, KeysBecomeAxesFireEscapeAndFullscreen) {
    // All events of a row fall into one frame. h is -1 for left and 1 for right, v is 1 for up.
    // `fire` is read from Key::Space, which the Fire action raises whatever key is bound to it.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        float h, v;
        bool fire, escape, fullscreen;
    };
    // A key pressed and let go before the pump must still count for that frame, so the tapped W
    // gives v = 1 although it is up again by then. In the double F11 row the two presses switch
    // fullscreen on and off again, and the release between them changes nothing.
    const Case cases[] = {
        {"nothing", {}, 0, 0, false, false, false},
        {"left arrow", {keyEvent(SDL_SCANCODE_LEFT, true)}, -1, 0, false, false, false},
        {"D", {keyEvent(SDL_SCANCODE_D, true)}, 1, 0, false, false, false},
        {"up arrow and S cancel", {keyEvent(SDL_SCANCODE_UP, true), keyEvent(SDL_SCANCODE_S, true)}, 0, 0, false,
         false, false},
        {"W tapped inside one frame counts for it", {keyEvent(SDL_SCANCODE_W, true), keyEvent(SDL_SCANCODE_W, false)},
         0, 1, false, false, false},
        {"space fires", {keyEvent(SDL_SCANCODE_SPACE, true)}, 0, 0, true, false, false},
        {"escape", {keyEvent(SDL_SCANCODE_ESCAPE, true)}, 0, 0, false, true, false},
        {"the Android back key is escape", {keyEvent(SDL_SCANCODE_AC_BACK, true)}, 0, 0, false, true, false},
        {"a repeat alone is no press", {keyEvent(SDL_SCANCODE_RIGHT, true, true)}, 0, 0, false, false, false},
        {"a key the game has no use for", {keyEvent(SDL_SCANCODE_Q, true)}, 0, 0, false, false, false},
        {"typed text is no key", {textEvent("a"), textEvent("\xd0\xb6")}, 0, 0, false, false, false},
        {"F11 goes fullscreen", {keyEvent(SDL_SCANCODE_F11, true)}, 0, 0, false, false, true},
        {"F11 twice comes back", {keyEvent(SDL_SCANCODE_F11, true), keyEvent(SDL_SCANCODE_F11, false),
                                  keyEvent(SDL_SCANCODE_F11, true)}, 0, 0, false, false, false},
        {"Alt+Return goes fullscreen and presses nothing",
         {keyEvent(SDL_SCANCODE_RETURN, true, false, KMOD_LALT)}, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each row: fullscreen, or a key that the row before never let go, would
        // otherwise carry over. Input is cleared as well since it does not belong to the platform.
        open();
        Input::clearAll();
        for (const SDL_Event& e : c.events) push(e);
        pump();
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.h);
        EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), c.v);
        EXPECT_EQ(Input::getKey(Key::Space), c.fire);
        EXPECT_EQ(Input::escapePressed(), c.escape);
        EXPECT_FALSE(Input::getKey(Key::Return)) << "Alt+Return is the fullscreen key only";
        EXPECT_EQ(platform->placement().fullscreen, c.fullscreen);
    }
}

// The level editor's keys reach the game whatever the player's map says; a
// key the map also gives an action works both.
TEST_F(SdlPlatformTest, TheEditorsKeysReachTheGameBesideThePlayersMap) {
    // The two Ctrl keys share one Key, so the game cannot tell left from right.
    const std::pair<SDL_Scancode, Key> keys[] = {
        {SDL_SCANCODE_1, Key::Num1}, {SDL_SCANCODE_2, Key::Num2}, {SDL_SCANCODE_3, Key::Num3},
        {SDL_SCANCODE_4, Key::Num4}, {SDL_SCANCODE_5, Key::Num5}, {SDL_SCANCODE_6, Key::Num6},
        {SDL_SCANCODE_Z, Key::Z},    {SDL_SCANCODE_Y, Key::Y},    {SDL_SCANCODE_LCTRL, Key::Ctrl},
        {SDL_SCANCODE_RCTRL, Key::Ctrl},
    };
    open();
    for (auto [sc, k] : keys) {
        SCOPED_TRACE(Input::keyName(k));
        Input::clearAll();
        push(keyEvent(sc, true));
        pump();
        // The press is checked as an edge and the release as a state. The second pump starts a new
        // frame, so the edge of the first is gone by then.
        EXPECT_TRUE(Input::getKeyDown(k));
        push(keyEvent(sc, false));
        pump();
        EXPECT_FALSE(Input::getKey(k));
    }
    Bindings& b = Bindings::instance();
    // Slot 1 is the action's second key; the key in slot 0 stays bound.
    ASSERT_TRUE(b.bindKey(Action::Fire, 1, "Z").ok());
    Input::clearAll();
    push(keyEvent(SDL_SCANCODE_Z, true));
    pump();
    EXPECT_TRUE(Input::getKey(Key::Z));
    EXPECT_TRUE(Input::getKey(Key::Space)) << "Z fires too, as the map says";
    // The map outlives this test, and SetUp does not reset it: without this, Z would go on firing
    // in later tests of the same process.
    b.resetToDefaults();
}

// Checks that the toggle starts from the state the window was opened in. Had it started from
// "windowed", the first F11 would ask for the fullscreen that is already there and a second press
// would be needed to leave.
TEST_F(SdlPlatformTest, AWindowOpenedFullscreenLeavesItOnTheFirstF11) {
    WindowOptions o{640, 360};
    o.fullscreen = true;
    open(o);
    ASSERT_TRUE(platform->placement().fullscreen);
    push(keyEvent(SDL_SCANCODE_F11, true));
    pump();
    EXPECT_FALSE(platform->placement().fullscreen);
    EXPECT_EQ(PrefStore::instance().getInt(WindowPrefKeys::kFullscreen), 0);
}

TEST_F(SdlPlatformTest, RemappedKeysAndButtonsWorkTheirAction) {
    // Restores the map in its destructor, so it also happens when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { Bindings::instance().resetToDefaults(); }
    } restore;
    Bindings& b = Bindings::instance();
    // Binding a slot replaces what was in it: J takes the place of Space, and Left Shift the place
    // of A. The left arrow sits in Left's slot 0 and goes on working, which the rows below rely
    // on.
    ASSERT_TRUE(b.bindKey(Action::Fire, 0, "J").ok());
    ASSERT_TRUE(b.bindKey(Action::Left, 1, "Left Shift").ok());
    ASSERT_TRUE(b.bindPad(Action::Fire, "rightshoulder").ok());
    SDL_Joystick* pad = attach();
    // `raw` lists the presses of the frame by name and in order, bound or not: Space appears
    // though it no longer fires. A release takes nothing off the list, so Left Shift stays on it
    // after being tapped.
    struct Case {
        const char* what;
        std::function<void()> act;
        bool fire;
        float h;
        std::vector<std::string> raw;
    };
    const Case cases[] = {
        {"the new fire key", [&] { push(keyEvent(SDL_SCANCODE_J, true)); }, true, 0, {"J"}},
        {"the old fire key does nothing now", [&] { push(keyEvent(SDL_SCANCODE_SPACE, true)); }, false, 0, {"Space"}},
        {"left shift drives left", [&] { push(keyEvent(SDL_SCANCODE_LSHIFT, true)); }, false, -1, {"Left Shift"}},
        {"A was left's second key: free now", [&] { push(keyEvent(SDL_SCANCODE_A, true)); }, false, 0, {"A"}},
        {"left arrow and left shift, one let go: still left",
         [&] {
             push(keyEvent(SDL_SCANCODE_LEFT, true));
             push(keyEvent(SDL_SCANCODE_LSHIFT, true));
             push(keyEvent(SDL_SCANCODE_LSHIFT, false));
         },
         false, -1, {"Left", "Left Shift"}},
        {"the pad's new fire button",
         [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1); }, true, 0,
         {"rightshoulder"}},
        {"the pad's old fire button does nothing",
         [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1); }, false, 0, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        pump();
        // Fire from the keyboard shows as Space and fire from the pad as the South button, so
        // either one counts and both kinds of row can share one flag.
        EXPECT_EQ(Input::getKey(Key::Space) || Input::getPadButton(PadButton::South), c.fire);
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.h);
        std::vector<std::string> raw;
        for (const auto& r : Input::rawPresses()) raw.push_back(r.name);
        EXPECT_EQ(raw, c.raw) << "what the controls panel hears";
        // Let everything go.
        for (SDL_Scancode sc : {SDL_SCANCODE_J, SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_A,
                                SDL_SCANCODE_LEFT})
            push(keyEvent(sc, false));
        // Each row lets go of everything that any row may press, so some of these releases belong
        // to keys and buttons that were never down. The checks after the pump make sure the next
        // row starts from rest.
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        pump();
        EXPECT_FALSE(Input::getKey(Key::Space));
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);
    }
    // A key held while its action moves elsewhere lets go of the old action.
    push(keyEvent(SDL_SCANCODE_J, true));
    pump();
    ASSERT_TRUE(Input::getKey(Key::Space));
    // No release of J is pushed after this. The change of the map alone has to end the fire by the
    // next pump, or the tank's key would be stuck on an action it no longer belongs to.
    ASSERT_TRUE(b.bindKey(Action::Fire, 0, "K").ok());
    pump();
    EXPECT_FALSE(Input::getKey(Key::Space)) << "J fires no more";
}

// ---- mouse and fingers -------------------------------------------------------------

TEST_F(SdlPlatformTest, MouseAndFingersDriveThePointers) {
    using P = PointerEvent::Phase;
    // Positions are in window pixels. The mouse is pointer 0, whichever button is held, and
    // fingers count from 1, so the two can never be mixed up when both are down.
    struct Want {
        P phase;
        int id;
        float x, y;
        bool secondary = false;
    };
    // `wheel` is the sum over the frame, not the last turn: 2 - 1 + 3 = 4, the flipped -3 counting
    // as 3.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Want> want;
        int wheel = 0;
    };
    // A press of the second mouse button while the first is held is dropped together with its
    // release, so each Down has one Up. Finger ids are handed out from the lowest free number:
    // SDL's 1000, 2000 and 3000 become 1, 2 and 3, and once 1000 is lifted the new finger 4000
    // gets 1, while 2000 and 3000 keep theirs.
    const Case cases[] = {
        {"a click and a drag with the mouse",
         {mouseButton(true, 100, 50), mouseMotion(120, 60), mouseButton(false, 130, 70)},
         {{P::Down, 0, 100, 50}, {P::Drag, 0, 120, 60}, {P::Up, 0, 130, 70}}},
        {"the mouse moving with no button held is no drag", {mouseMotion(10, 10)}, {}},
        {"the right button is the secondary pointer, its drag too",
         {mouseButton(true, 5, 5, SDL_BUTTON_RIGHT), mouseMotion(8, 9), mouseButton(false, 8, 9, SDL_BUTTON_RIGHT)},
         {{P::Down, 0, 5, 5, true}, {P::Drag, 0, 8, 9, true}, {P::Up, 0, 8, 9, true}}},
        {"one button at a time: the other is not heard while one is held",
         {mouseButton(true, 5, 5), mouseButton(true, 6, 6, SDL_BUTTON_RIGHT), mouseButton(false, 6, 6, SDL_BUTTON_RIGHT),
          mouseButton(false, 7, 7)},
         {{P::Down, 0, 5, 5}, {P::Up, 0, 7, 7}}},
        {"the middle button does nothing", {mouseButton(true, 5, 5, SDL_BUTTON_MIDDLE)}, {}},
        {"the wheel turns by notches, up positive", {wheel(2), wheel(-1), wheel(-3, SDL_MOUSEWHEEL_FLIPPED)}, {}, 4},
        {"mouse events SDL made from touches are not counted twice",
         {mouseButton(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), mouseMotion(6, 6, SDL_TOUCH_MOUSEID)},
         {}},
        {"one finger, in window fractions",
         {finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f),
          finger(SDL_FINGERUP, 77, 0.75f, 0.5f)},
         {{P::Down, 1, 320, 90}, {P::Drag, 1, 480, 180}, {P::Up, 1, 480, 180}}},
        {"three fingers keep their own ids; a freed id is used again",
         {finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 2000, 0.2f, 0.2f),
          finger(SDL_FINGERDOWN, 3000, 0.3f, 0.3f), finger(SDL_FINGERMOTION, 2000, 0.25f, 0.25f),
          finger(SDL_FINGERUP, 1000, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 4000, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 3000, 0.3f, 0.3f)},
         {{P::Down, 1, 64, 36}, {P::Down, 2, 128, 72}, {P::Down, 3, 192, 108}, {P::Drag, 2, 160, 90},
          {P::Up, 1, 64, 36}, {P::Down, 1, 320, 180}, {P::Up, 3, 192, 108}}},
        {"a finger and the mouse at once",
         {finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), mouseButton(true, 10, 20), finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
          mouseButton(false, 10, 20)},
         {{P::Down, 1, 320, 180}, {P::Down, 0, 10, 20}, {P::Up, 1, 320, 180}, {P::Up, 0, 10, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        // Throws away whatever is still waiting from the opening or the row before, so that `got`
        // holds this row's events and nothing else.
        Input::takePointerEvents();
        for (const SDL_Event& e : c.events) push(e);
        pump();
        const auto got = Input::takePointerEvents();
        EXPECT_EQ(Input::wheel(), c.wheel);
        // Has to be an ASSERT: the loop below indexes both lists by the same i and would run past
        // the shorter one.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].phase, c.want[i].phase);
            EXPECT_EQ(got[i].secondary, c.want[i].secondary);
            EXPECT_EQ(got[i].pointerId, c.want[i].id);
            // Finger positions are float fractions times the window size, so 0.1f * 640 need not
            // be exactly 64.
            EXPECT_NEAR(got[i].screen.x, c.want[i].x, 0.01f);
            EXPECT_NEAR(got[i].screen.y, c.want[i].y, 0.01f);
        }
    }
}

// ---- focus, minimising, background, quitting ------------------------------------

TEST_F(SdlPlatformTest, FocusMinimiseAndBackgroundReachTheBehavioursOnce) {
    // `heard` is the whole sequence of calls, `away` the state left after the last event. Losing
    // the focus does not make the game away; being minimised or in the background does.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* heard;
        bool away;
    };
    // There are two reasons to be away, and the calls come only when the sum of them changes.
    // Minimised gives "pause", the background on top of it gives nothing, and the restore removes
    // one reason while the other holds: no "resume", and away stays true. The will and did events
    // of one trip likewise make a single pause.
    const Case cases[] = {
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, "unfocus", false},
        {"focus lost and gained", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "unfocus focus", false},
        {"minimised", {windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, "pause", true},
        {"minimised and restored", {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "pause resume", false},
        {"minimised twice is one pause",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, "pause", true},
        {"restored without being minimised is nothing", {windowEvent(SDL_WINDOWEVENT_RESTORED)}, "", false},
        {"background and foreground",
         {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERBACKGROUND), plain(SDL_APP_WILLENTERFOREGROUND),
          plain(SDL_APP_DIDENTERFOREGROUND)},
         "pause resume", false},
        {"background while minimised: one pause, and it lasts until both are over",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), plain(SDL_APP_WILLENTERBACKGROUND),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "pause", true},
        {"a window made bigger is no pause", {windowEvent(SDL_WINDOWEVENT_MAXIMIZED)}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new platform knows nothing of the row before, so a window left minimised there does
        // not swallow this row's first pause.
        open();
        for (const SDL_Event& e : c.events) push(e);
        pump();
        EXPECT_EQ(heard(), c.heard);
        EXPECT_EQ(platform->away(), c.away);
    }
}

TEST_F(SdlPlatformTest, QuitEndsTheGame) {
    push(plain(SDL_QUIT));
    pump();
    // The event ends up as a request on the world; pumpEvents returns as usual and leaves the
    // stopping to whoever runs the world.
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(SdlPlatformTest, TheStoreIsOnDiskBeforeTheAppGoesToTheBackground) {
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_TERMINATING,
                        SDL_APP_LOWMEMORY}) {
        SCOPED_TRACE(type);
        // The event's own number is stored, so each round writes a different value and the check
        // at the end cannot be met by what an earlier round saved.
        PrefStore::instance().setInt("HiScore", static_cast<int32_t>(type));
        // Without this, the later check that nothing is unsaved could pass though no save took
        // place.
        ASSERT_TRUE(PrefStore::instance().dirty());
        push(plain(type));
        pump(); // no end of frame: only the event saved it
        EXPECT_FALSE(PrefStore::instance().dirty());
        // A second store reads the folder from disk; asking the shared one would only show what it
        // has in memory.
        PrefStore fresh;
        fresh.open(prefsDir);
        EXPECT_EQ(fresh.getInt("HiScore"), static_cast<int32_t>(type));
    }
}

// ---- the graphics device ----------------------------------------------------------

TEST_F(SdlPlatformTest, TexturesAreMadeAgainAfterARenderDeviceReset) {
    // The image stays in Textures, in memory, and the platform makes its own copy for the renderer
    // from it when a frame draws with it. The one quad uses one texture, hence the counts of 1
    // below.
    const int tex = Textures::instance().add(Image::filled(4, 4, {255, 0, 0, 255}), "sdl-test-red");
    DrawList list;
    DrawCmd quad;
    quad.texture = tex;
    quad.src = {0, 0, 4, 4};
    quad.dst = {10, 10, 40, 40};
    quad.color = Color::white();
    list.cmds.push_back(quad);
    // SDL sends the first when textures are lost and the second when only render targets need
    // redrawing. The platform is expected to answer both in the same way, by dropping everything.
    for (Uint32 reset : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SCOPED_TRACE(reset);
        platform->present(list);
        EXPECT_EQ(platform->gpuTextureCount(), 1);
        push(plain(reset));
        pump();
        EXPECT_EQ(platform->gpuTextureCount(), 0) << "every texture is dropped";
        platform->present(list);
        EXPECT_EQ(platform->gpuTextureCount(), 1) << "and made again from memory on the next frame";
    }
}

TEST_F(SdlPlatformTest, TheDummyDriversVsyncIsFoundOutAndFramesAreTimed) {
    // The software renderer says vsync, but nothing waits for a display.
    DrawList list;
    // 45 turns show up as 44 frames in the report, one fewer, just as 45 points in time have 44
    // gaps between them.
    for (int i = 0; i < 45; ++i) {
        platform->frameTime();
        platform->present(list);
        platform->endFrame();
    }
    const std::string report = platform->pacingReport();
    EXPECT_NE(report.find("frame pacing (timed"), std::string::npos) << report;
    // The blank before the number matters: without it "144 frames" would match too.
    EXPECT_NE(report.find(" 44 frames"), std::string::npos) << report;
    // Whole steps, not measurements (a loaded machine may make it two).
    const double steps = platform->frameTime() * 60;
    // frameTime() is in seconds, so times 60 gives the number of sixtieths: 2/60 s makes 2. The
    // result has to be a whole number, at least one, however slow the machine is.
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    EXPECT_GE(steps, 1);
}

// ---- gamepads ----------------------------------------------------------------------

TEST_F(SdlPlatformTest, VirtualGamepadsPluggedInAndOutDuringPlay) {
    // One step: something done to the pads, then what the game sees.
    struct Step {
        // Steps build on each other: a button pressed in one stays down in the next until a step
        // lets it go. The expected values therefore describe everything held so far, not just the
        // latest change.
        const char* what;
        std::function<void(std::vector<SDL_Joystick*>&)> act;
        int pads;
        float h, v;
        bool fire, back;
    };
    struct Scenario {
        const char* what;
        std::vector<Step> steps;
    };
    // The new pad goes into the scenario's own list, and attach() notes it in virtualPads too.
    // Steps name pads by their place in the scenario's list.
    auto plug = [this](std::vector<SDL_Joystick*>& p) { p.push_back(attach()); };
    // The pad is detached before its entry goes. The entries behind it move up, so after pad 0 is
    // pulled out the former pad 1 is number 0.
    auto unplug = [this](std::vector<SDL_Joystick*>& p, size_t i) {
        detach(p[i]);
        p.erase(p.begin() + static_cast<long>(i));
    };
    // Returns a step to be run later, so it copies its arguments. The pad is looked up when the
    // step runs, since none is plugged in while the table is being built.
    auto axis = [](size_t pad, SDL_GameControllerAxis a, Sint16 v) {
        return [=](std::vector<SDL_Joystick*>& p) { SDL_JoystickSetVirtualAxis(p[pad], a, v); };
    };
    auto button = [](size_t pad, SDL_GameControllerButton b, bool down) {
        return [=](std::vector<SDL_Joystick*>& p) { SDL_JoystickSetVirtualButton(p[pad], b, down ? 1 : 0); };
    };
    // Stick values run from -32768 to 32767, so -16384 is half way: -0.5. The vertical sign is
    // turned round, SDL's 32767 for down becoming -1. 1000 is about 0.03 of the range and must
    // read as exactly at rest, and so must the second pad's 200.
    const Scenario scenarios[] = {
        {"one pad: stick, d-pad, fire and back",
         {
             {"plugged in", plug, 1, 0, 0, false, false},
             {"stick right", axis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767), 1, 1, 0, false, false},
             {"stick half left", axis(0, SDL_CONTROLLER_AXIS_LEFTX, -16384), 1, -0.5f, 0, false, false},
             {"stick down too (SDL's y grows downwards)", axis(0, SDL_CONTROLLER_AXIS_LEFTY, 32767), 1, -0.5f, -1,
              false, false},
             {"a breath inside the dead zone",
              [&](auto& p) {
                  // The first brackets build the step, the second run it at once, so one step can
                  // move several things before the pump.
                  axis(0, SDL_CONTROLLER_AXIS_LEFTX, 1000)(p);
                  axis(0, SDL_CONTROLLER_AXIS_LEFTY, -1000)(p);
              },
              1, 0, 0, false, false},
             {"d-pad up", button(0, SDL_CONTROLLER_BUTTON_DPAD_UP, true), 1, 0, 1, false, false},
             {"d-pad up and left", button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), 1, -1, 1, false, false},
             {"d-pad let go, south button fires",
              [&](auto& p) {
                  button(0, SDL_CONTROLLER_BUTTON_DPAD_UP, false)(p);
                  button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)(p);
                  button(0, SDL_CONTROLLER_BUTTON_A, true)(p);
              },
              1, 0, 0, true, false},
             {"back is the back key", button(0, SDL_CONTROLLER_BUTTON_BACK, true), 1, 0, 0, true, true},
         }},
        {"a pad pulled out while everything is held leaves nothing held",
         {
             {"plugged in", plug, 1, 0, 0, false, false},
             {"stick up, d-pad right, fire, back",
              [&](auto& p) {
                  // Full up on SDL's axis, which is v = 1 for the game.
                  axis(0, SDL_CONTROLLER_AXIS_LEFTY, -32768)(p);
                  button(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)(p);
                  button(0, SDL_CONTROLLER_BUTTON_A, true)(p);
                  button(0, SDL_CONTROLLER_BUTTON_BACK, true)(p);
              },
              1, 1, 1, true, true},
             {"pulled out", [&](auto& p) { unplug(p, 0); }, 0, 0, 0, false, false},
             {"plugged in again: still nothing held", plug, 1, 0, 0, false, false},
         }},
        {"two pads at once",
         {
             {"both plugged in", [&](auto& p) { plug(p); plug(p); }, 2, 0, 0, false, false},
             {"the first pushes left", axis(0, SDL_CONTROLLER_AXIS_LEFTX, -32768), 2, -1, 0, false, false},
             {"the second's resting stick does not undo it", axis(1, SDL_CONTROLLER_AXIS_LEFTX, 200), 2, -1, 0,
              false, false},
             {"the second holds fire and d-pad down",
              [&](auto& p) {
                  button(1, SDL_CONTROLLER_BUTTON_A, true)(p);
                  button(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)(p);
              },
              2, -1, -1, true, false},
             {"the first presses and lets go of fire: the second still holds it",
              [&](auto& p) {
                  // Both calls come before the pump. By the time the game looks, this pad's button
                  // is up again, and that must not cancel the fire the other pad is holding.
                  button(0, SDL_CONTROLLER_BUTTON_A, true)(p);
                  button(0, SDL_CONTROLLER_BUTTON_A, false)(p);
              },
              2, -1, -1, true, false},
             {"the second pulled out: its fire and d-pad go, the first's stick stays",
              [&](auto& p) { unplug(p, 1); }, 1, -1, 0, false, false},
             {"the first pulled out", [&](auto& p) { unplug(p, 0); }, 0, 0, 0, false, false},
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        open();
        Input::clearAll();
        std::vector<SDL_Joystick*> pads;
        for (const Step& st : s.steps) {
            SCOPED_TRACE(st.what);
            st.act(pads);
            pump();
            EXPECT_EQ(platform->connectedPads(), st.pads);
            // The tolerance takes in the uneven ends of the range, where 32767 and -32768 both
            // stand for a full push.
            EXPECT_NEAR(Input::getAxis("Horizontal"), st.h, 0.01f);
            EXPECT_NEAR(Input::getAxis("Vertical"), st.v, 0.01f);
            EXPECT_EQ(Input::getPadButton(PadButton::South), st.fire);
            EXPECT_EQ(Input::getKey(Key::Back), st.back);
        }
        while (!pads.empty()) unplug(pads, 0);
        // Reads the removals while this scenario's platform still lives, so they are not left in
        // the queue for the next one.
        pump();
    }
}

// Goes from a mappings file on disk through a newly started SDL to SDL's own table, which is then
// asked for the pad by its GUID. No pad is attached.
TEST_F(SdlPlatformTest, GamepadMappingsFromThePlayersFolder) {
    // Used for the line in the file and for the question to SDL below, so both are sure to mean
    // the same pad.
    const std::string guid = "03000000aaaa0000bbbb000000000000";
    // An empty text means that no file is written at all, not that an empty one is.
    struct Case {
        const char* what;
        std::string text;
        bool known;
    };
    const Case cases[] = {
        {"a mapping for a pad SDL does not know",
         guid + ",Steel Test Pad,a:b1,b:b0,x:b3,y:b2,leftx:a0,lefty:a1,dpup:h0.1,platform:Linux,\n", true},
        {"a file of rubbish is logged and the game goes on", "not a mapping at all\n\x01\x02", false},
        {"no file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A mapping once added stays for the process: a fresh SDL for each case.
        platform.reset();
        // The platform has to be gone before this, as its window belongs to the SDL being shut
        // down.
        sdl::shutdown();
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
        const fs::path file = prefsDir / kGamepadMappingsFile;
        fs::remove(file);
        // The stream is a temporary, closed at the end of the statement, so the whole text is on
        // disk before open() reads it. Binary mode keeps the bytes as they are.
        if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
        WindowOptions o{640, 360};
        o.mappingsFile = file.string();
        open(o);
        // Null for a GUID without a mapping. Otherwise the string belongs to the caller and has to
        // go back through SDL_free, which takes null as well.
        char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
        EXPECT_EQ(m != nullptr, c.known);
        if (m) {
            EXPECT_NE(std::string(m).find("Steel Test Pad"), std::string::npos);
        }
        SDL_free(m);
    }
}

// ---- the window comes back ----------------------------------------------------------

TEST_F(SdlPlatformTest, TheWindowIsRememberedAndComesBack) {
    // w and h are the size as a window. For the fullscreen row they must still be 640x360, so that
    // leaving fullscreen later has a size to return to.
    struct Case {
        const char* what;
        std::function<void(DesktopPlatform&)> change;
        int w, h;
        bool fullscreen;
    };
    const Case cases[] = {
        {"as it opened", [](DesktopPlatform&) {}, 640, 360, false},
        {"made fullscreen", [](DesktopPlatform& p) { p.setFullscreen(true); }, 640, 360, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes what the row before saved; its fullscreen flag would otherwise be there to be
        // read.
        PrefStore::instance().deleteAll();
        open();
        c.change(*platform);
        // Starts from the default size of 1280x720, so 640x360 in the checks can only have come
        // from the store.
        WindowOptions next;
        applySavedWindow(PrefStore::instance(), next, false, false);
        EXPECT_EQ(next.width, c.w);
        EXPECT_EQ(next.height, c.h);
        EXPECT_EQ(next.fullscreen, c.fullscreen);
        EXPECT_TRUE(next.placed);
        open(next);
        const auto p = platform->placement();
        EXPECT_EQ(p.width, c.w);
        EXPECT_EQ(p.height, c.h);
        EXPECT_EQ(p.fullscreen, c.fullscreen);
    }
}

TEST_F(SdlPlatformTest, MovingAndResizingTheWindowIsRemembered) {
    SDL_Window* window = nullptr;
    // The platform does not hand out its window, so the test looks for it by id. SDL gives ids in
    // rising order, and the first one that exists is taken.
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    // x, y, w and h are what the store should remember, which is not always what the window has at
    // that moment. Rows follow on from each other with the same window.
    struct Case {
        const char* what;
        std::function<void()> act;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"moved",
         [&] {
             SDL_SetWindowPosition(window, 100, 80);
             push(windowEvent(SDL_WINDOWEVENT_MOVED)); // the dummy driver's window manager sends none
         },
         100, 80, 640, 360},
        {"resized", [&] { SDL_SetWindowSize(window, 800, 450); }, 100, 80, 800, 450},
        {"maximised: the window's own size is kept",
         [&] {
             push(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));
             // The maximised state must be read before the size changes. With both in one pump the
             // order of the events would decide which size is remembered.
             pump();
             SDL_SetWindowSize(window, 1024, 768);
         },
         100, 80, 800, 450},
        {"restored and moved again",
         [&] {
             push(windowEvent(SDL_WINDOWEVENT_RESTORED));
             // From here the window counts as a normal one again. It still measures 1024x768, so
             // that size is now saved in place of the 800x450 kept while it was maximised.
             pump();
             SDL_SetWindowPosition(window, 20, 30);
             push(windowEvent(SDL_WINDOWEVENT_MOVED));
         },
         20, 30, 1024, 768}, // the size it has as a window now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        pump(); // SDL sends the size-changed event itself
        const PrefStore& p = PrefStore::instance();
        EXPECT_EQ(p.getInt(WindowPrefKeys::kX), c.x);
        EXPECT_EQ(p.getInt(WindowPrefKeys::kY), c.y);
        EXPECT_EQ(p.getInt(WindowPrefKeys::kWidth), c.w);
        EXPECT_EQ(p.getInt(WindowPrefKeys::kHeight), c.h);
        // The size on screen and the remembered one part ways while maximised: the store keeps
        // 800x450, but the game must draw for 1024x768.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(platform->screenWidth(), w) << "the game draws for the window as it is";
        EXPECT_EQ(platform->screenHeight(), h);
    }
}

// The window change is made while the store is a scratch one, so the write is lost with it. The
// setting must still arrive in the real store, or the next start would open in the old way.
TEST_F(SdlPlatformTest, AWindowChangedDuringTheDemonstrationIsKept) {
    // The demonstration runs on a scratch store that forgets everything.
    PrefStore& prefs = PrefStore::instance();
    prefs.beginScratch();
    push(keyEvent(SDL_SCANCODE_F11, true));
    pump();
    ASSERT_TRUE(platform->placement().fullscreen);
    prefs.endScratch();
    EXPECT_EQ(prefs.getInt(WindowPrefKeys::kFullscreen), 0) << "the scratch store forgot it";
    // No event is waiting here. The pump itself has to see that the store no longer agrees with
    // the window and write the state again.
    pump();
    EXPECT_EQ(prefs.getInt(WindowPrefKeys::kFullscreen), 1) << "written once the demonstration is over";
}

// Needs neither SDL nor a window. The store is a local one that is never opened on a folder, so
// the values exist in memory only.
TEST(WindowPrefs, ASavedWindowIsTakenWithinReason) {
    // 1280x720 is what WindowOptions starts with, so finding it means the saved size was left
    // alone. Width and height stand or fall together: for 100000x600 the height of 600 would do,
    // yet 720 is expected.
    struct Case {
        const char* what;
        int w, h;
        bool sizeGiven;
        int wantW, wantH;
    };
    const Case cases[] = {
        {"a good size", 1000, 600, false, 1000, 600},
        {"the command line wins", 1000, 600, true, 1280, 720},
        {"too small for the menus", 100, 50, false, 1280, 720},
        {"absurd", 100000, 600, false, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrefStore store;
        store.setInt(WindowPrefKeys::kWidth, c.w);
        store.setInt(WindowPrefKeys::kHeight, c.h);
        WindowOptions o;
        applySavedWindow(store, o, c.sizeGiven, false);
        EXPECT_EQ(o.width, c.wantW);
        EXPECT_EQ(o.height, c.wantH);
    }
}

} // namespace
