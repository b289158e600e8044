#pragma once
// Runs the game binary the way a test or a soak run meets it: a fresh folder
// per run that is its working directory and its preference store, no display,
// no sound card.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace steel_test {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A fresh folder per run: it is the working directory and the preference
// store, so no run sees another's files.
class GameRun {
public:
    GameRun() {
        std::string tmpl = (fs::temp_directory_path() / "steel-runner-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir = tmpl;
        fs::create_directories(dir / "prefs");
    }
    ~GameRun() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Runs the binary with `args` (a shell fragment, paths relative to dir).
    Result operator()(const std::string& args, bool headless = true) const {
        const std::string cmd = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + STEEL_BINARY + "'" +
                                (headless ? " --headless --prefs-dir prefs " : " ") + args +
                                " >stdout.txt 2>stderr.txt";
        Result r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir / "stdout.txt");
        r.err = slurp(dir / "stderr.txt");
        return r;
    }

    fs::path dir;
};

} // namespace steel_test
