#pragma once
// The desktop backend's event queue, read once a frame: the keys through
// the player's map, the mouse and the fingers as pointers, the controllers'
// events to SdlGamepads, and what is the window's own (focus, size, place,
// the background, a device reset, the fullscreen keys) to the window.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace engine {

class SdlGamepads;
class World;

// What the events ask of the window they came to.
class SdlWindowEvents {
public:
    // F11, or Alt+Return.
    virtual void toggleFullscreen() = 0;
    // An event that is no input: the application's moves to and from the
    // background, the window's events, a render device reset.
    virtual void windowEvent(World& world, const SDL_Event& e) = 0;

protected:
    ~SdlWindowEvents() = default;
};

class SdlEvents {
public:
    SdlEvents(SdlWindowEvents& window, SdlGamepads& pads) : window_(window), pads_(pads) {}

    // The drawable's size in pixels and pixels per window point, for the
    // pointers' places.
    void setScreen(int width, int height, float pointScale) {
        outW_ = width;
        outH_ = height;
        pointScale_ = pointScale;
    }
    // The player's map in SDL's numbers, made again when it changes.
    void refreshBindings();
    // Every event queued since the last frame.
    void pump(World& world);
    void handle(World& world, const SDL_Event& e);

private:
    void key(const SDL_KeyboardEvent& k, bool down);
    // The physical key a binding names; -1 when it names none SDL knows (a
    // store written elsewhere), logged once per name.
    int scancodeOf(const std::string& name);
    // An action is held while any of its keys is: letting go of W does not
    // stop a tank the up arrow still drives. Input hears only the changes.
    void publishKeys();
    void pointer(PointerEvent::Phase phase, int id, float x, float y, bool secondary = false);
    // Small stable ids for fingers (1, 2, ...; 0 is the mouse).
    int fingerId(SDL_FingerID f, bool release);

    SdlWindowEvents& window_;
    SdlGamepads& pads_;
    std::unordered_set<SDL_Scancode> heldKeys_;
    std::array<std::array<int, Bindings::kKeySlots>, kActions> actionKeys_{};
    std::array<bool, kActions> actionOut_{};
    uint64_t bindingsVersion_ = UINT64_MAX;
    std::unordered_set<std::string> unknownNames_;
    bool mouseDown_ = false;
    bool mouseSecondary_ = false; // the held button is the right one
    int outW_ = 1280, outH_ = 720;
    float pointScale_ = 1;
    std::unordered_map<SDL_FingerID, int> fingers_;
};

} // namespace engine
