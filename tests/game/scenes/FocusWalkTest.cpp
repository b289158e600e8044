// Every panel of every scene walked with the keyboard alone and with the
// gamepad alone, through the real scenes: after each step, whatever takes
// the keys shows one focus frame, on a control that can be pressed and that
// nothing covers, and no frame shows while nothing takes them. The routes are
// written once, in moves and presses; each runs with the keys, with the pad's
// d-pad and with its stick.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/CartridgeMove.h"
#include "game/frontend/InitializeMenu.h"
#include "game/frontend/RateMessageControl.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/player/PlayerTrigger.h"
#include "game/scenes/Scenes.h"
#include "tests/game/WorldText.h"

namespace {

using namespace engine;
using G = game::GameLevelProgress;

// What the player does; each device has its own way of doing it.
enum class Do { Left, Right, Up, Down, Press, Back, Menu, Pause, Wait };

// A device turns a Do into input events. Presses, Back, Menu and Pause go by `pad` alone; `stick`
// changes just the four moves, so a stick device needs `pad` set as well or its presses would come
// from the keyboard.
struct Device {
    const char* name;
    bool pad;
    bool stick; // the pad's moves by its left stick rather than its d-pad
};

class Walk;

// walk() takes a step in a fixed order: `before`, the action, the wait, then the look at the focus
// frame. The defaults let a plain step be written as its action and its landing, such as
// {D::Right, "2"}.
struct Step {
    Do what;
    // The control the focus frame should be on after the step; "" when
    // nothing takes the keys (the field is in play, or an ending runs).
    std::string lands;
    // Seconds to let pass after the step before looking (a scene opening,
    // a panel sliding in); a Wait step waits this long, or until `until`.
    double settle = 0;
    // When set, it turns `settle` from a fixed wait into an upper limit, on a Press as well as on
    // a Wait: a press with 5 and gridUp goes on as soon as the grid is up, and fails if 5 seconds
    // pass without it.
    std::function<bool(Walk&)> until = {};
    // Something that is not the player's doing, before the step (the last
    // life lost).
    std::function<void(Walk&)> before = {};
};

struct Route {
    const char* name;
    std::function<void(Walk&)> setUp; // the store, then the scene it opens on
    std::vector<Step> steps;
};

class Walk : public ::testing::Test {
public:
    std::unique_ptr<World> w;
    std::shared_ptr<ads::SimulatedAdNetwork> net;
    std::filesystem::path prefsDir;
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(sdl::initCore(err)) << err;
        Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
        Assets::setDecoder(sdl::makeImageDecoder());
        Log::setQuiet(true);
    }
    void TearDown() override {
        // The world goes first, so that nothing in it is alive while the state shared by the whole
        // process is put back for the tests that follow.
        w.reset();
        game::LevelScope::resetProcess();
        ads::Ads::install(nullptr);
        G::resetToProcessStart();
        Input::clearAll();
        AudioListener::volume = 1;
        AudioListener::pause = false;
        Bindings::instance().resetToDefaults();
        game::Localisation::reset();
        Log::setQuiet(false);
        Assets::setReader(nullptr);
    }

    // A new process on a fresh store.
    void freshProcess() {
        // The old world must be gone before the store is reopened and the statics are reset, or
        // its objects could still write to the new run's state.
        w.reset();
        // Counts across routes and devices, and with the process id gives each walk its own
        // folder. The folder is emptied too, because a process id can come round again.
        static int runs = 0;
        prefsDir = std::filesystem::path(::testing::TempDir()) /
                   ("walk_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
        std::filesystem::remove_all(prefsDir);
        PrefStore::instance().open(prefsDir);
        Random::seed(1);
        G::resetToProcessStart();
        game::InitializeMenu::resetToProcessStart();
        game::RateMessageControl::resetToProcessStart();
        game::CartridgeMove::currCartridge = 1;
        game::MenuNavigate::currLevelSelected = 1;
        game::LevelScope::resetProcess();
        game::Localisation::reset();
        Bindings::instance().resetToDefaults();
        Input::clearAll();
        AudioListener::volume = 1;
        AudioListener::pause = false;
        ads::SimSettings s;
        net = std::make_shared<ads::SimulatedAdNetwork>(s);
        // The network holds and releases the world's time through this. It is made before the
        // world is, so it reaches the world through the fixture at each call and does nothing
        // while there is none.
        net->setHoldHandler([this](bool on) {
            if (w) w->time().held = on;
        });
        ads::Ads::install(net);
        w = std::make_unique<World>();
        game::registerContent(*w);
    }
    void open(int scene) {
        w->loadSceneNow(scene);
        frames(3);
    }
    // A level in play, opened as the command line opens one.
    void playing(const std::string& world = "1", int level = 1) {
        // The choice of world and level has to be in the match state before scene 2 loads. The 2.5
        // seconds after it, 150 frames, let the level start before the first step looks.
        G::match().at.currWorld = testing_game::worldOf(world);
        G::match().at.currLevel = level;
        G::match().LevelSelected = true;
        G::match().newGameWithoutMenu = true;
        w->loadSceneNow(2);
        seconds(2.5);
    }
    void frame() {
        net->pump(w->time().unscaledTime);
        w->runFrame(kDt);
        // Clears the edges of the frame just run. It has to follow runFrame(): ahead of it, a key
        // event sent before frame() would be gone unseen.
        Input::beginFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Rounds to the nearest frame: 0.2 s is 12 frames. Zero gives no frames, so a press without a
    // settle time is looked at straight after its own two frames.
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    // Each action but Wait takes two frames, one with the control held and one after its release,
    // so the same move twice in a row is two separate presses. Wait sends nothing and runs no
    // frame; its time passes in walk().
    void act(Do what, const Device& d) {
        struct Way {
            Key key;
            PadButton pad;
        };
        Way way{};
        switch (what) {
        case Do::Left: way = {Key::Left, PadButton::DPadLeft}; break;
        case Do::Right: way = {Key::Right, PadButton::DPadRight}; break;
        case Do::Up: way = {Key::Up, PadButton::DPadUp}; break;
        case Do::Down: way = {Key::Down, PadButton::DPadDown}; break;
        case Do::Press: way = {Key::Return, PadButton::South}; break;
        case Do::Back: way = {Key::Escape, PadButton::Back}; break;
        case Do::Menu: way = {Key::M, PadButton::North}; break;
        case Do::Pause: way = {Key::P, PadButton::Start}; break;
        case Do::Wait: return;
        }
        const bool move = what == Do::Left || what == Do::Right || what == Do::Up || what == Do::Down;
        if (d.stick && move) {
            const float x = what == Do::Left ? -1.f : what == Do::Right ? 1.f : 0.f;
            const float y = what == Do::Down ? -1.f : what == Do::Up ? 1.f : 0.f;
            Input::padStick(x, y);
            frame();
            // Back to the centre for a frame: a stick left over would be one long push, and the
            // next move the same way would not start afresh.
            Input::padStick(0, 0);
            frame();
            return;
        }
        for (bool down : {true, false}) {
            if (!d.pad) {
                Input::keyEvent(way.key, down);
            } else {
                // With Back both events arrive in the same frame and must count as one press. In
                // the controls route the first Back after a press on ControlsDown1 leaves the
                // focus there and the second closes the panel; counted twice, the first would
                // already land on ControlsButton.
                Input::padEvent(way.pad, down);
                // The platform reports the pad's Back as the back key too.
                if (way.pad == PadButton::Back) Input::keyEvent(Key::Back, down);
            }
            frame();
        }
    }

    // The control the focus frame is on, or "" with none; a fault found on
    // the way is reported in `problem`.
    std::string focusFrame(std::string& problem) {
        // The frame is recognised by its picture and not by an object's name, so it is found
        // whichever panel draws it, a stray one included.
        const int frameArt = Textures::instance().load("sprites/ui/focus_frame");
        std::vector<GameObject*> shown;
        for (GameObject* o : w->allObjects()) {
            if (!o->activeInHierarchy() || o->isDestroyed()) continue;
            const auto* img = o->getComponent<UIImage>();
            if (img && img->isActiveAndEnabled() && img->shownTexture() == frameArt && img->color.a > 0)
                shown.push_back(o);
        }
        if (shown.empty()) return "";
        if (shown.size() > 1) {
            problem = std::to_string(shown.size()) + " focus frames on screen:";
            for (GameObject* f : shown) problem += " " + (f->parent() ? f->parent()->name() : f->name());
            return "";
        }
        GameObject* on = shown[0]->parent();
        const Button* b = on ? on->getComponent<Button>() : nullptr;
        if (!b) {
            problem = "the focus frame is on " + (on ? on->name() : std::string("nothing")) + ", no control";
            return "";
        }
        // Does not return: the checks on the position still run, and one of them that fails
        // replaces this message.
        if (!b->interactable || !b->isActiveAndEnabled()) problem = "the focus frame is on " + on->name() + ", which cannot be pressed";
        const Vec2 c = screenCentre(on);
        const Rect area = w->system<UiSystem>().screenArea();
        // The covering check needs a point on the screen, so it runs just for a centre inside the
        // area. The UI is asked what would take a press there, and anything other than the control
        // itself is a fault, a null answer included.
        if (c.x < area.x || c.y < area.y || c.x > area.x + area.w || c.y > area.y + area.h)
            problem = on->name() + " has the focus frame off the screen";
        else if (GameObject* over = w->system<UiSystem>().handlerAt(c); over != on)
            problem = on->name() + " has the focus frame but lies under " + (over ? over->name() : std::string("nothing that takes a press"));
        return on->name();
    }

    void walk(const Route& r, const Device& d) {
        SCOPED_TRACE(std::string(r.name) + ", " + d.name);
        freshProcess();
        r.setUp(*this);
        for (size_t i = 0; i < r.steps.size(); ++i) {
            const Step& s = r.steps[i];
            // The opening Wait is step 0, so "after step 3" means the fourth entry of the list.
            const std::string after = i == 0 ? std::string("on opening") : "after step " + std::to_string(i);
            if (s.before) s.before(*this);
            act(s.what, d);
            if (s.until) {
                // The condition is tested before each frame, so one already met costs no time. The
                // last test after the loop tells a condition met from a wait run out.
                for (double t = 0; t < s.settle && !s.until(*this); t += kDt) frame();
                EXPECT_TRUE(s.until(*this)) << after << ": waited " << s.settle << " s";
                // The condition can come true in the middle of a change of scene or panel; three
                // more frames let the focus settle.
                frames(3);
            } else {
                seconds(s.settle);
            }
            std::string problem;
            const std::string got = focusFrame(problem);
            // top() is the panel that takes the keys. A missing frame with a panel on top is a
            // fault even where the route expects "", so "" passes just when nobody takes the keys.
            if (problem.empty() && FocusNavigation::top() && got.empty())
                problem = "a panel takes the keys and shows no focus frame";
            if (problem.empty() && got != s.lands)
                problem = "the focus frame is on \"" + got + "\", not on \"" + s.lands + "\"";
            if (!problem.empty()) {
                // The rest of the route would only repeat the fault.
                const FocusNavigation* top = FocusNavigation::top();
                // A non-fatal failure: it ends this walk, and the other devices and routes still
                // run.
                ADD_FAILURE() << after << ": " << problem << " (the keys are "
                              << (top ? top->gameObject()->name() : std::string("nobody's")) << ")";
                return;
            }
        }
    }
};

const Device kDevices[] = {{"keys", false, false}, {"pad", true, false}, {"pad with the stick", true, true}};

bool pageCloses(Walk& k) { return k.net->page().open && k.net->page().canClose(); }
bool sceneIs(Walk& k, int i) { return k.w->sceneIndex() == i; }

void loseLastLife(Walk&) {
    // With one life left, the death that follows is the last one. If the player's tank is already
    // gone nothing happens here, and the step's wait for the offer runs out and fails.
    G::match().playerLifes = 1;
    if (game::PlayerTrigger* t = game::LevelScope::level().player.playerObject.get()) t->Die();
}

bool shown(Walk& k, const char* name) {
    for (GameObject* o : k.w->allObjects())
        if (o->name() == name && o->activeInHierarchy()) return true;
    return false;
}

// A cartridge the focus scrolls into view slides in for up to a second (a
// neighbour sliding past covers it on the way).
constexpr double kSlide = 1.0;

// Within a route each step starts from where the last one left the focus, and a refused
// confirmation gives the focus back: a press on ButtonReturnToGame lands on Exit again. A name is
// not unique across scenes: "1" is a cartridge in the main menu and a level in the grid. A press
// that lands where it started, as on SoundButton, shows that the focus stayed and not what the
// press did.
std::vector<Route> routes() {
    using D = Do;
    auto menu = [](Walk& k) { k.open(1); };
    auto offer = [](Walk& k) { return shown(k, "adsMenu"); };
    // The grid comes up after the cartridge intro.
    auto gridUp = [](Walk& k) { return shown(k, "menuChangeLevel"); };
    return {
        {"the main menu and the carousel",
         menu,
         {{D::Wait, "1"},
          {D::Right, "2"},
          {D::Right, "3"},
          {D::Right, "4", kSlide},
          {D::Right, "5", kSlide},
          {D::Down, "Qcoin"},
          {D::Right, "Exit"},
          {D::Left, "Qcoin"},
          {D::Left, "WorkshopButton"},
          {D::Left, "ControlsButton"},
          {D::Left, "VibroButton"},
          {D::Press, "VibroButton"},
          {D::Left, "SoundButton"},
          {D::Press, "SoundButton"},
          {D::Up, "1", 2 * kSlide}}},
        {"the exit confirmation of the main menu",
         menu,
         {{D::Wait, "1"},
          {D::Down, "SoundButton"},
          {D::Right, "VibroButton"},
          {D::Right, "ControlsButton"},
          {D::Right, "WorkshopButton"},
          {D::Right, "Qcoin"},
          {D::Right, "Exit"},
          {D::Press, "ButtonReturnToGame"},
          {D::Left, "ButtonExitGame"},
          {D::Right, "ButtonReturnToGame"},
          {D::Press, "Exit"},
          {D::Back, "ButtonReturnToGame"},
          {D::Press, "Exit"},
          {D::Up, "5", kSlide},
          {D::Back, "ButtonReturnToGame"},
          {D::Press, "5"}}},
        {"the controls panel of the main menu",
         menu,
         {{D::Wait, "1"},
          {D::Down, "SoundButton"},
          {D::Right, "VibroButton"},
          {D::Right, "ControlsButton"},
          {D::Press, "ControlsUp0"},
          {D::Down, "ControlsDown0"},
          {D::Right, "ControlsDown1"},
          {D::Press, "ControlsDown1"},
          {D::Back, "ControlsDown1"},
          {D::Back, "ControlsButton"},
          {D::Press, "ControlsUp0"}}},
        {"the star panel",
         menu,
         {{D::Wait, "1"},
          {D::Down, "SoundButton"},
          {D::Right, "VibroButton"},
          {D::Right, "ControlsButton"},
          {D::Right, "WorkshopButton"},
          {D::Right, "Qcoin"},
          {D::Press, "Star5", 0.5},
          {D::Left, "Star4"},
          {D::Down, "NoThanks"},
          {D::Press, "Qcoin", 0.5},
          {D::Press, "NoThanks", 0.5},
          {D::Back, "Qcoin", 0.5}}},
        {"the rating prompt",
         [](Walk& k) {
             // The launch count has to be in the store before the menu opens. On a store without
             // it, as in the other menu routes, the first focus is the cartridge "1" and no
             // prompt.
             PrefStore::instance().setInt("GameLaunch", 3);
             k.open(1);
         },
         {{D::Wait, "YesBtn"}, {D::Right, "NoBtn"}, {D::Press, "1"}, {D::Right, "2"}}},
        {"a world's grid from its cartridge, and a level from the grid",
         menu,
         {{D::Wait, "1"},
          {D::Press, "1", 5, gridUp},
          {D::Right, "1"},
          {D::Down, "1"},
          {D::Up, "36"},
          {D::Down, "1"},
          {D::Menu, "PlayAgainThisLevel"},
          {D::Down, "ChangeLevel"},
          {D::Press, "1"},
          {D::Back, "menuAreUSureNo"},
          {D::Press, "ChangeLevel"},
          {D::Menu, "ChangeLevel"},
          {D::Press, "1"},
          {D::Press, "", 2.5},
          {D::Menu, "ButtonContinue"}}},
        {"the in-game menu and its confirmations",
         [](Walk& k) { k.playing(); },
         {{D::Wait, ""},
          {D::Menu, "ButtonContinue"},
          {D::Down, "PlayAgainThisLevel"},
          {D::Press, "menuPlayLevelAgainNo"},
          {D::Left, "menuPlayLevelAgainYes"},
          {D::Right, "menuPlayLevelAgainNo"},
          {D::Press, "PlayAgainThisLevel"},
          {D::Down, "ChangeLevel"},
          {D::Down, "closeGame"},
          {D::Press, "menuAreUSureNo"},
          {D::Press, "closeGame"},
          {D::Right, "ControlsButton"},
          {D::Press, "ControlsUp0"},
          {D::Down, "ControlsDown0"},
          {D::Back, "ControlsButton"},
          {D::Up, "bigButtons"},
          {D::Up, "VibroToogle"},
          {D::Press, "VibroToogle"},
          {D::Up, "SoundToogle"},
          {D::Left, "ButtonContinue"},
          {D::Press, ""},
          {D::Pause, ""},
          {D::Back, "menuAreUSureNo"},
          {D::Press, "ButtonContinue"},
          {D::Menu, ""},
          {D::Pause, ""}}},
        {"back to the worlds from the grid, the world last played in focus",
         [](Walk& k) { k.playing("3"); },
         {{D::Wait, ""},
          {D::Menu, "ButtonContinue"},
          {D::Down, "PlayAgainThisLevel"},
          {D::Down, "ChangeLevel"},
          {D::Press, "1"},
          {D::Up, "36"},
          {D::Press, "3", 0.5, [](Walk& k) { return sceneIs(k, 1); }},
          {D::Right, "4", kSlide}}},
        {"the offer of a life and the video's page",
         [](Walk& k) { k.playing(); },
         {{D::Wait, ""},
          {D::Wait, "adsNo", 5, offer, loseLastLife},
          {D::Left, "adsYes"},
          {D::Press, "AdClose", 0.2},
          {D::Press, "", 0.2},
          {D::Wait, "AdClose", 30, pageCloses},
          {D::Press, "1", 3, [](Walk& k) { return sceneIs(k, 1); }}}},
        {"the game over, its page and the menu after it",
         [](Walk& k) { k.playing(); },
         {{D::Wait, ""},
          {D::Wait, "adsNo", 5, offer, loseLastLife},
          {D::Press, ""},
          {D::Wait, "AdClose", 30, pageCloses},
          {D::Press, "1", 3, [](Walk& k) { return sceneIs(k, 1); }}}},
        {"the tally takes no keys: no frame comes up on it",
         [](Walk& k) { k.playing(); },
         {{D::Wait, ""},
          {D::Wait, "", 3, {}, [](Walk&) { G::match().aiCount = 0; }},
          {D::Back, ""},
          {D::Menu, ""}}},
    };
}

// Eleven routes on three devices make 33 walks, each on its own store and world.
TEST_F(Walk, EveryPanelByKeysAloneAndByPadAlone) {
    for (const Route& r : routes())
        for (const Device& d : kDevices) walk(r, d);
}

} // namespace
