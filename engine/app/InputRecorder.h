#pragma once
// --record FILE: every input of a run, as an input script that replays it.
//
// The recorder watches the input layer (keys, pad buttons, the stick, axes,
// pointers: whoever feeds them, the platform, the script or the computer
// player, but not the main menu's demonstration, which a replay plays again
// by itself), the script's clicks and its presses that missed their object,
// and the focus and pause notes, and
// writes each as a script line stamped with the clock of the frame it came
// in. Every input reaches the game at the start of a frame, and the runner
// delivers a script line at the start of the first frame whose clock has
// reached its time, so a line stamped with its frame's clock comes back in
// that same frame. The first line is a comment with the seed and the flags
// that replay the run; the last one is the `quit` at the clock the run ended.
//
// What was written is flushed before each frame runs, so a crash in the
// frame, or an error, leaves every input up to it on disk.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input/Input.h"

namespace engine {

class InputRecorder : public InputObserver {
public:
    ~InputRecorder() override;
    // Creates the file and writes the header; false (and `error`) if it cannot.
    bool open(const std::string& path, const std::string& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // The clock of the frame now being fed, and of the one before it.
    void setClock(double now, double previous) {
        now_ = now;
        previous_ = previous;
    }
    void onKey(Key k, bool down) override;
    void onPad(PadButton b, bool down) override;
    void onStick(float x, float y) override;
    void onAxis(const std::string& name, float value) override;
    void onPointer(const PointerEvent& e) override;
    void onRaw(bool pad, const std::string& name) override;
    void onWheel(int notches) override;
    void onDrop(const std::string& path) override;
    // A script's `click`, or a `press` that found no object (one that did
    // comes in as its pointer down and up).
    void onButton(bool click, const std::string& name);
    void onFocus(bool gained);
    void onPause(bool background);
    // Writes what is buffered to disk.
    void flush();
    // The `quit` line at `clock`, flushed, and the file closed.
    void close(double clock);

    // The shortest decimal that the script reads back inside (previous, now]
    // (with the runner's 1e-9 slack), so the event lands in the same frame.
    static std::string timeText(double now, double previous);
    // The shortest decimal that reads back as exactly `v` as a float.
    static std::string valueText(float v);

private:
    void line(const std::string& event);
    FILE* file_ = nullptr;
    std::string buffer_;
    double now_ = 0, previous_ = -1;
};

} // namespace engine
