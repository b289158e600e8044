// Screenshots of the game scene's menus and end screens in four languages and
// four screen shapes, one contact sheet per screen: docs/menus/<screen>.png,
// rows English, German, Russian, Chinese; columns 4:3, 16:10, 16:9, 21:9.
// Drawn in process with the game's own scenes and software renderer, driven
// through the operations the screens' buttons call.
//     menu-shots [--full] [OUT_DIR] [ASSETS_DIR]
// --full also writes every frame at its own size, OUT_DIR/full/<screen>_<language>_<shape>.png,
// to check at full size that no label is cut off.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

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
#include "engine/ui/UiSystem.h"
#include "game/frontend/InitializeMenu.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using G = game::GameLevelProgress;

namespace {

// Takes each listed screen through four languages and four shapes, and averages every drawn frame
// down to a third before pasting it into that screen's sheet. The main loop calls shoot for each
// cell, which resets the static game state, builds a new World, lets the level begin and then
// calls the screen's own function to bring it up. Game time passes only through explicit frame
// steps of 1/60 s, so the waits are counted frames, not real time. Since much of the state is
// static, the resets in shoot are what keep one picture from affecting the next.
constexpr int kShrink = 3; // 1080 pixels high drawn, 360 on the sheet
constexpr int kGap = 12;

struct Shape {
    const char* name;
    int w, h;
};
// All widths and the height divide by kShrink without remainder, so no pixels are lost at the
// edges of the small pictures.
const Shape kShapes[] = {{"4:3", 1440, 1080}, {"16:10", 1728, 1080}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}};
const game::Languages kLanguages[] = {game::Languages::English, game::Languages::German, game::Languages::Russian,
                                      game::Languages::Chinese};

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.runFrame(1.0 / 60);
}
// Adding 0.5 rounds to the nearest frame: 2.2 s is 132 frames even if the product comes out
// slightly below 132.
void seconds(World& w, double s) { frames(w, static_cast<int>(s * 60 + 0.5)); }
GameObject* find(World& w, const std::string& name) {
    for (GameObject* o : w.allObjects())
        if (o->name() == name) return o;
    return nullptr;
}
// Needs a loaded scene that contains the MenuNavigate object; neither lookup is checked for null.
game::MenuNavigate& menu(World& w) { return *find(w, "MenuNavigate")->getComponent<game::MenuNavigate>(); }

// A game lost with this score, the way the level ending goes: the field
// cleared, the tally counted, then the game-over screen.
void lose(World& w, int32_t score) {
    G::score = score;
    G::playerLifes = -1;
    G::gameOverState = true;
    w.findObjectOfType<game::GameLevelProgress>()->clearField();
    GameObject* over = find(w, "GameOver");
    for (int i = 0; i < 60 * 10 && !over->activeSelf(); ++i) frames(w, 1);
    frames(w, 2);
}

// A level won with these kills by grade, the tally counted up to its total.
void won(World& w, std::array<int32_t, 4> kills) {
    G::FirstAIDead = kills[0];
    G::SecondAIDead = kills[1];
    G::ThirdAIDead = kills[2];
    G::FourthAIDead = kills[3];
    G::score = 100 * kills[0] + 200 * kills[1] + 300 * kills[2] + 400 * kills[3];
    G::aiCount = 0; // the last enemy is gone
}

struct Screen {
    const char* name;
    std::function<void(World&)> show; // from a level just begun
    // Copied into LevelSelected before the scene loads, so it decides how the scene opens.
    bool chosen = true;                // a level chosen; false opens the scene on the grid
};

const std::vector<Screen> kScreens = {
    {"hud", [](World&) {}},
    {"tally",
     [](World& w) {
         won(w, {10, 6, 3, 1});
         // 8.3 s in all, or 498 frames. The next entry waits 13.2 s from the same start to catch a
         // later stage.
         seconds(w, 2 + 1 + 24 * 0.2 + 0.5);
     }},
    {"tally_loading",
     [](World& w) {
         won(w, {10, 6, 3, 1});
         seconds(w, 2 + 1 + 24 * 0.2 + 5.4);
     }},
    {"grid_start", [](World& w) { seconds(w, 6); }, false},
    {"pause", [](World& w) { find(w, "Pause")->getComponent<game::Pause>()->ButtonClicked(); }},
    {"menu", [](World& w) { menu(w).MenuClicked(); }},
    {"exit", [](World& w) { menu(w).MenuClicked(); menu(w).closeGame(); }},
    {"replay", [](World& w) { menu(w).MenuClicked(); menu(w).PlayAgainThisLevel(); }},
    {"grid",
     [](World& w) {
         menu(w).MenuClicked();
         menu(w).ChangeLevel();
         frames(w, 2);
         // Moves the cursor off level 1, where shoot put it, to the level after the nine stored as
         // passed. The two frames shoot runs afterwards give the grid time to show it.
         game::MenuNavigate::currLevelSelected = 10;
     }},
    {"gameover", [](World& w) { lose(w, 4200); }},
    {"highscore",
     [](World& w) {
         // The frontend test sees a record of 20 000 with a fresh store. 25300 is above that and
         // the 4200 of the entry before is below it, which leads to different end screens.
         lose(w, 25300);
         seconds(w, 5.1);
     }},
};

// One screen in one language and shape, drawn and shrunk.
Image shoot(const Screen& s, game::Languages lang, const Shape& shape, const std::filesystem::path& prefs,
            const std::filesystem::path& full) {
    // Starting from an empty store keeps anything saved during the previous shot, such as a
    // record, out of this one.
    std::filesystem::remove_all(prefs);
    PrefStore::instance().open(prefs);
    for (int n = 1; n <= 9; ++n) PrefStore::instance().setInt(G::levelKey(n, "1"), 1); // a world under way
    // The resets come first and the chosen values after them, as a reset would otherwise wipe the
    // language, world or level set for this shot.
    G::resetToProcessStart();
    game::InitializeMenu::resetToProcessStart();
    game::LevelScope::resetProcess();
    game::Localisation::reset();
    game::Localisation::CurrentLanguage = lang;
    game::MenuNavigate::currLevelSelected = 1;
    G::currWorld = "1";
    G::currLevel = 10;
    G::LevelSelected = s.chosen;

    // Platform and frame are declared outside the block so that they outlive the World: it uses
    // the platform while it runs, and the pixels are needed after it is gone.
    HeadlessPlatform platform(1.0 / 60, shape.w, shape.h);
    Image frame;
    {
        World w;
        Application::install(&platform, &w);
        w.system<UiSystem>();
        auto& render = w.system<RenderSystem>();
        // The size is set before the scene loads, so the scene is laid out for this shape from its
        // first frame.
        render.setScreenSize(shape.w, shape.h);
        game::registerContent(w);
        w.loadSceneNow(2);
        // Gameplay begins two seconds into a level; the extra 0.2 s takes the shot past the start
        // screen.
        seconds(w, 2.2);
        s.show(w);
        frames(w, 2);
        SoftwareRenderer sw;
        sw.render(render.buildDrawList(w), Textures::instance(), frame);
        // Unregisters both pointers while they are still valid, as the World is destroyed at the
        // end of this block.
        Application::install(nullptr, nullptr);
    }
    game::LevelScope::resetProcess();
    if (!full.empty()) {
        std::string shapeName = shape.name;
        // A colon is not allowed in Windows file names, so 4:3 becomes 4x3.
        std::replace(shapeName.begin(), shapeName.end(), ':', 'x');
        const std::filesystem::path file =
            full / (std::string(s.name) + "_" + std::string(game::languageName(lang)) + "_" + shapeName + ".png");
        if (!writePng(file.string(), frame)) std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    }
    Image small = Image::filled(frame.width / kShrink, frame.height / kShrink, {0, 0, 0, 255});
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            // Averages each 3 x 3 block per colour channel, which keeps thin strokes of text
            // visible where picking single pixels would drop them. Eight pixels of 255 and one of
            // 0 give 2040 / 9 = 226. Alpha is left at the 255 the image was filled with.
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

// Plain copy including alpha, without clipping: the picture must fit inside dst at the given
// place. The sheet size computed in main guarantees that.
void blit(Image& dst, const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* s = src.texel(x, y);
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy + y) * static_cast<size_t>(dst.width) + static_cast<size_t>(dx + x)) * 4];
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The flag counts only as the first argument. It is then removed, so the two paths have the
    // same positions with and without it.
    const bool wantFull = !args.empty() && args[0] == "--full";
    if (wantFull) args.erase(args.begin());
    const std::filesystem::path out = args.size() > 0 ? args[0] : "docs/menus";
    const std::string assets = args.size() > 1 ? args[1] : STEEL_SOURCE_ASSETS;
    std::string err;
    if (!sdl::initCore(err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // Asset reader, decoder and fonts are set up once here and shared by all shots; shoot does not
    // install them itself.
    Assets::setRoot(assets);
    Assets::setReader(sdl::makeAssetReader(assets));
    Assets::setDecoder(sdl::makeImageDecoder());
    Fonts::setBackend(std::make_shared<SdlFontBackend>());
    Log::setQuiet(true);
    std::filesystem::create_directories(out);
    // An empty path tells shoot not to write full-size frames.
    const std::filesystem::path full = wantFull ? out / "full" : std::filesystem::path();
    if (wantFull) std::filesystem::create_directories(full);
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("menu-shots-prefs-" + std::to_string(getpid()));

    // Gaps go before, between and after the columns: 12 + 492 + 588 + 652 + 852 = 2596 wide, and
    // 12 + 4 * 372 = 1500 high.
    int sheetW = kGap;
    for (const Shape& s : kShapes) sheetW += s.w / kShrink + kGap;
    const int rowH = 1080 / kShrink;
    const int sheetH = kGap + 4 * (rowH + kGap);
    for (const Screen& screen : kScreens) {
        Image sheet = Image::filled(sheetW, sheetH, {40, 42, 58, 255});
        int row = 0;
        for (game::Languages lang : kLanguages) {
            int x = kGap;
            for (const Shape& shape : kShapes) {
                blit(sheet, shoot(screen, lang, shape, prefs, full), x, kGap + row * (rowH + kGap));
                // Columns differ in width, so x is carried along: 12, 504, 1092 and 1744.
                x += shape.w / kShrink + kGap;
            }
            ++row;
        }
        const std::filesystem::path file = out / (std::string(screen.name) + ".png");
        // Committed to docs/: the smallest file, however long it takes.
        if (!writePng(file.string(), sheet, PngSettings::smallest())) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    std::filesystem::remove_all(prefs);
    return 0;
}
