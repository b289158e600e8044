/*
 * Turns input callbacks into script text collected in buffer_, which flush() writes out. The
 * callbacks build an event's words and hand them to line(), which puts the current frame's time in
 * front; a dropped path or raw name that cannot be a single script word becomes a comment line
 * instead. open() has to succeed first, because without a file events are dropped, and setClock()
 * has to run before a frame's events, because line() takes its time from there.
 */
#include "engine/app/InputRecorder.h"

#include "engine/core/Decimal.h"

#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// As the script reader reads it back.
double readBack(const std::string& s) { return parseDecimal(s, DecimalForm::Plain).value_or(0); }

std::string fixed(double v, int decimals) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The button's value is the index into this table, so the order here has to follow PadButton's. A
// value past the end gives "?".
const char* padName(PadButton b) {
    static constexpr const char* kNames[] = {"South", "East", "West", "North", "Start",
                                             "Back", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
                                             "LeftShoulder", "RightShoulder"};
    const auto i = static_cast<size_t>(b);
    return i < std::size(kNames) ? kNames[i] : "?";
}
} // namespace

// A run that never reached close() still gets its buffered lines on disk, but no quit line.
InputRecorder::~InputRecorder() {
    if (file_) {
        flush();
        std::fclose(file_);
    }
}

std::string InputRecorder::timeText(double now, double previous) {
    constexpr double kSlack = 1e-9; // the runner's own
    // Decimals are added until the text reads back inside the frame. With now = 1/60 and previous
    // = 0, "0.017" is too late, and so is every rounding up to eight decimals; "0.016666667" is
    // within the slack.
    for (int d = 3; d <= 17; ++d) {
        const std::string s = fixed(now, d);
        const double t = readBack(s);
        if (t <= now + kSlack && t > previous + kSlack) return s;
    }
    // Reached when no text can fit, for example when now equals previous.
    return fixed(now, 17);
}

std::string InputRecorder::valueText(float v) {
    for (int d = 1; d <= 60; ++d) {
        std::string s = fixed(static_cast<double>(v), d);
        if (static_cast<float>(readBack(s)) == v) {
            // Negative zero compares equal to zero, so it stops at one decimal with its sign still
            // on.
            if (s == "-0.0") s = "0.0";
            return s;
        }
    }
    return fixed(static_cast<double>(v), 60);
}

bool InputRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    buffer_ = header;
    flush();
    return true;
}

void InputRecorder::line(const std::string& event) {
    if (!file_) return;
    buffer_ += timeText(now_, previous_);
    buffer_ += ' ';
    buffer_ += event;
    buffer_ += '\n';
}

void InputRecorder::onKey(Key k, bool down) { line(std::string("key ") + (down ? "down " : "up ") + Input::keyName(k)); }

void InputRecorder::onPad(PadButton b, bool down) { line(std::string("pad ") + (down ? "down " : "up ") + padName(b)); }

void InputRecorder::onStick(float x, float y) { line("stick " + valueText(x) + " " + valueText(y)); }

void InputRecorder::onAxis(const std::string& name, float value) { line("axis " + name + " " + valueText(value)); }

void InputRecorder::onPointer(const PointerEvent& e) {
    const char* phase = e.phase == PointerEvent::Phase::Down ? "down" : e.phase == PointerEvent::Phase::Drag ? "drag" : "up";
    std::string s = std::string("pointer ") + phase + " " + valueText(e.screen.x) + " " + valueText(e.screen.y);
    // The id goes before "right" because the script parser looks for them in that order.
    if (e.pointerId != 0) s += " id " + std::to_string(e.pointerId);
    if (e.secondary) s += " right";
    line(s);
}

void InputRecorder::onWheel(int notches) { line("wheel " + std::to_string(notches)); }

void InputRecorder::onDrop(const std::string& path) {
    // One token, as the script reads it back.
    if (path.empty() || path.find_first_of(" \t#") != std::string::npos) {
        // This bypasses line(), so it checks for the file itself and carries no time.
        if (file_) buffer_ += "# not replayable: drop '" + path + "'\n";
        return;
    }
    line("drop " + path);
}

void InputRecorder::onRaw(bool pad, const std::string& name) {
    // A script word is one token: a name with a space in it ("Left Shift")
    // cannot be written back, and is noted instead.
    if (name.empty() || name.find_first_of(" \t#") != std::string::npos) {
        if (file_) buffer_ += "# not replayable: raw " + std::string(pad ? "pad " : "key ") + "'" + name + "'\n";
        return;
    }
    line(std::string("raw ") + (pad ? "pad " : "key ") + name);
}

void InputRecorder::onButton(bool click, const std::string& name) { line((click ? "click " : "press ") + name); }

void InputRecorder::onFocus(bool gained) { line(gained ? "focus gained" : "focus lost"); }

void InputRecorder::onPause(bool background) { line(background ? "app background" : "app foreground"); }

void InputRecorder::flush() {
    if (!file_ || buffer_.empty()) return;
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    std::fflush(file_);
    buffer_.clear();
}

void InputRecorder::close(double clock) {
    if (!file_) return;
    now_ = clock;
    line("quit");
    flush();
    std::fclose(file_);
    // With the pointer cleared, later events, a second close() and the destructor do nothing.
    file_ = nullptr;
}

} // namespace engine
