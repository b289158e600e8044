/*
 * Turns the command line into a RunOptions and produces the help text for its flags.
 * parseArguments walks argv once, checks each value as it meets it and stores it straight into the
 * caller's options; rules that tie two flags together wait until the walk is over, so flags may
 * come in either order. The first problem ends the parse with a message for the user. The help
 * side is separate: usageText lays out flagTable under the synopsis, while the parser has its own
 * chain of branches, so a new flag needs an entry in both.
 */
#include "engine/app/RunnerArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/app/Platform.h"
#include "engine/core/Decimal.h"
#include "engine/core/World.h"

namespace engine {

// Built once, on the first call, and handed out by reference, so a caller may keep iterators into
// it, as the --lang check does. The order here is the order in which the --lang error lists the
// names.
const std::vector<std::string>& tableLanguages() {
    static const std::vector<std::string> names = {"English", "German",  "Russian", "Chinese",    "French",
                                                   "Spanish", "Italian", "Czech",   "Portuguese", "Ukrainian"};
    return names;
}

namespace {
// The separator goes in only once something has been written, so {"Czech", "French"} gives "Czech,
// French" and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}
} // namespace

// The order of the entries is the order of the printed help. A flag without a value has "" as its
// arg, not null, because usageText reads the first character of arg to tell the two apart.
const std::vector<FlagHelp>& flagTable() {
    static const std::vector<FlagHelp> table = {
        {"--headless", "", "Run without a window and without sound, on a fixed frame time; screenshots are drawn in software."},
        {"--seed", "N", "Seed of the game's random numbers (a whole number, 0 or more; default 1)."},
        {"--dt", "SECONDS", "Frame time of a headless run, 0.001 to 1 (default 1/60)."},
        {"--until", "SECONDS", "Stop when the game's clock reaches SECONDS."},
        {"--input", "FILE", "Play the input script FILE (keys, pad buttons, sticks and touches at given times)."},
        {"--dump", "FILE", "Write the game's state to FILE as JSON lines: at the end, and at --dump-every."},
        {"--dump-every", "SECONDS", "Also write a dump line every SECONDS of the game's clock."},
        {"--dump-sections", "LIST", "Sections a dump line carries, separated by commas (default all)."},
        {"--screenshot", "T:FILE.png", "Save the screen at T seconds to FILE.png; may be given more than once."},
        {"--prefs-dir", "DIR", "Keep the settings and progress in DIR instead of the per-user folder."},
        {"--assets", "DIR", "Read the game's assets from DIR."},
        {"--lang", "NAME",
         "Play as on a device set to the language NAME: English, German, Russian, Chinese, French, Spanish, "
         "Italian, Czech, Portuguese or Ukrainian, the ten with string tables (or another language a device "
         "reports, such as Belarusian, read as such a phone reads it)."},
        {"--scene", "0|1|2|3|demo", "Open a scene directly: 0 the splash, 1 the main menu, 2 the game, 3 the level editor, demo the engine demo."},
        {"--world", "W", "With --level: open level N of world W (1 to 5) directly."},
        {"--level", "N", "With --world: the level to open (1 to 35)."},
        {"--fullscreen", "", "Open the window full screen."},
        {"--window", "WxH", "Window size, such as 1280x720; also the screen of a headless run."},
        {"--autoplay", "[easy|middle|hard]", "The computer player drives the tank (middle when no skill is given)."},
        {"--record", "FILE", "Write the run's input to FILE as a script that --input replays."},
        {"--play-clock", "FILE",
         "At the end, write to FILE the game clock spent in play and the processor time it took (JSON)."},
        {"--dump-plans", "FILE",
         "Write every plan an enemy tank asks for (the field, its cell and the target) to FILE, for the "
         "planner's benchmark."},
        {"--ads", "fill|nofill|slow|failopen|noreward", "How the simulated ad network answers."},
        {"--level-file", "PATH",
         "Play the level picture PATH, such as one made in the level editor, with its roster (or the first "
         "roster line when it has none); a level that breaks the layout rules is refused (exit status 2)."},
        {"--validate-level", "PATH",
         "Check the level picture PATH against the layout rules, print each problem on its own line and "
         "exit: 0 when the level is sound, 2 otherwise."},
        {"--help", "", "Print this help and exit."},
        {"--version", "", "Print the version and exit."},
    };
    return table;
}

// Continuation rows are indented by 21 columns, the width of "usage: steel-bastion ", so that they
// line up under the first flag.
std::string usageSynopsis() {
    return "usage: steel-bastion [--headless] [--seed N] [--dt SECONDS] [--until SECONDS] [--input FILE]\n"
           "                     [--dump FILE] [--dump-every SECONDS] [--dump-sections LIST]\n"
           "                     [--screenshot T:FILE.png]...\n"
           "                     [--prefs-dir DIR] [--assets DIR] [--lang NAME] [--scene I|demo]\n"
           "                     [--world W --level N] [--fullscreen] [--window WxH]\n"
           "                     [--autoplay [easy|middle|hard]] [--record FILE] [--dump-plans FILE]\n"
           "                     [--ads fill|nofill|slow|failopen|noreward]\n"
           "                     [--level-file PATH] [--validate-level PATH] [--help] [--version]\n";
}

std::string usageText() {
    // The synopsis already ends in a newline, so the introduction starts on a row of its own.
    std::string s = usageSynopsis() +
                    "Without --headless the game opens its window; with it, it runs on a fixed frame time\n"
                    "with no display and no sound card (screenshots are drawn in software).\n\nOptions:\n";
    for (const FlagHelp& f : flagTable()) {
        // The left column is two spaces, the flag and, when arg is not empty, a space and the arg.
        std::string head = std::string("  ") + f.flag + (*f.arg ? std::string(" ") + f.arg : std::string());
        // The text starts at column 24. A head of up to 23 characters is padded, which leaves at
        // least one space before the text: "  --dump-sections LIST" is 22 long and gets two. A
        // longer one, such as "  --screenshot T:FILE.png" with 25, keeps its own row and the text
        // begins on the next.
        if (head.size() < 24) head.resize(24, ' ');
        else head += "\n" + std::string(24, ' ');
        // The text wrapped at 79 columns, under its column.
        std::string line;
        const std::string text = f.text;
        size_t from = 0;
        while (from < text.size()) {
            size_t to = text.find(' ', from);
            if (to == std::string::npos) to = text.size();
            const std::string word = text.substr(from, to - from);
            // 24 columns of margin leave 55 for the text, counting the space before the new word.
            // A word longer than that is not split; the test for an empty line lets it stand alone
            // without a blank row before it.
            if (!line.empty() && 24 + line.size() + 1 + word.size() > 79) {
                s += head + line + "\n";
                // Only the first row of an entry carries the flag; the rows after it get a blank
                // margin of the same width.
                head = std::string(24, ' ');
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            // Steps over the space. After the last word this is one past the end of the text,
            // which ends the loop.
            from = to + 1;
        }
        // Writes the row still being filled, which the loop leaves behind because it writes a row
        // only when the next word does not fit.
        s += head + line + "\n";
    }
    return s;
}

namespace {

// Seconds: decimals, with an exponent allowed ("1e-3"), read the same in
// every locale and on every toolchain.
bool parseDouble(const std::string& s, double& out) {
    // On failure out keeps its old value.
    const auto v = parseDecimal(s, DecimalForm::Exponent);
    if (v) out = *v;
    return v.has_value();
}

// Takes the whole string or nothing: "12x" stops at the x and fails the end check, and a number
// too large for long long fails through ec. Leading spaces and a plus sign are refused too. After
// a failure such as "12x", out may already hold 12, so use it only when the result is true.
bool parseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

// Options are written as they are read, so after a false return o is partly filled and should not
// be used. Giving a flag again replaces its earlier value, except --screenshot, which adds to a
// list. --help and --version only set a field, and a bad flag after them still fails the parse.
bool parseArguments(int argc, const char* const* argv, RunOptions& o, std::string& error) {
    // The interval as typed, kept for the error after the loop, where the final frame time is
    // known.
    std::string dumpEveryText;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next word as the value and moves i on, so the loop does not read it again as a
        // flag. The word is taken as it stands, even when it begins with a dash.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        double d = 0;
        long long n = 0;
        if (flag == "--headless") o.headless = true;
        else if (flag == "--help" || flag == "-h") o.help = true;
        else if (flag == "--version") o.version = true;
        else if (flag == "--fullscreen") o.fullscreen = true;
        else if (flag == "--seed") {
            if (!value(v)) return false;
            // The number is read as signed, so a minus sign can be reported here instead of
            // wrapping to a huge seed; the largest seed is therefore that of a long long.
            if (!parseInt(v, n) || n < 0) { error = "--seed: not a whole number >= 0: " + v; return false; }
            o.seed = static_cast<uint64_t>(n);
        } else if (flag == "--dt") {
            if (!value(v)) return false;
            if (!parseDouble(v, d) || d < kMinFrameTime || d > 1) {
                error = "--dt: needs seconds in [0.001, 1]: " + v;
                return false;
            }
            o.dt = d;
        } else if (flag == "--until") {
            if (!value(v)) return false;
            if (!parseDouble(v, d) || d < 0) { error = "--until: needs seconds >= 0: " + v; return false; }
            o.until = d;
        } else if (flag == "--input") {
            if (!value(o.inputFile)) return false;
        } else if (flag == "--dump") {
            if (!value(o.dumpFile)) return false;
        } else if (flag == "--dump-every") {
            if (!value(v)) return false;
            // Zero is refused, as it is the default of dumpEvery and stands for no interval given.
            if (!parseDouble(v, d) || d <= 0) { error = "--dump-every: needs seconds > 0: " + v; return false; }
            o.dumpEvery = d;
            dumpEveryText = v;
        } else if (flag == "--dump-sections") {
            // Names are checked against the registered sections once the game
            // has registered its own (Runner::init); here only the list's shape.
            if (!value(v)) return false;
            // A second --dump-sections replaces the first list instead of adding to it.
            o.dumpSections.clear();
            size_t from = 0;
            while (true) {
                const size_t comma = v.find(',', from);
                // With no further comma the name runs to the end of the string. "player,,enemies"
                // and "player," both yield an empty name and are refused, and so is an empty
                // value.
                const std::string name = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (name.empty()) {
                    error = "--dump-sections: needs section names separated by commas, such as player,enemies: " + v;
                    return false;
                }
                o.dumpSections.push_back(name);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            const auto colon = v.find(':');
            // The split is at the first colon, so the file name may contain more of them:
            // "2.5:a:b.png" is 2.5 seconds and "a:b.png". The last test refuses an empty file
            // name.
            if (colon == std::string::npos || !parseDouble(v.substr(0, colon), d) || d < 0 ||
                colon + 1 >= v.size()) {
                error = "--screenshot: needs T:FILE.png, got " + v;
                return false;
            }
            // Kept in command-line order, which need not be the order of the times.
            o.screenshots.push_back({d, v.substr(colon + 1)});
        } else if (flag == "--prefs-dir") {
            if (!value(o.prefsDir)) return false;
        } else if (flag == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (flag == "--lang") {
            if (!value(o.lang)) return false;
            const auto& tables = tableLanguages();
            const auto& devices = deviceLanguageNames();
            // The match is exact, capitals included, and a name in either list will do.
            if (std::find(tables.begin(), tables.end(), o.lang) == tables.end() &&
                std::find(devices.begin(), devices.end(), o.lang) == devices.end()) {
                std::vector<std::string> others;
                // Names that have a string table are left out here, as the message has already
                // listed them.
                for (const std::string& name : devices)
                    if (std::find(tables.begin(), tables.end(), name) == tables.end()) others.push_back(name);
                error = "--lang: no language named '" + o.lang + "'; the ten with string tables: " + joined(tables) +
                        "; other device languages (read in one of them): " + joined(others);
                return false;
            }
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            // The word is tested before the number, since parseInt would refuse it.
            if (v == "demo") o.scene = World::kDemoScene;
            else if (parseInt(v, n) && n >= 0 && n <= 3) o.scene = static_cast<int>(n);
            else { error = "--scene: needs 0, 1, 2, 3 or demo: " + v; return false; }
        } else if (flag == "--world") {
            if (!value(v)) return false;
            // The range is checked on the long long, before the cast, so a huge number cannot wrap
            // into a valid world.
            if (!parseInt(v, n) || n < 1 || n > 5) { error = "--world: needs 1 to 5: " + v; return false; }
            o.world = static_cast<int>(n);
        } else if (flag == "--level") {
            if (!value(v)) return false;
            if (!parseInt(v, n) || n < 1 || n > 35) { error = "--level: needs 1 to 35: " + v; return false; }
            o.level = static_cast<int>(n);
        } else if (flag == "--window") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // "1280x720" splits into 1280 and 720; "1280x720x2" fails because "720x2" is not a
            // whole number. The limits, 320 by 200 up to 16384 on a side, are tested before the
            // cast to int.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
                w < 320 || h < 200 || w > 16384 || h > 16384) {
                error = "--window: needs WxH such as 1280x720: " + v;
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
            // Set even when the size equals the default, so a size asked for can be told from one
            // that was not.
            o.windowGiven = true;
        } else if (flag == "--autoplay") {
            // The skill is optional: a next word that names one is taken.
            o.autoplay = 2;
            if (i + 1 < argc) {
                // Only a look ahead: i stays put until the word is known to be a skill.
                const std::string next = argv[i + 1];
                if (next == "1" || next == "easy") o.autoplay = 1;
                else if (next == "2" || next == "middle") o.autoplay = 2;
                else if (next == "3" || next == "hard") o.autoplay = 3;
                else if (!next.empty() && next[0] != '-') {
                    // No argument stands on its own on this command line, so a word here without a
                    // dash can only be a misspelt skill.
                    error = "--autoplay: needs easy, middle or hard (or 1, 2, 3): " + next;
                    return false;
                }
                // Consumes the skill. A word with a dash is left for the next turn of the loop, so
                // "--autoplay --headless" gives the middle skill and a headless run.
                if (!next.empty() && next[0] != '-') ++i;
            }
        } else if (flag == "--record") {
            if (!value(o.recordFile)) return false;
        } else if (flag == "--play-clock") {
            if (!value(o.playClockFile)) return false;
        } else if (flag == "--level-file") {
            if (!value(o.levelFile)) return false;
            // An empty levelFile means the flag was not given, as the check after the loop relies
            // on, so an empty path cannot be accepted.
            if (o.levelFile.empty()) { error = "--level-file: needs the path of a level picture"; return false; }
        } else if (flag == "--validate-level") {
            if (!value(o.validateLevel)) return false;
            if (o.validateLevel.empty()) { error = "--validate-level: needs the path of a level picture"; return false; }
        } else if (flag == "--dump-plans") {
            if (!value(o.planDumpFile)) return false;
        } else if (flag == "--ads") {
            if (!value(v)) return false;
            ads::SimMode m;
            // Only the name is stored; m just receives the result of the lookup that checks it.
            if (!ads::simModeFromName(v, m)) {
                error = std::string("--ads: needs one of ") + ads::simModeNames() + ": " + v;
                return false;
            }
            o.ads = v;
            o.adsGiven = true;
        } else {
            error = "unknown flag: " + flag;
            return false;
        }
    }
    // Below the frame time a dump line could never be on time: at most one
    // line a frame is written, and a tiny interval (1e-12) would have the
    // schedule chase the clock for ever.
    if (o.dumpEvery > 0 && o.dumpEvery < o.dt * (1 - 1e-9)) {
        // The slack of one part in 1e9 lets a rounded decimal match the frame time: at the default
        // 1/60, 0.01666666666 passes while 0.0166 ends up here.
        error = "--dump-every: needs seconds >= the frame time (--dt " + std::to_string(o.dt) +
                "): " + dumpEveryText;
        return false;
    }
    // Both start at -1 and accepted values begin at 1, so the sign tells whether each was given.
    // The two must come together or not at all.
    if ((o.world < 0) != (o.level < 0)) {
        error = o.world < 0 ? "--level needs --world" : "--world needs --level";
        return false;
    }
    // One level is played: a shipped one or a picture, not both.
    if (!o.levelFile.empty() && o.world >= 0) {
        // Testing world alone is enough, since the check above has made sure that level was given
        // with it.
        error = "--level-file and --world/--level both name the level to play; give one";
        return false;
    }
    return true;
}

} // namespace engine
