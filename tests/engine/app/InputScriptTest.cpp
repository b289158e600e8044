// Input scripts drive every scenario test, so a line must mean exactly one
// thing and a wrong line must say where and why before the run starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

using namespace engine;
using Type = ScriptEvent::Type;

namespace {

// Parses text that the caller holds to be valid and hands back its events. A value-returning
// function can't use the ASSERT macros, so an error is recorded with ADD_FAILURE and an empty list
// returned; the test is then marked failed even where the caller expects no events, and callers
// that index must check the size first.
std::vector<ScriptEvent> parseOk(const std::string& text) {
    auto r = parseInputScript(text, "test.txt");
    if (const auto* e = std::get_if<ScriptError>(&r)) {
        ADD_FAILURE() << "unexpected error: " << e->message();
        return {};
    }
    // By here the variant does not hold a ScriptError, so this get cannot throw.
    return std::get<std::vector<ScriptEvent>>(r);
}

} // namespace

// Runs one table row at a time through the parser and compares the whole event, so a row also pins
// the fields its line does not mention: they must come out as zero or an empty name.
TEST(InputScript, ValidLines) {
    struct Case {
        const char* line;
        double time;
        Type type;
        const char* name;
        // An axis row fills value, a pointer row fills x and y. The others leave all three at 0,
        // and the parser must do so too.
        float value, x, y;
        // 0 is also what a pointer line without an id gives, so "id 3" and "id 1" are the rows
        // that show the number is really read.
        int pointerId;
    };
    // The rows near the limits matter most: axis values of exactly -1 and 1 and coordinates of
    // exactly -1000000 and 1000000 are still taken. Raw names are kept as written, so
    // "rightshoulder" passes here although the pad events spell it RightShoulder. The rows with
    // tabs, repeated blanks, "7.", a trailing carriage return and a comment that touches the last
    // word pin how a line is split.
    const Case cases[] = {
        {"0.50 key down Up", 0.5, Type::KeyDown, "Up", 0, 0, 0, 0},
        {"1.20 key up Up", 1.2, Type::KeyUp, "Up", 0, 0, 0, 0},
        {"3 key down F11", 3, Type::KeyDown, "F11", 0, 0, 0, 0},
        {"0 key down Back", 0, Type::KeyDown, "Back", 0, 0, 0, 0},
        {"1 key up Return", 1, Type::KeyUp, "Return", 0, 0, 0, 0},
        {"2.00 axis Horizontal -1", 2, Type::Axis, "Horizontal", -1, 0, 0, 0},
        {"2 axis Vertical 0.25", 2, Type::Axis, "Vertical", 0.25f, 0, 0, 0},
        {"2 axis Vertical 1", 2, Type::Axis, "Vertical", 1, 0, 0, 0},
        {"2.00 pad down South", 2, Type::PadDown, "South", 0, 0, 0, 0},
        {"2.5 pad up DPadLeft", 2.5, Type::PadUp, "DPadLeft", 0, 0, 0, 0},
        {"2.5 pad down Back", 2.5, Type::PadDown, "Back", 0, 0, 0, 0},
        {"3.00 pointer down 640 360", 3, Type::PointerDown, "", 0, 640, 360, 0},
        {"3.05 pointer drag 12.5 .75 id 3", 3.05, Type::PointerDrag, "", 0, 12.5f, 0.75f, 3},
        {"3.10 pointer up -4 800 id 1", 3.1, Type::PointerUp, "", 0, -4, 800, 1},
        {"4.00 press Fire1", 4, Type::Press, "Fire1", 0, 0, 0, 0},
        {"4.50 click ButtonContinue", 4.5, Type::Click, "ButtonContinue", 0, 0, 0, 0},
        {"9.00 quit", 9, Type::Quit, "", 0, 0, 0, 0},
        {"5 focus lost", 5, Type::FocusLost, "", 0, 0, 0, 0},
        {"5.5 focus gained", 5.5, Type::FocusGained, "", 0, 0, 0, 0},
        {"6 app background", 6, Type::AppBackground, "", 0, 0, 0, 0},
        {"6.5 app foreground", 6.5, Type::AppForeground, "", 0, 0, 0, 0},
        {"7 raw key J", 7, Type::RawKey, "J", 0, 0, 0, 0},
        {"7 raw pad rightshoulder", 7, Type::RawPad, "rightshoulder", 0, 0, 0, 0},
        {"3 pointer down -1000000 1000000", 3, Type::PointerDown, "", 0, -1e6f, 1e6f, 0},
        {"\t 7.  key   down\tSpace  # held to fire\r", 7, Type::KeyDown, "Space", 0, 0, 0, 0},
        {"8 key down Escape# no space before the comment", 8, Type::KeyDown, "Escape", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the trace is what tells which script line failed.
        SCOPED_TRACE(c.line);
        const auto events = parseOk(std::string("# header\n") + c.line);
        // Must stay an ASSERT: events[0] below would read past the end of an empty list. It also
        // ends the test at the first such row, so later rows are not run.
        ASSERT_EQ(events.size(), 1u);
        const ScriptEvent& e = events[0];
        // Times are doubles and are compared within a few units in the last place, so the parser
        // need not round 3.05 exactly as the compiler does. The float fields below get the same
        // tolerance at float precision.
        EXPECT_DOUBLE_EQ(e.time, c.time);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.name, c.name);
        EXPECT_FLOAT_EQ(e.value, c.value);
        EXPECT_FLOAT_EQ(e.x, c.x);
        EXPECT_FLOAT_EQ(e.y, c.y);
        EXPECT_EQ(e.pointerId, c.pointerId);
        EXPECT_EQ(e.line, 2);
    }
}

// The level editor's lines: its keys and pad buttons, the mouse's right
// button (after the finger id when both are given) and the wheel.
TEST(InputScript, TheEditorsKeysButtonsAndWheel) {
    // Leaves out the time and the coordinates, which are not compared here, and adds the mouse
    // button.
    struct Case {
        const char* line;
        Type type;
        const char* name;
        // Carries the wheel's notches with their sign, so "wheel -100" gives -100; it is 0 for the
        // other kinds.
        float value;
        int pointerId;
        // True only for rows whose line ends in the word right; "1 pointer up 4 5 id 2" shows that
        // an id alone does not set it.
        bool secondary;
    };
    // Key names include digits, but not all of them: 1 and 6 are taken here while the table of bad
    // lines has 7 refused. -100 is the wheel's lowest accepted count, as -101 is refused there.
    const Case cases[] = {
        {"1 key down 1", Type::KeyDown, "1", 0, 0, false},   {"1 key up 6", Type::KeyUp, "6", 0, 0, false},
        {"1 key down Ctrl", Type::KeyDown, "Ctrl", 0, 0, false}, {"1 key down Z", Type::KeyDown, "Z", 0, 0, false},
        {"1 key down Y", Type::KeyDown, "Y", 0, 0, false},
        {"1 pad down LeftShoulder", Type::PadDown, "LeftShoulder", 0, 0, false},
        {"1 pad up RightShoulder", Type::PadUp, "RightShoulder", 0, 0, false},
        {"1 pointer down 4 5 right", Type::PointerDown, "", 0, 0, true},
        {"1 pointer drag 4 5 id 2 right", Type::PointerDrag, "", 0, 2, true},
        {"1 pointer up 4 5 id 2", Type::PointerUp, "", 0, 2, false},
        {"1 wheel 3", Type::Wheel, "", 3, 0, false},          {"1 drop levels/fort.png", Type::Drop, "levels/fort.png", 0, 0, false},          {"1 wheel -100", Type::Wheel, "", -100, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto events = parseOk(c.line);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, c.type);
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_FLOAT_EQ(events[0].value, c.value);
        EXPECT_EQ(events[0].pointerId, c.pointerId);
        EXPECT_EQ(events[0].secondary, c.secondary);
    }
}

// Each row is a line that must be refused, with a piece of the reason it must give. Adding a key,
// button or event kind to the parser may turn a row here into a valid line.
TEST(InputScript, BadLinesNameTheLineAndTheReason) {
    struct Case {
        // A std::string rather than a const char*, because two of the rows' texts are put together
        // at run time with a run of forty zeros.
        std::string line;
        std::string reason;
    };
    // Names are case-sensitive ('Key' and 'up' are unknown), and numbers are plain decimals: an
    // exponent, a comma, nan and inf are all bad numbers rather than values out of range. Order
    // counts as well: after "right" an id is an extra token, though "id 2 right" is valid.
    const Case cases[] = {
        {"1 jump", "unknown event kind 'jump'"},
        {"1 Key down Up", "unknown event kind 'Key'"},
        {"1 key down up", "unknown key name 'up'"},
        {"1 raw mouse J", "unknown raw device 'mouse'"},
        {"1 raw key", "raw key needs the platform's name for it"},
        {"1 raw key Left Shift", "extra tokens after the event"},
        {"1 key down Enter", "unknown key name 'Enter'"},
        {"1 key press Up", "unknown key action 'press'"},
        {"1 pad down A", "unknown pad button name 'A'"},
        {"1 pad down Select", "unknown pad button name"},
        {"1 axis Sideways 0.5", "unknown axis name 'Sideways'"},
        {"1 pointer move 1 2", "unknown pointer action 'move'"},
        {"x key down Up", "bad number 'x' for the time"},
        {"1e3 key down Up", "bad number '1e3' for the time"},
        {"1,5 key down Up", "bad number '1,5'"},
        {"1.2.3 quit", "bad number '1.2.3'"},
        {"- quit", "bad number '-'"},
        {"1 axis Horizontal abc", "bad number 'abc' for the axis value"},
        {"1 axis Horizontal nan", "bad number 'nan'"},
        {"1 axis Horizontal inf", "bad number 'inf'"},
        {"1 pointer down 10 y", "bad number 'y' for Y"},
        {"1 pointer down 10 20 id two", "bad number 'two' for the finger id"},
        {"1 pointer down 10 20 id -1", "bad number '-1' for the finger id"},
        {"-0.5 quit", "negative time -0.5"},
        {"1 axis Horizontal 1.5", "axis value 1.5 out of range"},
        {"1 axis Vertical -1.01", "axis value -1.01 out of range"},
        {"1", "missing argument: an event kind"},
        {"1 key", "missing argument: key needs down or up"},
        {"1 key down", "missing argument: key down needs a key name"},
        {"1 pad up", "missing argument: pad up needs a pad button name"},
        {"1 axis", "missing argument"},
        {"1 axis Horizontal", "missing argument: axis needs a value"},
        {"1 pointer down 5", "missing argument: pointer down needs X and Y"},
        {"1 pointer up 1 2 id", "missing argument: id needs a finger number"},
        {"1 press", "missing argument: press needs a UI object name"},
        {"1 click", "missing argument: click needs a UI object name"},
        {"1 quit now", "extra tokens after the event: 'now'"},
        {"1 key down Up Down", "extra tokens after the event: 'Down'"},
        {"1 press Fire1 Fire2", "extra tokens"},
        {"1 axis Horizontal 1 0", "extra tokens"},
        {"1 pointer up 1 2 finger 3", "extra tokens after the event: 'finger 3'"},
        {"1 pointer up 1 2 id 3 4", "extra tokens after the event: '4'"},
        {"1 focus away", "unknown focus change 'away' (expected lost or gained)"},
        {"1 app", "missing argument: app needs background or foreground"},
        {"1 focus lost now", "extra tokens"},
        // Past float range a coordinate would turn into infinity.
        {"1 pointer down 1" + std::string(40, '0') + " 5", "X 1" + std::string(40, '0') + " out of range"},
        {"1 pointer drag 5 -1000000.5", "Y -1000000.5 out of range [-1000000, 1000000]"},
        {"1 pointer down 1 2 right id 3", "extra tokens after the event: 'id 3'"},
        {"1 pointer down 1 2 left", "extra tokens after the event: 'left'"},
        {"1 wheel", "wheel needs a whole number of notches"},
        {"1 wheel 0", "bad number '0' for the wheel"},
        {"1 wheel 1.5", "bad number '1.5' for the wheel"},
        {"1 wheel -101", "bad number '-101' for the wheel"},
        {"1 wheel 2 3", "extra tokens after the event: '3'"},
        {"1 key down 7", "unknown key name '7'"},
        {"1 drop", "drop needs a file's path"},
        {"1 drop a b", "extra tokens after the event: 'b'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A good line first and a good line after: the error is on line 3.
        const std::string text = std::string("0 key down Up\n\n") + c.line + "\n9 quit\n";
        auto r = parseInputScript(text, "levels/run.txt");
        // Points into r, so r has to outlive the checks below; it is null if the bad line was
        // accepted.
        const auto* e = std::get_if<ScriptError>(&r);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->file, "levels/run.txt");
        EXPECT_EQ(e->line, 3);
        // A substring search, so a row may quote just the telling part, such as "extra tokens",
        // and leave the rest of the wording free.
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
        // Fixes the form file:line: reason, built from the same three fields checked above.
        EXPECT_EQ(e->message(), "levels/run.txt:3: " + e->reason);
    }
}

// Simultaneous events must come out in the order they were written, since a script may press and
// release at the same time.
TEST(InputScript, EventsAreSortedByTimeKeepingLineOrderForEqualTimes) {
    const auto events = parseOk("2 key down A\n"
                                "1 key down Up\n"
                                "2 key down D\n"
                                "0.5 key down W\n"
                                "2.0 key down S\n"
                                "1 key up Up\n");
    std::vector<std::string> order;
    for (const auto& e : events) order.push_back(e.name + "@" + std::to_string(e.line));
    EXPECT_EQ(order, (std::vector<std::string>{"W@4", "Up@2", "Up@6", "A@1", "D@3", "S@5"}));

    // Long enough that a sort which is only stable for short runs shows it.
    std::string text;
    // The times run 0.5, 2.5, 4.5, 1.5, 3.5 and repeat, so five distinct times are shared by 40
    // lines each, scattered through the text.
    for (int i = 0; i < 200; ++i) text += std::to_string((i * 7) % 5) + ".5 key down Space\n";
    const auto many = parseOk(text);
    ASSERT_EQ(many.size(), 200u);
    for (std::size_t i = 1; i < many.size(); ++i) {
        const auto& a = many[i - 1];
        const auto& b = many[i];
        // Equal times must have rising line numbers. Comparing doubles with == is sound here
        // because equal times come from identical text.
        ASSERT_TRUE(a.time < b.time || (a.time == b.time && a.line < b.line))
            << "line " << a.line << " at " << a.time << " before line " << b.line << " at " << b.time;
    }
}

// The text starts with a UTF-8 byte order mark, which must not keep the first line from being read
// as a comment.
TEST(InputScript, CommentsAndBlankLinesAreIgnored) {
    // The example from our design notes, with a few blank and comment lines.
    const auto events = parseOk("\xEF\xBB\xBF# menu run\n"
                                "\n"
                                "0.50 key down Up          # key names: Up Down Left Right\n"
                                "1.20 key up Up\n"
                                "   \t\r\n"
                                "2.00 axis Horizontal -1   # sets an axis directly\n"
                                "2.00 pad down South       # gamepad buttons\n"
                                "   # indented comment\n"
                                "3.00 pointer down 640 360 # screen pixels, top-left origin\n"
                                "3.10 pointer up 640 360\n"
                                "4.00 press Fire1          # pointer down then up\n"
                                "4.50 click ButtonContinue # invoke the click actions\n"
                                "9.00 quit");
    const std::vector<Type> types = {Type::KeyDown,   Type::KeyUp, Type::Axis,  Type::PadDown, Type::PointerDown,
                                     Type::PointerUp, Type::Press, Type::Click, Type::Quit};
    // The gaps are the skipped lines: 1 and 2 are a comment and a blank, 5 is only white space, 8
    // is an indented comment.
    const std::vector<int> lines = {3, 4, 6, 7, 9, 10, 11, 12, 13};
    ASSERT_EQ(events.size(), types.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, types[i]) << i;
        EXPECT_EQ(events[i].line, lines[i]) << i;
    }
    // A script without events is valid and gives an empty list, not an error.
    EXPECT_TRUE(parseOk("").empty());
    EXPECT_TRUE(parseOk("# nothing but a comment\n\n").empty());
}

// Goes through a real file in three states, good, bad and absent, and checks that the path given
// to the loader is the one its messages show.
TEST(InputScript, LoadsFromFileAndReportsAMissingOne) {
    std::string unique = "steel-input-script";
#if defined(__unix__) || defined(__APPLE__)
    unique += "-" + std::to_string(::getpid()); // two builds may test at once
#endif
    const auto dir = std::filesystem::temp_directory_path() / unique;
    std::filesystem::create_directories(dir);
    const auto file = dir / "run.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << "1 quit\n0.5 key down Space\n";
    auto ok = loadInputScript(file);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptEvent>>(ok));
    EXPECT_EQ(std::get<0>(ok).size(), 2u);

    std::ofstream(file) << "1 quit\n1 jump\n";
    auto bad = loadInputScript(file);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
    EXPECT_EQ(std::get<ScriptError>(bad).message(), file.string() + ":2: unknown event kind 'jump' "
                                                    "(expected key, axis, stick, pad, pointer, wheel, drop, press, click, focus, app or quit)");

    auto missing = loadInputScript(dir / "nope.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(missing));
    EXPECT_EQ(std::get<ScriptError>(missing).line, 0);
    EXPECT_EQ(std::get<ScriptError>(missing).message(), (dir / "nope.txt").string() + ":0: no such file");
    std::filesystem::remove_all(dir);
}

// A script is read whole before the run, so its size is bounded: a 136 MB
// recording once took 888 MB. Past the bound it is refused with the reason,
// the bound itself is taken.
TEST(InputScript, AScriptPastItsBoundsIsRefusedWithTheReason) {
    std::string text;
    text.reserve((kMaxScriptEvents + 1) * 7);
    // The <= is meant: it writes one line more than the bound. Each "0 quit\n" is 7 bytes, which
    // the reserve above and the cut below both rely on; another line text needs another factor.
    for (std::size_t i = 0; i <= kMaxScriptEvents; ++i) text += "0 quit\n";
    // Cuts off exactly the last line, leaving 1000000 events, without copying some 7 MB of text.
    // The view is valid as long as text is unchanged.
    const auto atBound = parseInputScript(std::string_view(text).substr(0, kMaxScriptEvents * 7), "big.txt");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptEvent>>(atBound));
    EXPECT_EQ(std::get<0>(atBound).size(), kMaxScriptEvents);
    const auto past = parseInputScript(text, "big.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(past));
    EXPECT_EQ(std::get<ScriptError>(past).message(),
              "big.txt:1000001: more than 1000000 events; an input script may hold at most that many");

    // A file past the byte bound is refused before a byte of it is read (a sparse file: no disk used).
    std::string unique = "steel-input-script-big";
#if defined(__unix__) || defined(__APPLE__)
    unique += "-" + std::to_string(::getpid()); // two builds may test at once
#endif
    const auto dir = std::filesystem::temp_directory_path() / unique;
    std::filesystem::create_directories(dir);
    const auto file = dir / "huge.txt";
    // resize_file needs an existing file, so a short valid one is written and closed first.
    std::ofstream(file) << "0 quit\n";
    // One byte over: 32 * 1024 * 1024 = 33554432 is the bound, and the file gets 33554433.
    std::filesystem::resize_file(file, kMaxScriptBytes + 1);
    const auto huge = loadInputScript(file);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(huge));
    EXPECT_EQ(std::get<ScriptError>(huge).message(),
              file.string() + ":0: the file has 33554433 bytes; an input script may have at most 33554432 bytes (32 MiB)");
    std::filesystem::remove_all(dir);
}
