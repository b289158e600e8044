#pragma once
// Keyboard, gamepad and pointer state for one frame. The platform feeds raw
// events; behaviours read axes and keys; the UI system routes pointers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Num1..Num6, Z, Y and Ctrl are the level editor's (materials, undo and
// redo); they are no action's and the controls panel does not bind them.
enum class Key : uint8_t {
    Up, Down, Left, Right, W, A, S, D, Space, Escape, Return, F11, Back, P, M,
    Num1, Num2, Num3, Num4, Num5, Num6, Z, Y, Ctrl, Count
};
enum class PadButton : uint8_t {
    South, East, West, North, Start, Back, DPadUp, DPadDown, DPadLeft, DPadRight,
    LeftShoulder, RightShoulder, // theirs while no action has taken them (the editor's materials)
    Count
};

// A pointer (mouse or finger) event as the UI sees it. Positions are screen
// pixels with the origin at the top-left corner.
struct PointerEvent {
    enum class Phase : uint8_t { Down, Drag, Up };
    Phase phase = Phase::Down;
    int pointerId = 0; // 0 = mouse / first finger
    Vec2 screen;
    Vec2 delta;
    // The mouse's right button (the editor erases with it); buttons take
    // only the primary one.
    bool secondary = false;
};

// Sees every input fed to the layer, in order, as it is fed (the recorder of
// --record). One at a time; the observer must outlive its registration.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onKey(Key k, bool down) = 0;
    virtual void onPad(PadButton b, bool down) = 0;
    virtual void onStick(float x, float y) = 0;
    virtual void onAxis(const std::string& name, float value) = 0;
    virtual void onPointer(const PointerEvent& e) = 0;
    virtual void onRaw(bool pad, const std::string& name) = 0;
    // Mouse wheel notches, up positive.
    virtual void onWheel(int /*notches*/) {}
    virtual void onDrop(const std::string& /*path*/) {}
};

class Input {
public:
    // --- reading (behaviours) ---
    // "Horizontal" or "Vertical", -1..1: keys, gamepad stick and pad, and axes
    // set directly (input scripts), clamped together.
    static float getAxis(const std::string& name);
    static float getAxisRaw(const std::string& name) { return getAxis(name); }
    static bool getKey(Key k) { return state().keys[static_cast<size_t>(k)]; }
    static bool getKeyDown(Key k) { return state().keysDown[static_cast<size_t>(k)]; }
    static bool getKeyUp(Key k) { return state().keysUp[static_cast<size_t>(k)]; }
    static bool getPadButton(PadButton b) { return state().pad[static_cast<size_t>(b)]; }
    static bool getPadButtonDown(PadButton b) { return state().padDown[static_cast<size_t>(b)]; }
    // Escape or the Android back key went down this frame.
    static bool escapePressed() { return getKeyDown(Key::Escape) || getKeyDown(Key::Back); }
    // Forget every held direction, so nothing carries over (until the key is
    // pressed again).
    static void resetAxes();

    // --- feeding (platform, scripts, tests) ---
    static void beginFrame(); // clears the per-frame edges
    static void keyEvent(Key k, bool down);
    static void padEvent(PadButton b, bool down);
    // Gamepad stick, -1..1 each; a small dead zone is applied here.
    static void padStick(float x, float y);
    static void setAxis(const std::string& name, float value); // scripts: like a stick held there
    static void pointerEvent(const PointerEvent& e);
    // A file dropped on the window (its path), this frame's in order.
    static void fileDropped(const std::string& path);
    static const std::vector<std::string>& droppedFiles() { return state().dropped; }
    // Mouse wheel notches (up positive), summed over the frame.
    static void wheelEvent(int notches);
    static int wheel() { return state().wheel; }
    // A physical key or pad button went down, by the platform's name for it
    // ("J", "Left Shift"; "a", "dpup"): what the controls panel binds.
    struct RawPress {
        bool pad = false;
        std::string name;
    };
    static void rawPress(bool pad, const std::string& name) {
        ++state().serial;
        if (InputObserver* o = watcher()) o->onRaw(pad, name);
        state().raw.push_back({pad, name});
    }
    static const std::vector<RawPress>& rawPresses() { return state().raw; }
    // Pointer events of this frame, in order, for the UI router.
    static std::vector<PointerEvent> takePointerEvents();
    static void clearAll();
    // Counts every event fed (keys, pad, stick, axes, pointers): a caller that
    // knows the count after its own feeding sees anybody else's input.
    static uint64_t serial() { return state().serial; }
    // Something is held down now: a key, a pad button, the stick, a scripted
    // axis or a pointer (mouse button or finger). A person holding still is
    // still there, though no event comes.
    static bool anyHeld();
    static void setObserver(InputObserver* o) { observer_ = o; }
    // While one of these lives, input still reaches the game but not the
    // observer: input the game makes up for itself (the main menu's
    // demonstration) is not a person's, and a replay makes it up again.
    class Unobserved {
    public:
        Unobserved() { ++unobserved_; }
        ~Unobserved() { --unobserved_; }
        Unobserved(const Unobserved&) = delete;
        Unobserved& operator=(const Unobserved&) = delete;
    };

    static constexpr float kStickDeadZone = 0.1f;
    static bool keyFromName(const std::string& name, Key& out);
    static bool padFromName(const std::string& name, PadButton& out);
    static const char* keyName(Key k);

private:
    struct State {
        std::array<bool, static_cast<size_t>(Key::Count)> keys{}, keysDown{}, keysUp{};
        std::array<bool, static_cast<size_t>(PadButton::Count)> pad{}, padDown{};
        Vec2 stick;
        Vec2 scripted;
        int wheel = 0; // this frame's
        std::vector<std::string> dropped; // this frame's
        std::vector<PointerEvent> pointers;
        std::vector<int> pointersHeld; // ids down and not yet up
        std::vector<RawPress> raw; // this frame's

        // Keys held when the axes were reset stay ignored until released.
        std::array<bool, static_cast<size_t>(Key::Count)> suppressed{};
        std::array<bool, static_cast<size_t>(PadButton::Count)> padSuppressed{};
        bool stickSuppressed = false;
        uint64_t serial = 0;
    };
    static inline InputObserver* observer_ = nullptr;
    static inline int unobserved_ = 0;
    static InputObserver* watcher() { return unobserved_ ? nullptr : observer_; }
    static State& state();
};

} // namespace engine
