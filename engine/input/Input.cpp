/*
 * Holds the input state in one static State and turns fed events into held levels, per-frame edges
 * and axis values. Each feeding call raises the serial, shows the observer the event as it came,
 * and only then filters and stores it. beginFrame must run before a frame's events are fed, or it
 * wipes their edges. Levels last until the matching release, while pointer events queue until they
 * are taken.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must follow Key: "1" stands at index 15, that of
// Key::Num1.
constexpr const char* kKeyNames[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D",
                                     "Space", "Escape", "Return", "F11", "Back", "P", "M",
                                     "1",  "2",    "3",    "4",     "5", "6", "Z", "Y", "Ctrl"};
constexpr const char* kPadNames[] = {"South", "East", "West", "North", "Start",
                                     "Back", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
                                     "LeftShoulder", "RightShoulder"};
// Checks the count only; two swapped names would still compile.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "a name for every key");
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::Count), "a name for every pad button");
} // namespace

Input::State& Input::state() {
    static State s;
    return s;
}

// Two keys for one direction count once, but keys, pad, stick and script add up before the clamp.
// Right key and DPadRight against the Left key give 1 + 1 - 1 = 1, not 0. An unknown name reads 0.
float Input::getAxis(const std::string& name) {
    State& s = state();
    // A tap that went down and up again inside one frame still counts for
    // that frame: a quick press turns the tank or moves the cursor once.
    auto held = [&](Key k) {
        const auto i = static_cast<size_t>(k);
        return (s.keys[i] || s.keysDown[i]) && !s.suppressed[i] ? 1.f : 0.f;
    };
    auto pad = [&](PadButton b) {
        const auto i = static_cast<size_t>(b);
        return (s.pad[i] || s.padDown[i]) && !s.padSuppressed[i] ? 1.f : 0.f;
    };
    const Vec2 stick = s.stickSuppressed ? Vec2{} : s.stick;
    float v = 0;
    if (name == "Horizontal") {
        v = std::max(held(Key::Right), held(Key::D)) - std::max(held(Key::Left), held(Key::A)) +
            pad(PadButton::DPadRight) - pad(PadButton::DPadLeft) + stick.x + s.scripted.x;
    } else if (name == "Vertical") {
        v = std::max(held(Key::Up), held(Key::W)) - std::max(held(Key::Down), held(Key::S)) +
            pad(PadButton::DPadUp) - pad(PadButton::DPadDown) + stick.y + s.scripted.y;
    } else {
        return 0;
    }
    return std::clamp(v, -1.f, 1.f);
}

void Input::resetAxes() {
    State& s = state();
    // Copying the levels also lifts the suppression of keys that are up. Only getAxis heeds it;
    // getKey still reports the key as held.
    for (size_t i = 0; i < s.keys.size(); ++i) s.suppressed[i] = s.keys[i];
    for (size_t i = 0; i < s.pad.size(); ++i) s.padSuppressed[i] = s.pad[i];
    s.stickSuppressed = std::fabs(s.stick.x) > 0 || std::fabs(s.stick.y) > 0;
    // Zeroed, not suppressed: a scripted axis stays at 0 until setAxis is called again.
    s.scripted = {};
}

// Held levels, suppression and the pointer queue are left alone.
void Input::beginFrame() {
    State& s = state();
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.padDown.fill(false);
    s.wheel = 0;
    s.dropped.clear();
    s.raw.clear();
}

void Input::keyEvent(Key k, bool down) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onKey(k, down);
    const auto i = static_cast<size_t>(k);
    // Only a change from up to down makes an edge, so a repeated down event adds none.
    if (down && !s.keys[i]) s.keysDown[i] = true;
    if (!down && s.keys[i]) {
        s.keysUp[i] = true;
        s.suppressed[i] = false;
    }
    // Stored last, because the edge tests above need the previous level.
    s.keys[i] = down;
}

void Input::padEvent(PadButton b, bool down) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onPad(b, down);
    const auto i = static_cast<size_t>(b);
    if (down && !s.pad[i]) s.padDown[i] = true;
    if (!down) s.padSuppressed[i] = false;
    s.pad[i] = down;
}

void Input::padStick(float x, float y) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onStick(x, y);
    // Radial dead zone against stick drift; past it the raw value passes, so the
    // game's own thresholds see what the player pushes.
    if (std::sqrt(x * x + y * y) < kStickDeadZone) x = y = 0;
    s.stick = {std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f)};
    // After a reset the stick must come back into the dead zone before it counts again.
    if (x == 0 && y == 0) s.stickSuppressed = false;
}

void Input::setAxis(const std::string& name, float value) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onAxis(name, value);
    value = std::clamp(value, -1.f, 1.f);
    if (name == "Horizontal") s.scripted.x = value;
    else if (name == "Vertical") s.scripted.y = value;
}

void Input::pointerEvent(const PointerEvent& e) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onPointer(e);
    s.pointers.push_back(e);
    // The held list takes each id once, however many downs arrive; a drag leaves it as it is.
    auto held = std::find(s.pointersHeld.begin(), s.pointersHeld.end(), e.pointerId);
    if (e.phase == PointerEvent::Phase::Up) {
        if (held != s.pointersHeld.end()) s.pointersHeld.erase(held);
    } else if (e.phase == PointerEvent::Phase::Down && held == s.pointersHeld.end()) {
        s.pointersHeld.push_back(e.pointerId);
    }
}

void Input::fileDropped(const std::string& path) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onDrop(path);
    s.dropped.push_back(path);
}

void Input::wheelEvent(int notches) {
    State& s = state();
    ++s.serial;
    if (InputObserver* o = watcher()) o->onWheel(notches);
    s.wheel += notches;
}

// Ignores suppression: a key held through resetAxes still counts here.
bool Input::anyHeld() {
    const State& s = state();
    auto on = [](const auto& a) { return std::find(a.begin(), a.end(), true) != a.end(); };
    return on(s.keys) || on(s.pad) || s.stick.x != 0 || s.stick.y != 0 || s.scripted.x != 0 ||
           s.scripted.y != 0 || !s.pointersHeld.empty();
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    // The swap empties the queue, so a second call gets only events fed since.
    out.swap(state().pointers);
    return out;
}

void Input::clearAll() {
    // The count goes on: a reset is no input, and a watcher must not see one.
    const uint64_t serial = state().serial;
    // The observer and the Unobserved count live outside State and survive this.
    state() = State{};
    state().serial = serial;
}

// The match is exact, case included; on failure `out` is left untouched.
bool Input::keyFromName(const std::string& name, Key& out) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

bool Input::padFromName(const std::string& name, PadButton& out) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (name == kPadNames[i]) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

const char* Input::keyName(Key k) {
    const auto i = static_cast<size_t>(k);
    // Key::Count, or a larger value, yields "?" instead of reading past the table.
    return i < std::size(kKeyNames) ? kKeyNames[i] : "?";
}

} // namespace engine
