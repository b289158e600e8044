#pragma once
// Input scripts for headless runs (--input FILE): one timed event a line, so a
// test can play the game the way a player would. The format is described in
// docs/input-script.md.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct ScriptEvent {
    double time; // seconds of the headless clock
    enum class Type {
        KeyDown, KeyUp, Axis, PadDown, PadUp, PointerDown, PointerDrag, PointerUp, Press, Click, Quit,
        FocusLost, FocusGained,  // the window loses or regains the keyboard focus
        AppBackground, AppForeground, // the application is paused and resumed (Android background)
        RawKey, RawPad, // a physical key or pad button reported by name (what the controls panel binds)
        Stick,                 // the gamepad stick at (x, y)
        Wheel,                 // the mouse wheel turned by `value` notches, up positive
        Drop,                  // a file dropped on the window, its path in `name`
    } type;
    // Key, axis, pad button, or UI object name; empty for pointer and quit.
    std::string name;
    float value = 0;      // axis value, -1..1; for Wheel, notches (-100..100, not 0)
    float x = 0, y = 0;   // pointer position in screen pixels, top-left origin
    int pointerId = 0;    // finger id for multi-touch
    bool secondary = false; // the mouse's right button
    int line = 0;         // 1-based line in the script, for messages
};

struct ScriptError {
    std::string file;
    int line; // 0 when the file itself could not be read
    std::string reason;
    // "FILE:LINE: reason"
    std::string message() const;
};

using ScriptResult = std::variant<std::vector<ScriptEvent>, ScriptError>;

// The most a script may hold: far beyond any recording (a computer player's
// hour is about 70,000 lines, 2 MB), and a bound on what reading one costs
// (a 136 MB file once took 888 MB). Past either, the script is refused.
inline constexpr std::size_t kMaxScriptBytes = 32u << 20;
inline constexpr std::size_t kMaxScriptEvents = 1'000'000;

// Events sorted by time; lines with equal times keep their order in the text.
// The first line that does not parse is the error.
ScriptResult parseInputScript(std::string_view text, const std::string& fileName);
ScriptResult loadInputScript(const std::filesystem::path& path);

// Pointer coordinates past this many pixels either way are refused: far
// beyond any screen, and still exact as floats.
inline constexpr double kMaxPointerPixels = 1e6;

// The names the script accepts, in the order the docs list them.
const std::vector<std::string_view>& scriptKeyNames();
const std::vector<std::string_view>& scriptPadButtonNames();

} // namespace engine
