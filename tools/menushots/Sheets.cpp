/*
 * Draws a chosen screen of the game in four languages and four screen shapes and lays the pictures
 * out on one sheet. drawSheet looks the screen up in kScreens and calls shoot for each cell; shoot
 * starts a fresh World, runs it into a level, lets the screen's own function drive the menus or
 * the match, then renders and shrinks the frame. Much of the game's state is process-wide, so
 * shoot sets it again before each World and drawSheet resets it after the last. setUp comes first,
 * as it installs the asset reader, picture decoder and fonts.
 */
#include "tools/menushots/Sheets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

#include "engine/ads/Ads.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/frontend/AttractMode.h"
#include "game/frontend/InitializeMenu.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/scenes/Scenes.h"

namespace menushots {

using namespace engine;
using G = game::GameLevelProgress;

namespace {

constexpr int kShrink = 3; // 1080 pixels high drawn, 360 on the sheet
constexpr int kGap = 12;

struct Shape {
    const char* name;
    int w, h;
};
// Each is 1080 high, which drawSheet counts on for its row height. The sides divide evenly by
// kShrink, so shrinking drops no edge pixels: 480, 576, 640 and 840 wide on the sheet.
const Shape kShapes[] = {{"4:3", 1440, 1080}, {"16:10", 1728, 1080}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}};
const game::Languages kLanguages[] = {game::Languages::English, game::Languages::German, game::Languages::Russian,
                                      game::Languages::Chinese};

// The frame's world and the network the runner would pump between frames.
struct Stage {
    World& w;
    ads::SimulatedAdNetwork& net;
};

void frames(Stage& s, int n) {
    for (int i = 0; i < n; ++i) {
        // The network is pumped before the frame, so what it changes is already in place when that
        // frame runs.
        s.net.pump(s.w.time().unscaledTime);
        s.w.runFrame(1.0 / 60);
    }
}
// Adding a half rounds to the nearest frame, so a product that falls just under a whole number
// does not lose one: 5.1 s is 306 frames.
void seconds(Stage& s, double t) { frames(s, static_cast<int>(t * 60 + 0.5)); }
GameObject* find(World& w, const std::string& name) {
    // The first match wins if a name occurs twice. Objects that are not active have to be found
    // too: lose looks up GameOver before it waits for it to turn active.
    for (GameObject* o : w.allObjects())
        if (o->name() == name) return o;
    Log::error("menu-shots: no object named " + name);
    return nullptr;
}
game::MenuNavigate& menu(World& w) { return *find(w, "MenuNavigate")->getComponent<game::MenuNavigate>(); }

// A game lost with this score, the way the level ending goes: the field
// cleared, the tally counted, then the game-over screen.
void lose(Stage& s, int32_t score) {
    G::match().score = score;
    G::match().gameOver();
    s.w.findObjectOfType<game::GameLevelProgress>()->clearField();
    GameObject* over = find(s.w, "GameOver");
    // Stops as soon as the screen turns active, and after 600 frames (10 s of game time) at the
    // latest, so a screen that stays off cannot hang the run.
    for (int i = 0; i < 60 * 10 && !over->activeSelf(); ++i) frames(s, 1);
    frames(s, 2);
}

// A level won with these kills by grade, the tally counted up to its total.
void won(std::array<int32_t, 4> kills) {
    G::match().FirstAIDead = kills[0];
    G::match().SecondAIDead = kills[1];
    G::match().ThirdAIDead = kills[2];
    G::match().FourthAIDead = kills[3];
    // The score has to agree with the kills the tally counts: 10, 6, 3 and 1 give 1000 + 1200 +
    // 900 + 400 = 3500.
    G::match().score = 100 * kills[0] + 200 * kills[1] + 300 * kills[2] + 400 * kills[3];
    G::match().aiCount = 0; // the last enemy is gone
}

struct Screen {
    const char* name;
    std::function<void(Stage&)> show; // from a level just begun
    bool chosen = true;               // a level chosen; false opens the scene on the grid
    bool demo = false;                // the main menu's demonstration
};

// The order here is the order of sheetNames(), and each name becomes a file name. A screen with an
// empty function shows the level as shoot leaves it after its opening wait.
const std::vector<Screen> kScreens = {
    {"hud", [](Stage&) {}},
    {"tally",
     [](Stage& s) {
         won({10, 6, 3, 1});
         // The two tally screens win the same level and differ only in the wait: 8.3 s (498
         // frames) here, 13.2 s (792 frames) in tally_loading.
         seconds(s, 2 + 1 + 24 * 0.2 + 0.5);
     }},
    {"tally_loading",
     [](Stage& s) {
         won({10, 6, 3, 1});
         seconds(s, 2 + 1 + 24 * 0.2 + 5.4);
     }},
    {"grid_start", [](Stage& s) { seconds(s, 6); }, false},
    {"pause", [](Stage& s) { find(s.w, "Pause")->getComponent<game::Pause>()->ButtonClicked(); }},
    {"menu", [](Stage& s) { menu(s.w).MenuClicked(); }},
    {"controls",
     [](Stage& s) {
         menu(s.w).MenuClicked();
         find(s.w, "ControlsButton")->getComponent<Button>()->invokeClick();
     }},
    {"exit", [](Stage& s) { menu(s.w).MenuClicked(); menu(s.w).closeGame(); }},
    {"replay", [](Stage& s) { menu(s.w).MenuClicked(); menu(s.w).PlayAgainThisLevel(); }},
    {"grid",
     [](Stage& s) {
         menu(s.w).MenuClicked();
         menu(s.w).ChangeLevel();
         frames(s, 2);
         // Set after ChangeLevel and two frames, so it is the last write before shoot's closing
         // frames. It is a static and outlives the World, so shoot puts it back to 1 before each
         // picture.
         game::MenuNavigate::currLevelSelected = 10;
     }},
    {"gameover", [](Stage& s) { lose(s, 4200); }},
    {"highscore",
     [](Stage& s) {
         // The same lost game as gameover but with a higher score, and run on for another 306
         // frames.
         lose(s, 25300);
         seconds(s, 5.1);
     }},
    {"demo", [](Stage&) {}, true, true},
};

// One screen in one language and shape, drawn and shrunk.
Image shoot(const Screen& s, game::Languages lang, const Shape& shape, const std::filesystem::path& prefs,
            const std::filesystem::path& full) {
    // An empty folder for each picture, so nothing stored by the one before shows up. Levels 1 to
    // 9 are then written, to go with level 10 being played below.
    std::filesystem::remove_all(prefs);
    PrefStore::instance().open(prefs);
    for (int n = 1; n <= 9; ++n) PrefStore::instance().setInt(G::levelKey(n, game::WorldNo::shipped(1).value()), 1); // a world under way
    // The resets come before the values set below, so that they cannot undo them, and all of it
    // comes before the scene loads.
    G::resetToProcessStart();
    game::InitializeMenu::resetToProcessStart();
    game::LevelScope::resetProcess();
    game::Localisation::reset();
    game::Localisation::CurrentLanguage = lang;
    game::MenuNavigate::currLevelSelected = 1;
    G::match().at.currWorld = game::WorldNo::shipped(1).value();
    G::match().at.currLevel = 10;
    G::match().LevelSelected = s.chosen;
    // Only the label of the demonstration: the level plays as any other.
    game::AttractMode::demoRunning = s.demo;

    HeadlessPlatform platform(1.0 / 60, shape.w, shape.h);
    // The simulated network as the runner has it on its defaults (its answers
    // come from its seed), so the banner shows where it does in the game.
    auto net = std::make_shared<ads::SimulatedAdNetwork>();
    net->setScreen(shape.w, shape.h);
    ads::Ads::install(net);
    Image frame;
    {
        // The World lives only in this block, while the platform, network and frame are declared
        // outside and outlive it. The hold handler keeps a reference to w, so the network is
        // pumped only in here.
        World w;
        Application::install(&platform, &w);
        net->setHoldHandler([&w](bool on) { w.time().held = on; });
        w.system<UiSystem>();
        auto& render = w.system<RenderSystem>();
        render.setScreenSize(shape.w, shape.h);
        game::registerContent(w);
        w.loadSceneNow(2);
        Stage stage{w, *net};
        seconds(stage, 2.2);
        s.show(stage);
        // Two frames for what show changed to take effect before the draw list is built.
        frames(stage, 2);
        SoftwareRenderer sw;
        sw.render(render.buildDrawList(w), Textures::instance(), frame);
        // Taken out while w still exists, so Application is not left pointing at a World that is
        // gone.
        Application::install(nullptr, nullptr);
    }
    ads::Ads::install(nullptr);
    game::AttractMode::demoRunning = false;
    game::LevelScope::resetProcess();
    if (!full.empty()) {
        std::string shapeName = shape.name;
        // Keeps the colon out of the file name: 16:9 becomes 16x9. A failed write is reported, but
        // the sheet is still drawn.
        std::replace(shapeName.begin(), shapeName.end(), ':', 'x');
        const std::filesystem::path file =
            full / (std::string(s.name) + "_" + std::string(game::languageName(lang)) + "_" + shapeName + ".png");
        if (!writePng(file.string(), frame)) std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    }
    Image small = Image::filled(frame.width / kShrink, frame.height / kShrink, {0, 0, 0, 255});
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            // Each small pixel is the mean of a 3 x 3 block, rounded down: a sum of 1000 gives
            // 111. Sums reach 2295, too much for a byte. Alpha is not averaged; it stays at the
            // 255 of the fill.
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kShrink; ++dy)
                for (int dx = 0; dx < kShrink; ++dx) {
                    const uint8_t* p = frame.texel(x * kShrink + dx, y * kShrink + dy);
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                }
            uint8_t* d = &small.rgba[(static_cast<size_t>(y) * static_cast<size_t>(small.width) + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(sum[k] / (kShrink * kShrink));
        }
    return small;
}

// Copies all four channels without blending or clipping, so src has to fit inside dst at (dx, dy).
// drawSheet ensures this by sizing the sheet from the same shapes and gaps it places by.
void blit(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* s = src.texel(x, y);
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy + y) * static_cast<size_t>(dst.width) + static_cast<size_t>(dx + x)) * 4];
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
}

} // namespace

std::vector<std::string> sheetNames() {
    std::vector<std::string> out;
    for (const Screen& s : kScreens) out.push_back(s.name);
    return out;
}

bool setUp(const std::string& assets, std::string& error) {
    // On failure nothing below is installed, and the reason is in error.
    if (!sdl::initCore(error)) return false;
    Assets::setRoot(assets);
    Assets::setReader(sdl::makeAssetReader(assets));
    Assets::setDecoder(sdl::makeImageDecoder());
    Fonts::setBackend(std::make_shared<SdlFontBackend>());
    Log::setQuiet(true);
    return true;
}

bool drawSheet(const std::string& name, const std::filesystem::path& scratch, Image& out,
               const std::filesystem::path& full) {
    const auto screen = std::find_if(kScreens.begin(), kScreens.end(), [&](const Screen& s) { return name == s.name; });
    // An unknown name returns before out or any game state is touched.
    if (screen == kScreens.end()) {
        Log::error("menu-shots: no sheet named " + name);
        return false;
    }
    // The process id keeps two runs that share a scratch folder apart; otherwise each would delete
    // the other's preferences.
    const std::filesystem::path prefs = scratch / ("menu-shots-prefs-" + std::to_string(getpid()));
    int sheetW = kGap;
    // A gap before each column and one after the last: 12 + 492 + 588 + 652 + 852 = 2596 wide, and
    // 12 + 4 * 372 = 1500 high.
    for (const Shape& s : kShapes) sheetW += s.w / kShrink + kGap;
    const int rowH = 1080 / kShrink;
    const int sheetH = kGap + 4 * (rowH + kGap);
    out = Image::filled(sheetW, sheetH, {40, 42, 58, 255});
    int row = 0;
    for (game::Languages lang : kLanguages) {
        int x = kGap;
        for (const Shape& shape : kShapes) {
            blit(out, shoot(*screen, lang, shape, prefs, full), x, kGap + row * (rowH + kGap));
            x += shape.w / kShrink + kGap;
        }
        ++row;
    }
    std::filesystem::remove_all(prefs);
    // Left as a fresh process has it.
    G::resetToProcessStart();
    // shoot has already cleared the level scope and the demonstration flag after each picture, so
    // only the rest is reset here.
    game::InitializeMenu::resetToProcessStart();
    game::Localisation::reset();
    game::MenuNavigate::currLevelSelected = 1;
    return true;
}

} // namespace menushots
