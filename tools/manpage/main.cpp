// Prints the man page steel-bastion(6) in roff, from the table --help prints
// (engine::flagTable), so the two cannot drift. The build writes it and the
// install puts it under share/man/man6.
//   man-page DATE > steel-bastion.6
#include <cstdio>
#include <string>

#include "engine/app/RunnerArgs.h"

namespace {

// roff: a backslash is written doubled, a hyphen of an option as \-, and a
// line must not start with a dot or a quote.
std::string roff(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const std::string date = argc > 1 ? argv[1] : "";
    std::printf(".TH STEEL\\-BASTION 6 \"%s\" \"Steel Bastion %s\" \"Games\"\n", date.c_str(), STEEL_VERSION);
    std::printf(".SH NAME\nsteel\\-bastion \\- 2D tank arcade game: defend the base against twenty tanks a level\n");
    std::printf(".SH SYNOPSIS\n.B steel\\-bastion\n.RI [ OPTION ]...\n");
    std::printf(".SH DESCRIPTION\n"
                "Drive your tank over a field of brick, steel, water, woods and ice, destroy the twenty enemy\n"
                "tanks of each level as they roll in through three spawn points, and defend the base.\n"
                "175 levels in five worlds; keyboard, gamepad, mouse and touch.\n"
                ".PP\n"
                "Without options the game opens its window. With\n.B \\-\\-headless\n"
                "it runs on a fixed frame time with no display and no sound card, for tests, benchmarks\n"
                "and recorded runs; its state can be written as JSON lines and its screen saved as pictures.\n");
    std::printf(".SH OPTIONS\n");
    for (const engine::FlagHelp& f : engine::flagTable()) {
        if (*f.arg) std::printf(".TP\n.BI \"%s \" \"%s\"\n", roff(f.flag).c_str(), roff(f.arg).c_str());
        else std::printf(".TP\n.B %s\n", roff(f.flag).c_str());
        std::printf("%s\n", roff(f.text).c_str());
    }
    std::printf(".SH EXIT STATUS\n"
                "0 for a finished run; 2 for an unknown flag, a bad value or an input script line that does\n"
                "not parse, with a message naming it; 1 when SDL cannot start or the window cannot open.\n");
    std::printf(".SH ENVIRONMENT\n.TP\n.B SDL_RENDER_VSYNC\n"
                "0 turns vsync off and 1 on, over the stored setting.\n");
    std::printf(".SH FILES\n.TP\n.I ~/.local/share/SteelBastion/SteelBastion/prefs.json\n"
                "Settings, progress and the high score, unless\n.B \\-\\-prefs\\-dir\nnames another folder.\n");
    return 0;
}
