// The front end's share of the game scene: the play field fitted to the
// screen, and the cartridge intro for a scene opened with no level chosen.
//
// The intro:
// Above the field (world space, centred on the field's column): the chosen
// cartridge between the two the number table puts beside it, on the console
// they came from, each with its number over it. The cartridge camera starts
// zoomed in on them in a letterbox band; the chosen cartridge slides down
// with the camera on it, the camera glides down to the field and the main
// camera takes over, the band opened and the zoom matched on the way.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/frontend/CameraAspect.h"
#include "game/frontend/CameraOnCartridge.h"
#include "game/frontend/InGameLocalisationCartridge.h"
#include "game/frontend/WaitTillCameraOnCartridge.h"
#include "game/frontend/WorldChoosen.h"
#include "game/frontend/WorldColours.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/screens/GameStart.h"
#include "game/names/Find.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

namespace {

constexpr float kIntroX = 416;     // the field's middle column
constexpr float kIntroY = 1500;    // well above the field and its border
constexpr float kSpacing = 260;    // between the cartridges' centres
constexpr int kLayerIntro = -10;   // under the field border where they meet

Sprite* introSprite(World& w, const std::string& name, GameObject* parent, const std::string& art, Vec3 at, Vec2 size) {
    GameObject* o = w.createObject(name, parent);
    o->setLocalPosition(at);
    auto* s = o->addComponent<Sprite>(art);
    s->size = size;
    s->sortingLayer = kLayerIntro;
    s->reportsVisibility = false;
    return s;
}

TextMesh* numberLabel(World& w, const std::string& name, GameObject* parent, Vec3 at) {
    GameObject* o = w.createObject(name, parent);
    o->setLocalPosition(at);
    auto* t = o->addComponent<TextMesh>();
    t->font = kPixelFont;
    t->height = 48;
    t->sortingLayer = kLayerIntro;
    t->order = 1;
    return t;
}

} // namespace

void buildScreenFit(World& w, const GameSceneRoots& roots, Camera* mainCam) {
    // The camera fits itself.
    auto* fit = mainCam->gameObject()->addComponent<CameraAspect>();
    fit->camera = mainCam;
    fit->bigButtons = findOne<MenuNavigate>(w, "game scene: no MenuNavigate for the big-button layout");
    // The ratio readout is for developers; players never see it.
    UIText* ratio = uiLabel(w, "AspectText", roots.canvas, "", {0, 0}, {300, 40}, 24);
    ratio->gameObject()->setActive(false);
    fit->textA = ratio;
    // Our controls sit in the screen's corners and size themselves, and the
    // start screen spans the screen: the big layout shifts no start screen.
    fit->gameStart2 = nullptr;
}

void buildCartridgeIntro(World& w, const GameSceneRoots& roots, Camera* mainCam) {
    GameStart* start = roots.gameStart;
    if (!start || !mainCam) {
        Log::error("game scene: the cartridge intro needs the level start screen and the main camera");
        return;
    }
    // Which cartridges: by the number table (the chosen world in the middle).
    const auto numbers = numberLabels(GameLevelProgress::match().at.currWorld.text()).value_or(std::array<int, 3>{1, 2, 3});

    // The scenery hangs under the intro's own object, so it exists on screen
    // only while the intro runs.
    GameObject* introObj = w.createObject("ScriptStartCartridgeMove");
    GameObject* root = w.createObject("IntroCartridges", introObj);
    root->setPosition({kIntroX, kIntroY, 0});
    Sprite* console = introSprite(w, "IntroConsole", root, "sprites/ui/console", {0, -150, 0}, {560, 187});
    auto* power = console->gameObject()->addComponent<Animator>();
    // The console's power light blinks once the cartridge is in.
    AnimClip& blink = power->addClip("Power", {}, 1, true);
    blink.length = 0.6f;
    Ref<Sprite> consoleRef = console;
    blink.apply = [consoleRef](GameObject*, float t) {
        if (consoleRef) consoleRef->color = t < 0.3f ? Color::white() : Color{0.8f, 0.85f, 1, 1};
    };
    power->states.push_back({"Power", {}});
    power->setEnabled(false);

    auto cartridge = [&](const std::string& name, int world, float x) {
        return introSprite(w, name, root, "sprites/ui/cartridge_" + std::to_string(world), {x, 0, 0}, {192, 224})
            ->gameObject();
    };
    GameObject* left = cartridge("IntroCartridgeLeft", numbers[0], -kSpacing);
    GameObject* chosen = cartridge("Cartridge", numbers[1], 0);
    GameObject* right = cartridge("IntroCartridgeRight", numbers[2], kSpacing);

    GameObject* camObj = w.createObject("CartridgeCam");
    camObj->setPosition({kIntroX, kIntroY, 0});
    auto* cam = camObj->addComponent<Camera>();
    cam->size = 300;
    cam->viewport = {0, 0.2f, 1, 0.6f}; // a letterbox band that opens to the whole screen
    cam->background = mainCam->background;
    cam->depth = 1;
    camObj->setActive(false);

    GameObject* camScript = w.createObject("ScriptCartridge");
    auto* follow = camScript->addComponent<CameraOnCartridge>();
    follow->mainCam = mainCam;
    follow->forCartridge = cam;
    follow->Cartridge = chosen;
    camScript->setActive(false);

    // The numbers over the grid, shown with it.
    GameObject* bar = uiBox(w, "WorldChoosen", roots.canvas, {0, -60}, {420, 90}, {0.5f, 1});
    auto* worldBar = bar->addComponent<WorldChoosen>();
    worldBar->fstC = uiLabel(w, "WorldLeft", bar, "", {-140, 0}, {100, 90}, 60);
    worldBar->sndC = uiLabel(w, "WorldMiddle", bar, "", {0, 0}, {120, 90}, 84);
    worldBar->trdC = uiLabel(w, "WorldRight", bar, "", {140, 0}, {100, 90}, 60);
    for (UIText* t : {worldBar->fstC.get(), worldBar->sndC.get(), worldBar->trdC.get()}) {
        t->font = kPixelFont;
        t->sizeStep = 12;
        t->shadowColor = Color::rgb8(0x10, 0x10, 0x18);
    }
    bar->setActive(false);

    introObj->addComponent<InGameLocalisationCartridge>();
    auto* intro = introObj->addComponent<WaitTillCameraOnCartridge>();
    intro->frstC = numberLabel(w, "IntroNumberLeft", left, {0, 140, 0});
    intro->scndC = numberLabel(w, "IntroNumberMiddle", chosen, {0, 140, 0});
    intro->thrdC = numberLabel(w, "IntroNumberRight", right, {0, 140, 0});
    intro->ScriptCartridge = camScript;
    intro->animatedObject = power;
    intro->mainCam = mainCam->gameObject();
    intro->CartridgeCam = camObj;
    intro->scriptPause = findOne<Pause>(w, "game scene: no Pause for the cartridge intro to resume");
    for (const Ref<GameObject>* part : {&start->ButtonsForPeople, &start->menuBackground, &start->menuChangeLevel}) {
        if (*part) intro->gridParts.push_back(*part);
        else Log::error("game scene: the level grid lacks a part the cartridge intro hands over to");
    }
    introObj->setActive(false);
    start->ScriptStartCartridgeMove = introObj;

    std::vector<Ref<GameObject>> grid = intro->gridParts;
    Ref<GameObject> barRef = bar, sceneryRef = root;
    follow->showLevelGrid = [grid, barRef, sceneryRef] {
        for (const auto& g : grid)
            if (g) g->setActive(true);
        if (barRef) barRef->setActive(true);
        // The cartridges have done their part; on a tall screen the parked
        // one would peek out above the field behind the numbers.
        if (sceneryRef) sceneryRef->setActive(false);
    };
}

} // namespace game
