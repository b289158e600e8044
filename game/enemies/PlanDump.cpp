/*
 * Writes planner requests to one text file, storing each field as a difference from the one
 * before. A single sink holds the open file and the last field written, so record() can choose
 * between a full "field" line and a short list of changed cells on the "plan" line. Nothing is
 * written until open() succeeds, and close() resets that shared state.
 */
#include "game/enemies/PlanDump.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace game::plandump {

namespace {

struct Sink {
    std::FILE* file = nullptr;
    Grid last;                 // the field as the file stands after its last line
    std::string world;
    int level = -1;
    bool refusedCode = false;  // logged once
    ~Sink() {
        if (file) std::fclose(file);
    }
};

Sink& sink() {
    static Sink s;
    return s;
}

// One character a code: 0-9, then a-z for 10..35.
char codeChar(int32_t c) { return static_cast<char>(c < 10 ? '0' + c : 'a' + (c - 10)); }
// Keeps codeChar() inside its alphabet: 35 gives 'z', while 36 would run past it to '{'.
bool writable(int32_t c) { return c >= 0 && c < 36; }

} // namespace

bool open(const std::string& path) {
    close();
    Sink& s = sink();
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file) {
        engine::Log::error("--dump-plans: cannot write " + path);
        return false;
    }
    std::fputs("steel-plans 1\n", s.file);
    return true;
}

bool isOpen() { return sink().file != nullptr; }

void close() {
    Sink& s = sink();
    if (s.file) std::fclose(s.file);
    // The temporary holds a null file, so its destructor closes nothing; the reset also re-arms
    // the one-time error.
    s = Sink{};
}

void record(const Grid& live, int startX, int startY, int targetX, int targetY, const std::string& world, int level) {
    Sink& s = sink();
    if (!s.file) return;
    // Checked before any output, so a refused field leaves both the file and `last` untouched and
    // later differences still apply.
    for (int32_t c : live.cells)
        if (!writable(c)) {
            if (!s.refusedCode) engine::Log::error("--dump-plans: a field holds the code " + std::to_string(c) +
                                                   ", which the plan dump cannot write; such plans are left out");
            s.refusedCode = true;
            return;
        }
    if (world != s.world || level != s.level) {
        std::fprintf(s.file, "level %s %d\n", world.empty() ? "-" : world.c_str(), level);
        s.world = world;
        s.level = level;
    }
    // A whole field when the shape changes or most of it did; else only the
    // cells that changed since the last line, which is most plans.
    std::string changed;
    // With 400 cells, 100 changes still go out as a list; the 101st ends the scan and forces a
    // full field.
    size_t count = 0;
    const bool sameShape = s.last.rows == live.rows && s.last.cols == live.cols;
    if (sameShape)
        for (size_t i = 0; i < live.cells.size() && count * 4 <= live.cells.size(); ++i)
            if (live.cells[i] != s.last.cells[i]) {
                changed += " " + std::to_string(i) + ":" + codeChar(live.cells[i]);
                ++count;
            }
    if (!sameShape || count * 4 > live.cells.size()) {
        std::string cells;
        cells.reserve(live.cells.size());
        for (int32_t c : live.cells) cells += codeChar(c);
        std::fprintf(s.file, "field %d %d %s\n", live.cols, live.rows, cells.c_str());
        // The field line already carries these cells, so the plan line lists none.
        changed.clear();
        s.last = live;
    } else {
        s.last.cells = live.cells;
    }
    std::fprintf(s.file, "plan %d %d %d %d%s\n", startX, startY, targetX, targetY, changed.c_str());
}

} // namespace game::plandump
