#pragma once
// The game binary's driver: the main loop over the flags (RunnerArgs.h), the
// input script and the state dump (Dump.h). The loop runs one frame per call
// of Runner::frame(), so a host that owns the loop (a browser page, say) can
// drive it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Dump.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/app/RunnerArgs.h"

namespace engine {

class World;
class Platform;
namespace ads {
class SimulatedAdNetwork;
}

struct GameHooks {
    // Registers scenes, templates and dump sections.
    std::function<void(World&)> registerContent;
    // Applies game flags (--world/--level) before the first scene is built.
    std::function<void(World&, const RunOptions&)> applyOptions;
    int firstScene = 0;
    // Before each frame, after the script's and the platform's input: a
    // player of the game's own (the computer player) feeds its input here.
    std::function<void(World&)> beforeFrame;
    // Whether the frame about to run is play (--play-clock times those alone).
    std::function<bool(const World&)> inPlay;
    // A run that is a command of the game's own rather than a game
    // (--validate-level): called once the assets can be read, before the
    // settings are opened or a window made. Its exit status ends the run;
    // nothing starts the game as usual.
    std::function<std::optional<int>(const RunOptions&)> command;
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
    void installAds();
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
    std::unique_ptr<InputRecorder> recorder_;
    std::string recordHeader() const;
    std::shared_ptr<ads::SimulatedAdNetwork> ads_;
    bool quit_ = false;
    // --play-clock: the game clock and processor time of the frames in play.
    // The processor clock is read only where play starts or stops.
    void notePlay(bool play);
    void writePlayClock();
    FILE* playClockOut_ = nullptr;
    bool playing_ = false;
    double playClock_ = 0, playCpu_ = 0, playCpuFrom_ = 0;
    uint64_t playFrames_ = 0;
};

// parse + init + loop + finish: the whole program.
int runMain(int argc, char** argv, const GameHooks& hooks);

} // namespace engine
