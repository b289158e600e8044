/*
 * Reads an input script into a list of events sorted by time, or into one error that names the
 * file, the line and the reason. loadInputScript() checks the file and reads it up to a size
 * limit, then passes the text to parseInputScript(), which cuts it into lines. Each line goes
 * through tokenize(), and a line with tokens left goes through parseLine(), which fills one
 * ScriptEvent or returns the reason it cannot. The first bad line ends the parse, so a caller gets
 * the whole script or none of it.
 */
#include "engine/app/InputScript.h"

#include "engine/core/Decimal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace {

using Type = ScriptEvent::Type;

// The exact spellings allowed after "key"; case counts. The same list is printed in the error for
// an unknown name and handed out by scriptKeyNames(), so a name added here shows up in both.
const std::vector<std::string_view> kKeys = {"Up", "Down", "Left",  "Right",  "W",      "A",   "S",
                                             "D",  "Space", "Escape", "Return", "F11", "Back",
                                             "P",  "M",     "1",      "2",      "3",   "4",
                                             "5",  "6",     "Z",      "Y",      "Ctrl"};
const std::vector<std::string_view> kPadButtons = {"South",  "East",     "West",     "North",
                                                   "Start",  "Back",     "DPadUp",   "DPadDown",
                                                   "DPadLeft", "DPadRight", "LeftShoulder", "RightShoulder"};

bool known(const std::vector<std::string_view>& names, std::string_view n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

std::string joined(const std::vector<std::string_view>& names) {
    std::string out;
    for (auto n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

std::string q(std::string_view s) { return "'" + std::string(s) + "'"; }

// Text for error messages only. The check itself uses kMaxPointerPixels, so the two have to be
// changed together.
const std::string kPointerRange = "[-1000000, 1000000]";

// Plain decimals only ("2", "0.50", "-1", ".5"): no exponents, no inf or nan,
// so a typo cannot slip through as a strange but valid number.
std::optional<double> parseNumber(std::string_view s) { return parseDecimal(s, DecimalForm::Plain); }

// Accepts digits only, so a sign, a point or an empty word is refused before from_chars sees it. A
// number too large for int makes from_chars report an error, which also gives nullopt. The wheel
// event uses this for its notches too.
std::optional<int> parseFingerId(std::string_view s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The tokens are views into the caller's text, not copies, so that text has to outlive them. A '#'
// starts a comment anywhere, even inside a word: "drop a#b" yields "drop" and "a". Counting '\r'
// as a space lets files with Windows line ends parse the same way.
std::vector<std::string_view> tokenize(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    std::size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !space(line[i])) ++i;
        // Nothing is added when the line ended in spaces, where the word search stops at once with
        // i equal to start.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Parses one line that has at least one token; returns the reason on failure.
std::optional<std::string> parseLine(const std::vector<std::string_view>& t, ScriptEvent& ev) {
    // n counts tokens from the start of the line, the time and the event kind included: an event
    // with one argument asks for 3. Each check has to come before the code that indexes the token
    // it covers.
    const auto missing = [&](std::size_t n, const std::string& what) -> std::optional<std::string> {
        if (t.size() < n) return "missing argument: " + what;
        return std::nullopt;
    };
    // Here n is the number of tokens the event uses. Whatever follows is refused and quoted in
    // full, so "2 quit now please" fails with 'now please' in the message rather than being partly
    // ignored.
    const auto extra = [&](std::size_t n) -> std::optional<std::string> {
        if (t.size() <= n) return std::nullopt;
        std::string rest;
        for (std::size_t k = n; k < t.size(); ++k) rest += (rest.empty() ? "" : " ") + std::string(t[k]);
        return "extra tokens after the event: " + q(rest);
    };

    // t[0] exists because parseInputScript() skips lines without tokens.
    const auto time = parseNumber(t[0]);
    if (!time) return "bad number " + q(t[0]) + " for the time";
    if (*time < 0) return "negative time " + std::string(t[0]);
    ev.time = *time;
    if (auto e = missing(2, "an event kind after the time")) return e;
    const std::string_view kind = t[1];

    if (kind == "key" || kind == "pad") {
        const bool key = kind == "key";
        // Keys and pad buttons share one grammar and differ only in the name list, the wording and
        // the event type. The action is checked before the name, so a line with both wrong reports
        // the action.
        const auto& names = key ? kKeys : kPadButtons;
        const std::string what = key ? "key name" : "pad button name";
        if (auto e = missing(3, std::string(kind) + " needs down or up")) return e;
        if (t[2] != "down" && t[2] != "up")
            return "unknown " + std::string(kind) + " action " + q(t[2]) + " (expected down or up)";
        const bool down = t[2] == "down";
        if (auto e = missing(4, std::string(kind) + " " + std::string(t[2]) + " needs a " + what)) return e;
        if (!known(names, t[3])) return "unknown " + what + " " + q(t[3]) + " (known: " + joined(names) + ")";
        if (auto e = extra(4)) return e;
        ev.type = key ? (down ? Type::KeyDown : Type::KeyUp) : (down ? Type::PadDown : Type::PadUp);
        ev.name = std::string(t[3]);
        return std::nullopt;
    }

    if (kind == "raw") {
        if (auto e = missing(3, "raw needs key or pad")) return e;
        if (t[2] != "key" && t[2] != "pad") return "unknown raw device " + q(t[2]) + " (expected key or pad)";
        if (auto e = missing(4, "raw " + std::string(t[2]) + " needs the platform's name for it")) return e;
        if (auto e = extra(4)) return e;
        // The name is kept as written and not looked up in a list, since it is the platform's own;
        // only the device word is checked.
        ev.type = t[2] == "key" ? Type::RawKey : Type::RawPad;
        ev.name = std::string(t[3]);
        return std::nullopt;
    }

    if (kind == "axis") {
        if (auto e = missing(3, "axis needs Horizontal or Vertical")) return e;
        if (t[2] != "Horizontal" && t[2] != "Vertical")
            return "unknown axis name " + q(t[2]) + " (expected Horizontal or Vertical)";
        if (auto e = missing(4, "axis needs a value from -1 to 1")) return e;
        const auto v = parseNumber(t[3]);
        if (!v) return "bad number " + q(t[3]) + " for the axis value";
        // The range is checked on the double, before narrowing to float, so a value just above 1
        // cannot round down to 1 and pass.
        if (*v < -1.0 || *v > 1.0) return "axis value " + std::string(t[3]) + " out of range [-1, 1]";
        if (auto e = extra(4)) return e;
        ev.type = Type::Axis;
        ev.name = std::string(t[2]);
        ev.value = static_cast<float>(*v);
        return std::nullopt;
    }

    if (kind == "stick") {
        // The gamepad's stick, both axes at once (a recording writes these).
        if (auto e = missing(4, "stick needs X and Y from -1 to 1")) return e;
        const auto x = parseNumber(t[2]);
        if (!x) return "bad number " + q(t[2]) + " for the stick's X";
        const auto y = parseNumber(t[3]);
        if (!y) return "bad number " + q(t[3]) + " for the stick's Y";
        // Both numbers are parsed before either range is checked, so the message can show the pair
        // together.
        if (*x < -1.0 || *x > 1.0 || *y < -1.0 || *y > 1.0)
            return "stick value " + std::string(t[2]) + " " + std::string(t[3]) + " out of range [-1, 1]";
        if (auto e = extra(4)) return e;
        ev.type = Type::Stick;
        ev.x = static_cast<float>(*x);
        ev.y = static_cast<float>(*y);
        return std::nullopt;
    }

    if (kind == "pointer") {
        if (auto e = missing(3, "pointer needs down, drag or up")) return e;
        if (t[2] == "down")
            ev.type = Type::PointerDown;
        else if (t[2] == "drag")
            ev.type = Type::PointerDrag;
        else if (t[2] == "up")
            ev.type = Type::PointerUp;
        else
            return "unknown pointer action " + q(t[2]) + " (expected down, drag or up)";
        if (auto e = missing(5, "pointer " + std::string(t[2]) + " needs X and Y")) return e;
        const auto x = parseNumber(t[3]);
        if (!x) return "bad number " + q(t[3]) + " for X";
        if (std::fabs(*x) > kMaxPointerPixels) return "X " + std::string(t[3]) + " out of range " + kPointerRange;
        const auto y = parseNumber(t[4]);
        if (!y) return "bad number " + q(t[4]) + " for Y";
        if (std::fabs(*y) > kMaxPointerPixels) return "Y " + std::string(t[4]) + " out of range " + kPointerRange;
        ev.x = static_cast<float>(*x);
        ev.y = static_cast<float>(*y);
        // next is the first token not yet used. The optional parts are taken in a fixed order, id
        // and then right: "1 pointer down 10 20 id 2 right" uses all eight tokens, while "right id
        // 2" stops after "right" and reports 'id 2' as extra.
        std::size_t next = 5;
        if (t.size() > next && t[next] == "id") {
            if (auto e = missing(next + 2, "id needs a finger number")) return e;
            const auto id = parseFingerId(t[next + 1]);
            if (!id) return "bad number " + q(t[next + 1]) + " for the finger id (expected a whole number, 0 or more)";
            ev.pointerId = *id;
            next += 2;
        }
        // The mouse's right button.
        if (t.size() > next && t[next] == "right") {
            ev.secondary = true;
            ++next;
        }
        // Whatever optional parts were taken, the line has to end here; with nothing left over,
        // extra() returns nullopt, which means success.
        return extra(next);
    }

    if (kind == "drop") {
        if (auto e = missing(3, "drop needs a file's path")) return e;
        if (auto e = extra(3)) return e;
        ev.type = Type::Drop;
        ev.name = std::string(t[2]);
        return std::nullopt;
    }

    if (kind == "wheel") {
        if (auto e = missing(3, "wheel needs a whole number of notches")) return e;
        const std::string_view n = t[2];
        // The sign is taken off first because parseFingerId() reads digits only. "-3" becomes 3
        // and is negated again below; "--3" leaves "-3", which is refused, and "-0" is refused as
        // zero.
        const bool negative = !n.empty() && n[0] == '-';
        const auto steps = parseFingerId(negative ? n.substr(1) : n);
        if (!steps || *steps == 0 || *steps > 100)
            return "bad number " + q(n) + " for the wheel (expected a whole number of notches, -100 to 100, not 0)";
        if (auto e = extra(3)) return e;
        ev.type = Type::Wheel;
        ev.value = static_cast<float>(negative ? -*steps : *steps);
        return std::nullopt;
    }

    if (kind == "press" || kind == "click") {
        if (auto e = missing(3, std::string(kind) + " needs a UI object name")) return e;
        if (auto e = extra(3)) return e;
        // Only the shape of the line is checked here. The name is stored without testing whether
        // such an object exists.
        ev.type = kind == "press" ? Type::Press : Type::Click;
        ev.name = std::string(t[2]);
        return std::nullopt;
    }

    if (kind == "focus" || kind == "app") {
        // Both kinds are a two-way switch, so one branch handles them with their own pair of
        // words. After the check above it, anything that is not the off word has to be the on
        // word.
        const bool focus = kind == "focus";
        const char* on = focus ? "gained" : "foreground";
        const char* off = focus ? "lost" : "background";
        if (auto e = missing(3, std::string(kind) + " needs " + off + " or " + on)) return e;
        if (t[2] != on && t[2] != off)
            return "unknown " + std::string(kind) + " change " + q(t[2]) + " (expected " + off + " or " + on + ")";
        if (auto e = extra(3)) return e;
        const bool lost = t[2] == off;
        ev.type = focus ? (lost ? Type::FocusLost : Type::FocusGained) : (lost ? Type::AppBackground : Type::AppForeground);
        return std::nullopt;
    }

    if (kind == "quit") {
        if (auto e = extra(2)) return e;
        ev.type = Type::Quit;
        return std::nullopt;
    }

    // A new event kind needs its own branch above and its word added to this list.
    return "unknown event kind " + q(kind) + " (expected key, axis, stick, pad, pointer, wheel, drop, press, click, focus, app or quit)";
}

} // namespace

std::string ScriptError::message() const { return file + ":" + std::to_string(line) + ": " + reason; }

const std::vector<std::string_view>& scriptKeyNames() { return kKeys; }
const std::vector<std::string_view>& scriptPadButtonNames() { return kPadButtons; }

// The text is only read during the call: events store names as their own strings, so the caller
// may free it afterwards. An empty text gives an empty list, not an error.
ScriptResult parseInputScript(std::string_view text, const std::string& fileName) {
    // Some editors start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<ScriptEvent> events;
    int lineNo = 0;
    std::size_t pos = 0;
    // The test is <= so that the last line is handled with or without a newline. "1 quit" has 6
    // characters, so pos becomes 7 and the loop ends; "1 quit\n" has 7, so one more pass sees an
    // empty line and skips it.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        const auto tokens = tokenize(text.substr(pos, end - pos));
        pos = end + 1;
        if (tokens.empty()) continue;
        ScriptEvent ev{};
        ev.line = lineNo;
        if (auto reason = parseLine(tokens, ev)) return ScriptError{fileName, lineNo, *reason};
        // Checked just before adding, so a script with exactly kMaxScriptEvents events is
        // accepted, and blank or comment lines do not count.
        if (events.size() == kMaxScriptEvents)
            return ScriptError{fileName, lineNo,
                               "more than " + std::to_string(kMaxScriptEvents) +
                                   " events; an input script may hold at most that many"};
        events.push_back(std::move(ev));
    }
    // Lines may stand in any order in the file. The sort has to be stable: events with equal times
    // keep their file order, so a key's down and up stamped with the same time do not swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

ScriptResult loadInputScript(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // A missing file has its own file type, so it is told apart from other failures first.
    // Directories and devices are refused before anything is opened.
    const auto st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return ScriptError{name, 0, "no such file"};
    if (st.type() != std::filesystem::file_type::regular)
        return ScriptError{name, 0, ec ? "cannot read the file: " + ec.message() : "not a regular file"};
    // If the size cannot be read, ec is set, and both the early size check and the reserve below
    // are skipped. The limit inside the read loop still applies.
    const auto size = std::filesystem::file_size(path, ec);
    const std::string limit = "an input script may have at most " + std::to_string(kMaxScriptBytes) + " bytes (" +
                              std::to_string(kMaxScriptBytes >> 20) + " MiB)";
    if (!ec && size > kMaxScriptBytes)
        return ScriptError{name, 0, "the file has " + std::to_string(size) + " bytes; " + limit};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{name, 0, "cannot open the file: " + std::generic_category().message(errno)};
    // Read straight into one string, and no further than the bound: a file
    // that grew since its size was taken is refused the same way.
    std::string bytes;
    if (!ec) bytes.reserve(static_cast<std::size_t>(size));
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes are
        // in the chunk. gcount() gives their number, so they are added before the loop condition
        // ends the loop.
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxScriptBytes) return ScriptError{name, 0, "the file grew while it was read; " + limit};
    }
    // Reaching the end of the file also stops the loop, so only bad(), a real read error, counts
    // as a failure.
    if (in.bad()) return ScriptError{name, 0, "cannot read the file: " + std::generic_category().message(errno)};
    return parseInputScript(bytes, name);
}

} // namespace engine
