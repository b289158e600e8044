/*
 * Keeps the open controllers in a map keyed by SDL's instance id and turns their events into one
 * merged pad state for Input. handle() updates the stored state of the pad an event names, then
 * publish() rebuilds the sum of all pads and sends only what differs from the last values sent.
 * bind() fills the action-to-button table that publish() reads. Mappings have to be loaded before
 * pads are opened, so that each pad is opened with them known.
 */
#include "engine/backend/sdl/SdlGamepads.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

void SdlGamepads::loadMappings(const std::string& file) {
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing; an absent file is normal
    // and returns without a log line.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    const int n = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (n < 0) Log::error("gamepad mappings " + file + " not read: " + SDL_GetError());
    else if (n == 0) Log::error("gamepad mappings " + file + ": no mapping in it");
    else Log::info("gamepad mappings: " + std::to_string(n) + " read from " + file);
}

void SdlGamepads::openPresent() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) open(i);
}

void SdlGamepads::closeAll() {
    // The map holds raw pointers, so each controller is closed before its entry goes. A second
    // call, as from the destructor, finds the map empty and does nothing.
    for (auto& [id, p] : pads_) SDL_GameControllerClose(p.controller);
    pads_.clear();
}

void SdlGamepads::open(int index) {
    // `index` is a device index, which shifts as pads come and go; the instance id stays with one
    // connection, so it is the key.
    const SDL_JoystickID jid = SDL_JoystickGetDeviceInstanceID(index);
    if (pads_.count(jid)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].controller = c;
        Log::info(std::string("gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
    } else {
        Log::error(std::string("gamepad could not be opened: ") + SDL_GetError());
    }
}

bool SdlGamepads::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // Controllers plugged in at start arrive here too; open each once.
        open(e.cdevice.which);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which); // an instance id here
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second.controller);
            // What this pad held is let go; the other pads keep theirs.
            pads_.erase(it);
            publish();
            Log::info("gamepad disconnected");
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        // An event from a pad that is not open still counts as handled, so it goes no further.
        if (it == pads_.end()) return true;
        const float v = static_cast<float>(e.caxis.value) / 32767.f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stick.x = v;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stick.y = -v;
        else return true;
        publish();
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        // The range check also guards the index into `held` below.
        if (it == pads_.end() || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // Sent by SDL's name for every press, bound or not, and outside the player's map that
            // publish() applies.
            if (name) Input::rawPress(true, name);
        }
        it->second.held[e.cbutton.button] = down;
        publish();
        return true;
    }
    default: return false;
    }
}

void SdlGamepads::bind(Action a, const std::string& name) {
    int& slot = actionButtons_[static_cast<size_t>(a)];
    // Cleared first, so an empty or unknown name leaves -1, which publish() skips.
    slot = -1;
    if (name.empty()) return;
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID && unknownNames_.insert(name).second)
        Log::error("controls: no gamepad button is called \"" + name + "\"");
    if (b != SDL_CONTROLLER_BUTTON_INVALID) slot = static_cast<int>(b);
}

// Every pad feeds one stick and one set of buttons: the sticks add up, an
// action's button is down while any pad holds it. Input hears only the
// changes.
void SdlGamepads::publish() {
    Vec2 s;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> physical{};
    for (const auto& [id, p] : pads_) {
        s.x += p.stick.x;
        s.y += p.stick.y;
        for (size_t i = 0; i < physical.size(); ++i) physical[i] = physical[i] || p.held[i];
    }
    // Two sticks at 0.8 and 0.6 add to 1.4 and go out as 1. This also trims a single full negative
    // push, -32768 / 32767, which is just past -1.
    s = {std::clamp(s.x, -1.f, 1.f), std::clamp(s.y, -1.f, 1.f)};
    if (s.x != stickOut_.x || s.y != stickOut_.y) {
        Input::padStick(s.x, s.y);
        stickOut_ = s;
    }
    std::array<bool, kPadButtons> held{};
    bool bound[SDL_CONTROLLER_BUTTON_MAX] = {};
    for (size_t a = 0; a < kActions; ++a) {
        const int b = actionButtons_[a];
        if (b < 0) continue;
        // Marked even while the button is up, so a bound East or West stays silent between presses
        // too.
        bound[b] = true;
        if (physical[static_cast<size_t>(b)]) held[static_cast<size_t>(Bindings::padOf(static_cast<Action>(a)))] = true;
    }
    // Unlike the four buttons below, Back is reported even when an action is bound to it.
    held[static_cast<size_t>(PadButton::Back)] = physical[SDL_CONTROLLER_BUTTON_BACK];
    // East and West are theirs while no action has taken them.
    if (!bound[SDL_CONTROLLER_BUTTON_B]) held[static_cast<size_t>(PadButton::East)] = physical[SDL_CONTROLLER_BUTTON_B];
    if (!bound[SDL_CONTROLLER_BUTTON_X]) held[static_cast<size_t>(PadButton::West)] = physical[SDL_CONTROLLER_BUTTON_X];
    // The shoulders are the level editor's while no action has taken them.
    if (!bound[SDL_CONTROLLER_BUTTON_LEFTSHOULDER])
        held[static_cast<size_t>(PadButton::LeftShoulder)] = physical[SDL_CONTROLLER_BUTTON_LEFTSHOULDER];
    if (!bound[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER])
        held[static_cast<size_t>(PadButton::RightShoulder)] = physical[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
    for (size_t i = 0; i < kPadButtons; ++i) {
        if (held[i] == padOut_[i]) continue;
        padOut_[i] = held[i];
        const auto b = static_cast<PadButton>(i);
        Input::padEvent(b, held[i]);
        if (b == PadButton::Back) Input::keyEvent(Key::Back, held[i]);
    }
}

bool SdlGamepads::rumble(int ms) {
    bool any = false;
    // No early exit: each pad gets its rumble even after one has succeeded. 0xC000 is about three
    // quarters of full strength for both motors.
    for (auto& [id, p] : pads_)
        if (SDL_GameControllerRumble(p.controller, 0xC000, 0xC000, static_cast<Uint32>(ms)) == 0) any = true;
    return any;
}

} // namespace engine
