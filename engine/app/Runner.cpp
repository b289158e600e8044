#include "engine/app/Runner.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/app/Platform.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/assets/Assets.h"
#include "engine/assets/PngDecoder.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/render/Fonts.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Runner::Runner(RunOptions options, GameHooks hooks) : options_(std::move(options)), hooks_(std::move(hooks)) {}

Runner::~Runner() {
    if (dump_) std::fclose(dump_);
    if (playClockOut_) std::fclose(playClockOut_);
    if (recorder_) Input::setObserver(nullptr);
    // Its hold handler points at this world.
    if (ads_) ads_->setHoldHandler(nullptr);
    ads::Ads::install(nullptr);
    // The application must not keep pointing at the world and platform that
    // go here: the next user in this process (a test, an in-process run)
    // would call through them.
    if (world_ || platform_) Application::install(nullptr, nullptr);
    world_.reset();
    platform_.reset();
    sdl::shutdown();
}

#ifndef STEEL_INSTALLED_ASSETS
#define STEEL_INSTALLED_ASSETS "../share/steel-bastion/assets"
#endif

namespace {
std::string findAssets(const RunOptions& o) {
    namespace fs = std::filesystem;
    if (!o.assetsDir.empty()) return o.assetsDir;
    std::error_code ec;
    const std::string base = sdl::basePath();
    // Beside the binary, then where `cmake --install` puts them (relative to
    // the binary, so a DESTDIR or a moved prefix works), then the source tree
    // for a binary in a build folder.
#if defined(__ANDROID__)
    // The APK's assets folder: SDL reads relative paths from there.
    return "";
#endif
    for (const std::string& c : {base + "assets", base + STEEL_INSTALLED_ASSETS, base + "../assets",
                                 std::string(STEEL_SOURCE_ASSETS)})
        if (!c.empty() && fs::is_directory(c, ec)) return c;
    return "assets";
}
} // namespace

bool Runner::init(int& status) {
    status = 0;
    if (!options_.inputFile.empty()) {
        auto res = loadInputScript(options_.inputFile);
        if (auto* err = std::get_if<ScriptError>(&res)) {
            std::fprintf(stderr, "%s\n", err->message().c_str());
            status = 2;
            return false;
        }
        script_ = std::get<std::vector<ScriptEvent>>(std::move(res));
    }
    std::string error;
    if (!sdl::initCore(error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        status = 1;
        return false;
    }
    const std::string assets = findAssets(options_);
    if (assets.empty()) Log::info("assets: the application package");
    else if (!std::filesystem::is_directory(assets)) Log::error("asset folder not found: " + assets);
    else Log::info("assets: " + assets);
    Assets::setRoot(assets);
    Assets::setReader(sdl::makeAssetReader(assets));
    Assets::setDecoder(std::make_shared<PngDecoder>());
    Fonts::setBackend(std::make_shared<SdlFontBackend>());
    if (hooks_.command)
        if (const std::optional<int> done = hooks_.command(options_)) {
            status = *done;
            return false;
        }

    // The store first: the desktop window opens as the player left it.
    std::string prefs = options_.prefsDir;
    if (prefs.empty()) prefs = sdl::prefPath();
    if (prefs.empty()) prefs = "prefs";
    PrefStore::instance().open(prefs);
    Bindings::instance().load(PrefStore::instance());

    if (options_.headless) {
        // The reference screen unless told otherwise, so every aspect can be
        // checked (and screenshot) without a display.
        if (options_.windowGiven)
            platform_ = std::make_unique<HeadlessPlatform>(options_.dt, options_.windowWidth, options_.windowHeight);
        else
            platform_ = std::make_unique<HeadlessPlatform>(options_.dt);
    } else {
        WindowOptions wo;
        wo.width = options_.windowWidth;
        wo.height = options_.windowHeight;
        wo.fullscreen = options_.fullscreen;
        applySavedWindow(PrefStore::instance(), wo, options_.windowGiven, options_.fullscreen);
        wo.mappingsFile = (std::filesystem::path(prefs) / kGamepadMappingsFile).string();
        platform_ = sdl::makeDesktopPlatform(wo, error);
        if (!platform_) {
            std::fprintf(stderr, "cannot open the window: %s\n(try --headless)\n", error.c_str());
            status = 1;
            return false;
        }
    }

    Random::seed(options_.seed);
    Input::clearAll();
    world_ = std::make_unique<World>();
    installAds();
    Application::install(platform_.get(), world_.get());
    if (!options_.lang.empty()) Application::setLanguageOverride(options_.lang);

    // The UI router exists from the start, so no pointer batch waits for the first canvas.
    world_->system<UiSystem>();
    auto& render = world_->system<RenderSystem>();
    render.setScreenSize(platform_->screenWidth(), platform_->screenHeight());
    if (platform_->drawsFrames()) {
        Platform* p = platform_.get();
        render.setPresenter([p](const DrawList& l) { p->present(l); });
        render.setDrawEveryFrame(true);
    }

    Dump::registerSection("objects", Dump::objects);
    Dump::registerSection("audio", [](World& w) { return nlohmann::ordered_json(w.system<AudioSystem>().dumpJson()); });
    Dump::registerSection("ui", [](World& w) { return nlohmann::ordered_json(uiDumpJson(w)); });
    if (hooks_.registerContent) hooks_.registerContent(*world_);
    Dump::registerSection("errors", Dump::errors);
    std::string unknownSection;
    if (!Dump::selectSections(options_.dumpSections, unknownSection)) {
        std::string known = "t, frame, scene";
        for (const std::string& n : Dump::sectionNames()) known += ", " + n;
        std::fprintf(stderr, "--dump-sections: no section named %s (known: %s)\n", unknownSection.c_str(),
                     known.c_str());
        status = 2;
        return false;
    }
    if (hooks_.applyOptions) hooks_.applyOptions(*world_, options_);

    pendingShots_ = options_.screenshots;
    std::stable_sort(pendingShots_.begin(), pendingShots_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    nextDumpAt_ = options_.dumpEvery;

    int scene = options_.scene >= 0 ? options_.scene : hooks_.firstScene;
    if (options_.scene < 0 && (options_.world > 0 || !options_.levelFile.empty())) scene = hooks_.levelScene;
    if (!world_->hasScene(scene)) {
        std::fprintf(stderr, "--scene: this build has no scene %d\n", scene);
        status = 2;
        return false;
    }
    if (!options_.recordFile.empty()) {
        recorder_ = std::make_unique<InputRecorder>();
        if (!recorder_->open(options_.recordFile, recordHeader(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            recorder_.reset();
            status = 2;
            return false;
        }
        Input::setObserver(recorder_.get());
    }
    // Opened only once everything else is in order: a refused run leaves no file.
    if (!options_.dumpFile.empty()) {
        dump_ = std::fopen(options_.dumpFile.c_str(), "wb");
        if (!dump_) {
            std::fprintf(stderr, "--dump: cannot write %s\n", options_.dumpFile.c_str());
            status = 2;
            return false;
        }
    }
    if (!options_.playClockFile.empty()) {
        playClockOut_ = std::fopen(options_.playClockFile.c_str(), "wb");
        if (!playClockOut_) {
            std::fprintf(stderr, "--play-clock: cannot write %s\n", options_.playClockFile.c_str());
            status = 2;
            return false;
        }
        if (!hooks_.inPlay) Log::error("--play-clock: this program does not say which frames are play; none counted");
    }
    world_->loadSceneNow(scene);
    return true;
}

namespace {
double processSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
} // namespace

void Runner::notePlay(bool play) {
    if (play == playing_) return;
    const double now = processSeconds();
    if (play) playCpuFrom_ = now;
    else playCpu_ += now - playCpuFrom_;
    playing_ = play;
}

void Runner::writePlayClock() {
    notePlay(false);
    // Whole-run figures beside the play-only ones: start-up, menus, offers
    // and the tally are in the first, not in the second.
    std::fprintf(playClockOut_,
                 "{\"clock\": %.9f, \"cpu\": %.6f, \"playClock\": %.9f, \"playCpu\": %.6f, \"playFrames\": %llu, "
                 "\"frames\": %llu}\n",
                 clock(), processSeconds(), playClock_, playCpu_, static_cast<unsigned long long>(playFrames_),
                 static_cast<unsigned long long>(frames_));
    std::fclose(playClockOut_);
    playClockOut_ = nullptr;
}

std::string Runner::recordHeader() const {
    // The seed first, then every flag that shapes the run: with these the
    // script replays it (headless or not; --autoplay is left out, its input is in here).
    const RunOptions& o = options_;
    std::string flags = "--seed " + std::to_string(o.seed);
    char dt[64];
    std::snprintf(dt, sizeof dt, "%.17g", o.dt);
    if (o.dt != 1.0 / 60.0) flags += std::string(" --dt ") + dt;
    // A recording cut before its quit line (the run killed) still ends where the run would have.
    if (o.until >= 0) {
        char until[64];
        std::snprintf(until, sizeof until, "%.17g", o.until);
        flags += std::string(" --until ") + until;
    }
    if (o.world > 0) flags += " --world " + std::to_string(o.world) + " --level " + std::to_string(o.level);
    if (!o.levelFile.empty()) flags += " --level-file " + o.levelFile;
    if (o.scene >= 0) flags += " --scene " + (o.scene == World::kDemoScene ? std::string("demo") : std::to_string(o.scene));
    if (!o.lang.empty()) flags += " --lang " + o.lang;
    if (o.adsGiven) flags += " --ads " + o.ads;
    // The screen the pointers were given on.
    flags += " --window " + std::to_string(platform_->screenWidth()) + "x" + std::to_string(platform_->screenHeight());
    std::string h = "# seed " + std::to_string(o.seed) + " - recorded by " + hooks_.name + " " + STEEL_VERSION + "\n";
    h += "# replay: " + hooks_.name + " --headless " + flags + " --input THIS_FILE\n";
    if (!options_.headless)
        h += "# a window's frames vary in length: the replay follows the inputs frame by frame at --dt\n";
    return h;
}

void Runner::installAds() {
    // The flag, else the desktop's stored setting, else every request fills.
    ads::SimSettings s;
    std::string mode = options_.ads;
    if (!options_.adsGiven) {
        const std::string stored = PrefStore::instance().getString(PrefKeys::kAdsMode);
        ads::SimMode m;
        if (!stored.empty() && !ads::simModeFromName(stored, m))
            Log::error("ads: stored AdsMode \"" + stored + "\" is none of " + ads::simModeNames() + "; fill it is");
        else if (!stored.empty())
            mode = stored;
    }
    ads::simModeFromName(mode, s.mode);
    s.seed = options_.seed;
    // Headless, nobody is there to close a page: the simulated viewer does.
    s.simulatedViewer = options_.headless;
    ads_ = std::make_shared<ads::SimulatedAdNetwork>(s);
    World* w = world_.get();
    ads_->setHoldHandler([w, saved = false](bool on) mutable {
        // As a phone holds an app under a full-screen ad: no game time, no game sound.
        w->time().held = on;
        if (on) {
            saved = AudioListener::pause;
            AudioListener::pause = true;
        } else {
            AudioListener::pause = saved;
        }
    });
    ads::Ads::install(ads_);
}

void Runner::applyScriptEvents() {
    const double now = clock();
    if (recorder_) recorder_->setClock(now, frames_ == 0 ? -1.0 : static_cast<double>(frames_ - 1) * options_.dt);
    while (nextEvent_ < script_.size() && script_[nextEvent_].time <= now + 1e-9) {
        const ScriptEvent& e = script_[nextEvent_++];
        using T = ScriptEvent::Type;
        switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            Key k;
            if (Input::keyFromName(e.name, k)) Input::keyEvent(k, e.type == T::KeyDown);
            break;
        }
        case T::PadDown:
        case T::PadUp: {
            PadButton b;
            if (Input::padFromName(e.name, b)) Input::padEvent(b, e.type == T::PadDown);
            break;
        }
        case T::Axis: Input::setAxis(e.name, e.value); break;
        case T::Stick: Input::padStick(e.x, e.y); break;
        case T::PointerDown:
        case T::PointerDrag:
        case T::PointerUp: {
            PointerEvent p;
            p.phase = e.type == T::PointerDown ? PointerEvent::Phase::Down
                      : e.type == T::PointerDrag ? PointerEvent::Phase::Drag : PointerEvent::Phase::Up;
            p.pointerId = e.pointerId;
            p.screen = {e.x, e.y};
            p.secondary = e.secondary;
            Input::pointerEvent(p);
            break;
        }
        case T::Wheel: Input::wheelEvent(static_cast<int>(e.value)); break;
        case T::Drop: Input::fileDropped(e.name); break;
        case T::Press:
        case T::Click: {
            // Recorded whether or not it finds its object: a replay misses
            // the same way and logs the same line. The line names the frame's
            // clock, not the script's line, which a recording numbers afresh.
            const bool click = e.type == T::Click;
            GameObject* o = findUiObject(*world_, e.name);
            if (recorder_ && (click || !o)) recorder_->onButton(click, e.name);
            char at[48];
            std::snprintf(at, sizeof at, " at %.3f s: ", now);
            const std::string where = std::string("input script, ") + (click ? "click" : "press") + at;
            if (!o) {
                Log::error(where + "no UI object named " + e.name);
                break;
            }
            if (click) {
                if (auto* b = o->getComponent<Button>()) b->invokeClick();
                else Log::error(where + e.name + " is not a button");
            } else {
                const Vec2 c = screenCentre(o);
                // A finger id of its own, so a press never disturbs a held pointer.
                PointerEvent p;
                p.pointerId = 99;
                p.screen = c;
                p.phase = PointerEvent::Phase::Down;
                Input::pointerEvent(p);
                p.phase = PointerEvent::Phase::Up;
                Input::pointerEvent(p);
            }
            break;
        }
        case T::FocusLost:
        case T::FocusGained: world_->notifyFocus(e.type == T::FocusGained); break;
        case T::AppBackground:
        case T::AppForeground: world_->notifyPause(e.type == T::AppBackground); break;
        case T::RawKey:
        case T::RawPad: Input::rawPress(e.type == T::RawPad, e.name); break;
        case T::Quit: quit_ = true; break;
        }
    }
}

void Runner::writeDumpLine() {
    if (!dump_) return;
    const std::string s = Dump::text(*world_, clock());
    std::fwrite(s.data(), 1, s.size(), dump_);
    std::fflush(dump_);
}

bool Runner::frame() {
    if (quit_ || world_->quitRequested()) return false;
    if (options_.until >= 0 && clock() + 1e-9 >= options_.until) return false;
    Input::beginFrame();
    applyScriptEvents();
    if (quit_) return false;
    platform_->pumpEvents(*world_);
    if (hooks_.beforeFrame) hooks_.beforeFrame(*world_);
    if (recorder_) {
        // Focus and pause notes from the script and the window alike.
        for (bool f : world_->pendingFocus()) recorder_->onFocus(f);
        for (bool p : world_->pendingPause()) recorder_->onPause(p);
        // On disk before the frame runs: a crash in it keeps what led there.
        recorder_->flush();
    }
    // The UI router exists from the start, so no pointer batch waits for the first canvas.
    world_->system<UiSystem>();
    auto& render = world_->system<RenderSystem>();
    render.setScreenSize(platform_->screenWidth(), platform_->screenHeight());
    const double dt = options_.headless ? options_.dt : platform_->frameTime();
    // The ad network's answers come between frames, on this loop.
    ads_->setScreen(platform_->screenWidth(), platform_->screenHeight());
    ads_->pump(world_->time().unscaledTime);
    // A screenshot at T is taken by the frame that brings the clock to T.
    const double endClock = static_cast<double>(frames_ + 1) * options_.dt;
    while (!pendingShots_.empty() && pendingShots_.front().first <= endClock + 1e-9) {
        render.requestScreenshot(pendingShots_.front().second);
        pendingShots_.erase(pendingShots_.begin());
    }
    if (playClockOut_) notePlay(hooks_.inPlay && hooks_.inPlay(*world_));
    world_->runFrame(dt);
    ++frames_;
    // The cold start's end as a player sees it: the start-up benchmark waits
    // for this line.
    if (frames_ == 1) {
        char line[96];
        std::snprintf(line, sizeof line, "first frame %s: %.1f ms of processor time",
                      platform_->drawsFrames() ? "presented" : "done",
                      static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC);
        Log::info(line);
    }
    if (playing_) {
        playClock_ += dt;
        ++playFrames_;
    }
    PrefStore::instance().save();
    if (options_.dumpEvery > 0 && clock() + 1e-9 >= nextDumpAt_) {
        writeDumpLine();
        while (nextDumpAt_ <= clock() + 1e-9) nextDumpAt_ += options_.dumpEvery;
    }
    platform_->endFrame();
    return !world_->quitRequested();
}

int Runner::finish() {
    if (recorder_) {
        recorder_->close(clock());
        Input::setObserver(nullptr);
    }
    for (const auto& shot : pendingShots_)
        Log::error("screenshot at " + std::to_string(shot.first) + " s not taken: the run ended first");
    writeDumpLine();
    PrefStore::instance().save();
    if (playClockOut_) writePlayClock();
    if (const std::string pacing = platform_->pacingReport(); !pacing.empty()) Log::info(pacing);
    return 0;
}

int runMain(int argc, char** argv, const GameHooks& hooks) {
    RunOptions o;
    std::string error;
    if (!parseArguments(argc, argv, o, error)) {
        std::fprintf(stderr, "%s: %s\n%s(--help lists what each flag does)\n", hooks.name.c_str(), error.c_str(),
                     usageSynopsis().c_str());
        return 2;
    }
    if (o.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (o.version) {
        std::printf("%s %s\n", hooks.name.c_str(), STEEL_VERSION);
        return 0;
    }
    // Shared by the callbacks: in a browser they outlive this call.
    auto r = std::make_shared<Runner>(o, hooks);
    return sdl::hostLoop([r](int& status) { return r->init(status); }, [r] { return r->frame(); },
                         [r] { return r->finish(); });
}

} // namespace engine
