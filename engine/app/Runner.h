#pragma once
// The game binary's driver: flags, the input script, the state dump and the
// main loop. The loop runs one frame per call of Runner::frame(), so a host
// that owns the loop (a browser page, say) can drive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/InputScript.h"

namespace engine {

class World;
class Platform;

struct RunOptions {
    bool headless = false;
    uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    double until = -1;           // seconds of the clock; < 0 runs until quit
    std::string inputFile;
    std::string dumpFile;
    double dumpEvery = 0;
    std::vector<std::pair<double, std::string>> screenshots;
    std::string prefsDir;
    std::string assetsDir;
    std::string lang;
    int scene = -1;              // -1: the game's first scene
    int world = -1, level = -1;  // open a level directly
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    bool help = false, version = false;
};

// Parses argv. On failure returns false with a message that names the flag.
bool parseArguments(int argc, const char* const* argv, RunOptions& out, std::string& error);
std::string usageText();

// Sections of the dump line, registered by each subsystem.
class Dump {
public:
    using Section = std::function<nlohmann::ordered_json(World&)>;
    static void registerSection(const std::string& name, Section fn);
    static void clearSections();
    // One dump line: t, frame, scene, then every section in registration order.
    static nlohmann::ordered_json line(World& w, double clock);
    // Rounds positions so dumps read well and stay stable.
    static double round3(double v);
};

struct GameHooks {
    // Registers scenes, templates and dump sections.
    std::function<void(World&)> registerContent;
    // Applies game flags (--world/--level) before the first scene is built.
    std::function<void(World&, const RunOptions&)> applyOptions;
    int firstScene = 0;
    // Where --world/--level open a level when no --scene is given.
    int levelScene = 2;
    std::string name = "steel-bastion";
};

class Runner {
public:
    Runner(RunOptions options, GameHooks hooks);
    ~Runner();
    // Sets everything up; false (with an exit status in `status`) on failure.
    bool init(int& status);
    // Runs one frame; false when the run is over.
    bool frame();
    // Writes the final dump line and saves; returns the process exit status.
    int finish();
    World& world() { return *world_; }
    double clock() const { return static_cast<double>(frames_) * options_.dt; }
private:
    void applyScriptEvents();
    void writeDumpLine();
    RunOptions options_;
    GameHooks hooks_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Platform> platform_;
    std::vector<ScriptEvent> script_;
    size_t nextEvent_ = 0;
    uint64_t frames_ = 0;
    double nextDumpAt_ = 0;
    std::vector<std::pair<double, std::string>> pendingShots_;
    FILE* dump_ = nullptr;
    bool quit_ = false;
};

// parse + init + loop + finish: the whole program.
int runMain(int argc, char** argv, const GameHooks& hooks);

} // namespace engine
