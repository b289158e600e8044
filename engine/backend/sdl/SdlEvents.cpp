/*
 * Turns SDL events into the engine's Input calls: keys, pointers, the wheel and dropped files.
 * pump() drains the queue through handle(), which offers what it does not know to the gamepads and
 * then to the window. Physical keys are kept as a held set, and publishKeys() derives each
 * action's state from that set and the scancodes that refreshBindings() looked up. Mouse and
 * fingers share one pointer path, told apart by id.
 */
#include "engine/backend/sdl/SdlEvents.h"

#include "engine/backend/sdl/SdlGamepads.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The keys that are not the player's to remap: the menus' and the window's.
bool fixedKey(SDL_Scancode sc, Key& k) {
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: k = Key::Escape; return true;
    case SDL_SCANCODE_RETURN: k = Key::Return; return true;
    case SDL_SCANCODE_AC_BACK: k = Key::Back; return true;
    default: return false;
    }
}

// The level editor's keys. They go to Input beside the player's map, which
// may bind them to an action as well (the digits, Z, Y and Ctrl are no
// action's by default).
bool editorKey(SDL_Scancode sc, Key& k) {
    switch (sc) {
    case SDL_SCANCODE_1: k = Key::Num1; return true;
    case SDL_SCANCODE_2: k = Key::Num2; return true;
    case SDL_SCANCODE_3: k = Key::Num3; return true;
    case SDL_SCANCODE_4: k = Key::Num4; return true;
    case SDL_SCANCODE_5: k = Key::Num5; return true;
    case SDL_SCANCODE_6: k = Key::Num6; return true;
    case SDL_SCANCODE_Z: k = Key::Z; return true;
    case SDL_SCANCODE_Y: k = Key::Y; return true;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: k = Key::Ctrl; return true;
    default: return false;
    }
}

} // namespace

// Rebuilds the scancode table when the bindings' version has changed. pump() does not call this,
// so a new map is heard only once a caller has run it.
void SdlEvents::refreshBindings() {
    const Bindings& bind = Bindings::instance();
    if (bind.version() == bindingsVersion_) return;
    bindingsVersion_ = bind.version();
    for (size_t a = 0; a < kActions; ++a) {
        for (int s = 0; s < Bindings::kKeySlots; ++s)
            actionKeys_[a][static_cast<size_t>(s)] = scancodeOf(bind.key(static_cast<Action>(a), s));
        pads_.bind(static_cast<Action>(a), bind.pad(static_cast<Action>(a)));
    }
    // A key held through a change of map is heard by its new action.
    publishKeys();
    pads_.publish();
}

void SdlEvents::pump(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(world, e);
}

void SdlEvents::handle(World& world, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: world.requestQuit(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(e.key, e.type == SDL_KEYDOWN); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The right button is the secondary pointer (the editor erases with
        // it). One button at a time: the other is not heard while one is held.
        if ((e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) &&
            e.button.which != SDL_TOUCH_MOUSEID) {
            // With left held, a right press is dropped because a button is already down, and the
            // right release because it is not the button being held; only the left release sends
            // Up. A release with no press before it is dropped as well.
            const bool secondary = e.button.button == SDL_BUTTON_RIGHT;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_ || (!down && secondary != mouseSecondary_)) break;
            mouseDown_ = down;
            mouseSecondary_ = secondary;
            pointer(down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, 0,
                    static_cast<float>(e.button.x) * pointScale_, static_cast<float>(e.button.y) * pointScale_,
                    secondary);
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are skipped
        // here, as for buttons and wheel, since the finger events already report them.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
            pointer(PointerEvent::Phase::Drag, 0, static_cast<float>(e.motion.x) * pointScale_,
                    static_cast<float>(e.motion.y) * pointScale_, mouseSecondary_);
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel (natural scrolling) reports the opposite sign, so it is negated. Purely
        // sideways movement has y 0 and sends nothing.
        if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0)
            Input::wheelEvent(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
    case SDL_DROPFILE:
        // A file dropped on the window: its path for the game (the level
        // editor opens a level picture), SDL's copy freed.
        if (e.drop.file) {
            // The path is freed right after this call, so the pointer must not be kept.
            Input::fileDropped(e.drop.file);
            SDL_free(e.drop.file);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        const auto phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                           : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up : PointerEvent::Phase::Drag;
        // Finger positions run from 0 to 1 across the window: 0.5 on an output 1920 wide is 960.
        pointer(phase, id, e.tfinger.x * static_cast<float>(outW_), e.tfinger.y * static_cast<float>(outH_));
        break;
    }
    default:
        if (!pads_.handle(e)) window_.windowEvent(world, e);
        break;
    }
}

void SdlEvents::key(const SDL_KeyboardEvent& k, bool down) {
    // Skipping repeats keeps a held F11 or Alt+Return from switching back and forth. The return
    // keeps the press from reaching the menus or the player's actions.
    if (down && !k.repeat &&
        (k.keysym.scancode == SDL_SCANCODE_F11 ||
         (k.keysym.scancode == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT)))) {
        window_.toggleFullscreen();
        return;
    }
    if (k.repeat) return;
    const SDL_Scancode sc = k.keysym.scancode;
    const char* name = SDL_GetScancodeName(sc);
    // This is SDL's own name for the key, the form scancodeOf() turns back into a scancode.
    if (down && name && *name) Input::rawPress(false, name);
    Key fixed;
    if (fixedKey(sc, fixed)) {
        // Returns before the held set is touched, so a fixed key cannot trigger an action even if
        // the player's map names it.
        Input::keyEvent(fixed, down);
        return;
    }
    if (editorKey(sc, fixed)) Input::keyEvent(fixed, down);
    if (down) heldKeys_.insert(sc);
    else heldKeys_.erase(sc);
    publishKeys();
}

// Gives -1 for an empty slot or an unknown name, which publishKeys() passes over. An unknown name
// is logged once, though every change of bindings looks it up again.
int SdlEvents::scancodeOf(const std::string& name) {
    if (name.empty()) return -1;
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN && unknownNames_.insert(name).second)
        Log::error("controls: no key is called \"" + name + "\"");
    return sc == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(sc);
}

// Sends only changes. With two keys on one action, the first press sends down, the second nothing,
// and up comes when both are released.
void SdlEvents::publishKeys() {
    for (size_t a = 0; a < kActions; ++a) {
        bool held = false;
        for (int sc : actionKeys_[a])
            if (sc >= 0 && heldKeys_.count(static_cast<SDL_Scancode>(sc))) held = true;
        if (held == actionOut_[a]) continue;
        actionOut_[a] = held;
        Input::keyEvent(Bindings::keyOf(static_cast<Action>(a)), held);
    }
}

void SdlEvents::pointer(PointerEvent::Phase phase, int id, float x, float y, bool secondary) {
    PointerEvent p;
    p.phase = phase;
    p.pointerId = id;
    p.screen = {x, y};
    p.secondary = secondary;
    Input::pointerEvent(p);
}

// Gives each finger the lowest free id from 1, as 0 is the mouse. With fingers 1 and 2 down,
// lifting 1 frees it for the next touch while 2 keeps its id.
int SdlEvents::fingerId(SDL_FingerID f, bool release) {
    auto it = fingers_.find(f);
    int id;
    if (it == fingers_.end()) {
        id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : fingers_)
                if (v == id) taken = true;
            // Leaves before the loop's ++id, so the free id is the one kept.
            if (!taken) break;
        }
        fingers_[f] = id;
    } else {
        id = it->second;
    }
    // Erased only after the id is read, so Up carries the same id as its Down.
    if (release) fingers_.erase(f);
    return id;
}

} // namespace engine
