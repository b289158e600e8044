#pragma once
// The game controllers of the desktop backend: opened as they are plugged in
// (and those there at start), closed as they go, their sticks and buttons
// merged into the one stick and set of pad buttons Input hears. Which button
// an action takes comes from the player's map (bind()).
#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace engine {

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads() { closeAll(); }
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Extra mappings (SDL's text format) from `file` when it is there, before
    // any pad is opened, so they all see it.
    static void loadMappings(const std::string& file);
    // The pads plugged in now; their "added" events, if still queued, find
    // them open.
    void openPresent();
    void closeAll();

    // The controller events: added, removed, axis motion, button down and up.
    // Any other event is not theirs and is left alone (false).
    bool handle(const SDL_Event& e);

    // Action `a` takes the pad button the player's map names ("" for none);
    // a name SDL does not know is logged once.
    void bind(Action a, const std::string& buttonName);
    // Tells Input what changed since it last heard.
    void publish();

    int connected() const { return static_cast<int>(pads_.size()); }
    // Rumbles every pad that can; false when none could.
    bool rumble(int ms);

private:
    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
    struct Pad {
        SDL_GameController* controller = nullptr;
        Vec2 stick;
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{}; // by SDL's button
    };

    void open(int index);

    Vec2 stickOut_;
    std::array<bool, kPadButtons> padOut_{};
    std::array<int, kActions> actionButtons_{};
    std::unordered_set<std::string> unknownNames_;
    // Ordered, so the sticks add up the same way every time.
    std::map<SDL_JoystickID, Pad> pads_;
};

} // namespace engine
