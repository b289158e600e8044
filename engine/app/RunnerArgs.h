#pragma once
// The game binary's flags: what a run is asked to do, parsed from argv. Tests,
// benchmarks and outside checks pass these, so a flag keeps its name and
// meaning once it exists; a bad one exits with status 2 and names it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct RunOptions {
    bool headless = false;
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double until = -1;           // seconds of the clock; < 0 runs until quit
    std::string inputFile;
    std::string dumpFile;
    double dumpEvery = 0;
    // --dump-sections: the sections a dump line carries, as named on the
    // command line; empty means all of them. t, frame and scene are always written.
    std::vector<std::string> dumpSections;
    std::vector<std::pair<double, std::string>> screenshots;
    std::string prefsDir;
    std::string assetsDir;
    std::string lang;
    int scene = -1;              // -1: the game's first scene
    int world = -1, level = -1;  // open a level directly
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    bool windowGiven = false;    // --window: also the screen of a headless run
    bool help = false, version = false;
    int autoplay = 0;            // --autoplay [SKILL]: 0 off, 1 easy, 2 middle, 3 hard
    std::string recordFile;      // --record FILE
    std::string playClockFile;   // --play-clock FILE
    std::string planDumpFile;    // --dump-plans FILE: every plan the enemies ask for
    // The simulated ad network's behaviour: fill nofill slow failopen noreward.
    std::string ads = "fill";
    bool adsGiven = false;       // else the desktop's stored setting ("AdsMode") decides
    // --level-file PATH: play the level picture PATH (a level made in the editor).
    std::string levelFile;
    // --validate-level PATH: check the level picture PATH, print its problems and exit.
    std::string validateLevel;
};

// The shortest frame time --dt takes: below it a second of the clock is
// more than a thousand frames, and a tiny one (1e-9) would never end.
inline constexpr double kMinFrameTime = 0.001;

// The languages with string tables (assets/Localisation/NAME.xml), as --help
// lists them. --lang also takes any other device language
// (deviceLanguageNames() in Platform.h): the game reads it as a phone set to it.
const std::vector<std::string>& tableLanguages();

// Parses argv. On failure returns false with a message that names the flag.
bool parseArguments(int argc, const char* const* argv, RunOptions& out, std::string& error);
// The synopsis (printed with a bad flag) and the whole help (--help): the
// synopsis and every flag of flagTable() with what it does. The man page is
// made from the same table (tools/manpage), so the two cannot drift.
std::string usageSynopsis();
std::string usageText();
struct FlagHelp {
    const char* flag;
    const char* arg;   // "" for a flag that takes no value
    const char* text;
};
const std::vector<FlagHelp>& flagTable();

} // namespace engine
