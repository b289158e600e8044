// A level in play fed through real SDL (dummy drivers): keys, a virtual
// gamepad and the window's events, checked by what the game does with them.
#include <SDL.h>

#include <functional>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/World.h"
#include "tests/game/menu/MenuFixture.h"

using namespace engine;
using namespace testing_game;

namespace {

// Sets the scancode and leaves the keycode, modifiers and repeat flag at zero, so the event reads
// as a fresh press and not as auto-repeat.
SDL_Event keyDown(SDL_Scancode sc, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    return e;
}
SDL_Event window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}
SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// Runs a level with one virtual pad attached for the whole test. SetUp brings in the menu fixture
// and the pad but no window: the test makes a platform for each case, and sdlFrames then carries
// SDL's queue through Input into the world.
class SdlGame : public MenuTest {
protected:
    std::unique_ptr<DesktopPlatform> platform;
    SDL_Joystick* pad = nullptr;

    void SetUp() override {
        // The last argument 0 keeps a driver already named in the environment, so the dummy is
        // just the default. SDL reads the variable when video starts, so it has to be set before
        // that.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); // the dummy window has no focus
        MenuTest::SetUp();
        // Attaching gives a device index, which is what SDL_JoystickOpen takes. The index can
        // shift as devices come and go, so TearDown finds the pad by its instance id instead.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_TRUE(pad) << SDL_GetError();
    }
    void TearDown() override {
        if (pad) {
            // Read before the close, because the pointer is no good afterwards. Detaching wants a
            // device index, hence the search for the device that carries this id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            SDL_JoystickClose(pad);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        platform.reset();
        // SDL's queue belongs to the process, so events left in it would reach the next test's
        // window.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MenuTest::TearDown();
    }
    // A frame as the runner makes one: edges cleared, SDL's queue read.
    void sdlFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // The edges go before the queue is read. The other way round, a press just read would
            // be wiped before runFrame could see it.
            Input::beginFrame();
            platform->pumpEvents(*w);
            w->runFrame(0.02);
        }
    }
    GameObject* tank() { return w->findByName("PlayerFirstTank"); }
};

} // namespace

TEST_F(SdlGame, WhatTheLevelDoesWithEachEvent) {
    using Act = std::function<void(SDL_Joystick*)>;
    // The event is captured by value, and the lambda is mutable because SDL_PushEvent takes a
    // pointer to a non-const event.
    auto push = [](SDL_Event e) { return [e](SDL_Joystick*) mutable { SDL_PushEvent(&e); }; };
    auto padButton = [](SDL_GameControllerButton b) {
        return [b](SDL_Joystick* j) { SDL_JoystickSetVirtualButton(j, b, 1); };
    };
    struct Case {
        const char* what;
        Act act;
        // Pausing and asking to leave are told apart: escape expects both, P expects the pause
        // without the question.
        bool paused, exitAsked, firing;
        int moved; // -1 left, 0 not, 1 right
    };
    const Case cases[] = {
        {"nothing", [](SDL_Joystick*) {}, false, false, false, 0},
        {"the window loses the focus", push(window(SDL_WINDOWEVENT_FOCUS_LOST)), true, false, false, 0},
        {"the window is minimised", push(window(SDL_WINDOWEVENT_MINIMIZED)), true, false, false, 0},
        {"the app goes to the background", push(app(SDL_APP_WILLENTERBACKGROUND)), true, false, false, 0},
        {"escape", push(keyDown(SDL_SCANCODE_ESCAPE)), true, true, false, 0},
        {"the Android back key", push(keyDown(SDL_SCANCODE_AC_BACK)), true, true, false, 0},
        {"the pad's back button", padButton(SDL_CONTROLLER_BUTTON_BACK), true, true, false, 0},
        {"P", push(keyDown(SDL_SCANCODE_P)), true, false, false, 0},
        {"the pad's start button", padButton(SDL_CONTROLLER_BUTTON_START), true, false, false, 0},
        {"space", push(keyDown(SDL_SCANCODE_SPACE)), false, false, true, 0},
        {"the pad's south button", padButton(SDL_CONTROLLER_BUTTON_A), false, false, true, 0},
        {"the left arrow held", push(keyDown(SDL_SCANCODE_LEFT)), false, false, false, -1},
        {"the stick pushed right",
         [](SDL_Joystick* j) { SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767); }, false, false,
         false, 1},
        {"the d-pad left", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window each time: a minimised one stays minimised.
        platform.reset();
        std::string err;
        platform = sdl::makeDesktopPlatform(WindowOptions{640, 360}, err);
        ASSERT_TRUE(platform) << err;
        playing();
        seconds(3); // the tank has come in and takes orders
        sdlFrames(3); // the pad is plugged in during play
        ASSERT_EQ(platform->connectedPads(), 1);
        ASSERT_FALSE(pause()->paused);
        // Measured after the tank has driven in, so dx holds just what the event caused.
        const float x0 = tank()->position().x;
        c.act(pad);
        // Ten frames of 0.02 make 0.2 s of play. The key or button is not let go meanwhile, so a
        // held direction has time to move the tank.
        sdlFrames(10);
        EXPECT_EQ(pause()->paused, c.paused);
        // The flag and the clock have to agree both ways: time stands still when paused and runs
        // when not.
        EXPECT_EQ(Time::timeScale() == 0.f, c.paused);
        EXPECT_EQ(up("menuAreUSure"), c.exitAsked);
        // The big buttons are the default layout.
        EXPECT_EQ(up("Fire1BigPressed"), c.firing);
        const float dx = tank()->position().x - x0;
        // Turns the distance into a direction with a small tolerance: -0.3 gives -1, 0.004 gives 0
        // and 0.3 gives 1.
        EXPECT_EQ(dx < -0.01f ? -1 : dx > 0.01f ? 1 : 0, c.moved) << dx;
        // Everything let go again, for the next case.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(pad, b, 0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The key cases push no key-up, so held keys are dropped here. The pad outlives the
        // window, which is why its buttons and stick are put back by hand above.
        Input::clearAll();
    }
}
