// Scene 2: the field, its border, the camera, the shared sounds and the map
// builder. The player, the enemies and the screens join it as they are built.
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/ResetBonuses.h"
#include "game/frontend/InitializeMenu.h"
#include "game/match/GameLevelProgress.h"
#include "game/map/Block.h"
#include "game/map/Loader.h"
#include "game/map/Map.h"
#include "game/match/LevelScope.h"
#include "game/ads/BannerRoom.h"
#include "game/names/Tags.h"
#include "game/scenes/AdScene.h"
#include "game/scenes/BonusTemplates.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/InGameMenuScene.h"
#include "game/scenes/PlayerScene.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiParts.h"
#include "game/frontend/AttractMode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/render/Textures.h"
#include "engine/prefs/PrefStore.h"

namespace game {

using namespace engine;

namespace {
GameObject* soundObject(World& w, const char* name, Tag tag, const char* clip) {
    GameObject* o = w.createObject(name);
    setTag(o, tag);
    o->addComponent<SoundSource>(clip);
    return o;
}

// A HUD button with its two pressed overlays: child 0 for the standard
// layout, child 1 for the big one. It starts unusable; the game unlocks it.
Button* hudButton(World& w, GameObject* canvas, const char* name, const std::string& art, Vec2 anchor, Vec2 at) {
    GameObject* o = createUiObject(w, name, canvas);
    auto* rt = o->getComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->sizeDelta = {112, 112};
    rt->setAnchoredPosition(at);
    auto* img = o->addComponent<UIImage>("sprites/controls/" + art);
    auto* b = o->addComponent<Button>();
    b->target = img;
    b->interactable = false;
    const char* overlays[2] = {"_pressed", "_big_pressed"};
    for (int i = 0; i < 2; ++i) {
        GameObject* ov = createUiObject(w, std::string(name) + (i == 0 ? "Pressed" : "BigPressed"), o);
        ov->getComponent<RectTransform>()->stretch();
        auto* oi = ov->addComponent<UIImage>("sprites/controls/" + art + (i == 0 ? "" : "_big") + overlays[0]);
        oi->raycastTarget = false;
        ov->setActive(false);
    }
    return b;
}
} // namespace

void buildGameScene(World& w) {
    // The old scene's objects are gone with it; a level-wide list must not
    // carry their handles into this one.
    LevelScope::clear(w);
    // A level opened directly (the runner's --world/--level) skips the main
    // menu; the stored progress must still be read before a win adds to it.
    InitializeMenu::loadProgressOnce();
    if (GameLevelProgress::match().newGameWithoutMenu) {
        GameLevelProgress::match().directOpeningTaken();
        w.createObject("ResetBonuses")->addComponent<ResetBonuses>();
    }

    buildAdStart(w);
    GameObject* cam = w.createObject("Main Camera");
    // Centred on the field; the room on both sides takes the controls and the HUD.
    cam->setPosition({416, 416, 0});
    auto* c = cam->addComponent<Camera>();
    c->size = 450;
    c->background = Color::rgb8(16, 16, 24);

    soundObject(w, "BrickHitted", Tag::BrickHitted, "sounds/brick_hit");
    soundObject(w, "InvulBrickHitted", Tag::InvulBrickHitted, "sounds/steel_hit");

    buildBorder(w);

    GameObject* mapObj = w.createObject("Map");
    auto* loader = mapObj->addComponent<Loader>();
    for (const KeyEntry& k : colourKey())
        if (GameObject* t = w.templateObject(k.templateName)) loader->blocks.push_back(t->getComponent<Block>());
    auto* map = mapObj->addComponent<Map>();
    map->loader = loader;

    // The screen's controls and HUD live on one canvas.
    GameSceneRoots roots;
    roots.camera = cam;
    roots.loader = loader;
    roots.canvas = w.createObject("GameCanvas");
    roots.canvas->addComponent<Canvas>();
    roots.canvas->addComponent<RectTransform>()->stretch();
    roots.menuButton = map->Menu = hudButton(w, roots.canvas, "MenuButton", "menu", {0, 1}, {40, -40});
    roots.pauseButton = map->Pause = hudButton(w, roots.canvas, "PauseButton", "pause", {1, 1}, {-40, -40});

    // Gameplay objects (the player's tank, the spawner) go under "Scripts",
    // which stays hidden until the level begins.
    roots.scripts = w.createObject("Scripts");
    roots.scripts->setActive(false);
    buildPlayerScene(w, roots);
    buildEnemyScene(w, roots);
    buildMatchScene(w, roots);
    buildBonusScene(w);

    buildInGameMenu(w, roots);
    buildAdScene(w, roots);
    buildScreenFit(w, roots, c);
    buildCartridgeIntro(w, roots, c);

    // The main menu's demonstration: its label in the left column under the
    // menu button (under the banner when one shows), clear of the field at
    // every screen shape, and the watch that hands the menu back on the
    // first input.
    if (AttractMode::demoRunning) {
        GameObject* demoCanvas = uiCanvas(w, "DemoCanvas", 40);
        GameObject* corner = uiBox(w, "DemoCorner", demoCanvas, {0, 0}, {0, 0}, {0, 1});
        UIText* label = keyLabel(w, "DemoLabel", corner, "Demo", {110, -165}, {200, 64}, 44);
        label->color = Color::rgb8(0xf7, 0xcb, 0x45); // the menu's gold
        BannerRoom::keep(w, label->gameObject());
        auto* watch = w.createObject("DemoWatch")->addComponent<DemoWatch>();
        watch->label = label->gameObject();
    }
}

} // namespace game
