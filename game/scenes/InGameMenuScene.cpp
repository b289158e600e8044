// The in-game menu's share of scene 2, on its own canvas above the controls:
//
//   menuBackground   the dimmed screen behind every panel
//   menuUI           the main panel: resume, play again, select level, exit
//                    on the left; sound, vibration, big buttons on the right
//   menuAreUSure     "exit to the main menu?" with yes and no
//   menuPlayLevelAgain  "play again?" with yes and no
//   menuChangeLevel  the level grid: 35 levels in rows of 7, the way back to
//                    the worlds below them
//   ButtonsForPeople the grid's arrow keys (where the stick is) and its choose
//                    key (where the fire buttons are)
//
// and the pause: its picture over the field and its blip. Every panel takes
// the keyboard and the gamepad through a FocusNavigation.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/ads/BannerRoom.h"
#include "game/localisation/GameLocalisation.h"
#include "game/localisation/Localisation.h"
#include "game/screens/GameStart.h"
#include "game/screens/InterfaceLevelsNDLifes.h"
#include "game/localisation/LocalisedUIText.h"
#include "game/menu/ButtonEnabler.h"
#include "game/menu/ControlsPanel.h"
#include "game/menu/GridCursor.h"
#include "game/menu/LevelGridSelector.h"
#include "game/menu/LockedLevel.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/menu/PauseHint.h"
#include "game/menu/SettingIcon.h"
#include "game/names/HudOverlay.h"
#include "game/player/Joystick.h"
#include "game/scenes/ControlsScene.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/InGameMenuScene.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kTitleFont = "fonts/BastionPixel.ttf";
const Color kLabel = Color::rgb8(0xe9, 0xeb, 0xf0);
const Color kTitle = Color::rgb8(0xf7, 0xcb, 0x45);
// The pause picture's plate, inside the field's border, and its hint line:
// the longest line of the tables fits the plate at this height.
constexpr float kPausePlateWidth = 720;
constexpr float kPauseHintHeight = 28;

GameObject* box(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = createUiObject(w, name, parent);
    o->getComponent<RectTransform>()->place({0.5f, 0.5f}, at, size);
    return o;
}

UIImage* nineSlice(GameObject* o, const std::string& art, float border) {
    auto* img = o->addComponent<UIImage>(art);
    img->border = {border, border, border, border};
    return img;
}

UIText* text(World& w, const std::string& name, GameObject* parent, const std::string& key, Vec2 at, Vec2 size,
             float fontSize, TextAnchor align = TextAnchor::MiddleCenter, const char* font = kFont) {
    GameObject* o = box(w, name, parent, at, size);
    auto* t = o->addComponent<UIText>(key);
    t->font = font;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = kLabel;
    t->shadowColor = Color::rgb8(0x10, 0x10, 0x18, 200);
    return t;
}

GameObject* panel(World& w, const std::string& name, GameObject* parent, Vec2 size, const std::string& art) {
    GameObject* o = box(w, name, parent, {0, 0}, size);
    nineSlice(o, art, 8);
    o->setActive(false);
    return o;
}

// The focus frame of one panel, laid round its focused button.
FocusNavigation* navigable(World& w, GameObject* panelObj) {
    auto* nav = panelObj->addComponent<FocusNavigation>();
    GameObject* frame = createUiObject(w, panelObj->name() + "Focus", panelObj);
    frame->getComponent<RectTransform>()->stretch(-10);
    auto* img = nineSlice(frame, "sprites/ui/focus_frame", 4);
    img->raycastTarget = false;
    frame->setActive(false);
    nav->highlight = frame;
    return nav;
}

struct MenuButton {
    Button* button;
    UIText* label;
    UIImage* icon; // null for a key without one
};

// A menu key: the raised button art, an icon at its left and the label.
MenuButton menuKey(World& w, const std::string& name, GameObject* parent, const std::string& icon, Vec2 at,
                   Vec2 size, std::function<void()> action) {
    GameObject* o = box(w, name, parent, at, size);
    auto* img = nineSlice(o, "sprites/ui/button_normal", 6);
    auto* b = o->addComponent<Button>();
    b->target = img;
    b->transition = Button::Transition::SpriteSwap;
    b->pressedTexture = Textures::instance().load("sprites/ui/button_pressed");
    b->disabledTexture = Textures::instance().load("sprites/ui/button_disabled");
    b->onClick(std::move(action));
    float left = -size.x * 0.5f + 24;
    UIImage* iconImage = nullptr;
    if (!icon.empty()) {
        GameObject* i = box(w, name + "Icon", o, {left + 32, 2}, {64, 64});
        iconImage = i->addComponent<UIImage>("sprites/ui/" + icon);
        iconImage->raycastTarget = false;
        left += 80;
    }
    const float width = size.x * 0.5f - 20 - left;
    UIText* t = text(w, name + "Text", o, "", {left + width * 0.5f, 2}, {width, size.y - 12}, 32,
                     icon.empty() ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
    return {b, t, iconImage};
}

// A yes / no confirmation over the menu.
struct Confirmation {
    GameObject* panel;
    UIText* question;
    MenuButton yes, no;
};
Confirmation confirmation(World& w, const std::string& name, GameObject* parent, std::function<void()> yes,
                          std::function<void()> no) {
    Confirmation c;
    c.panel = panel(w, name, parent, {900, 420}, "sprites/ui/panel_small");
    c.question = text(w, name + "Question", c.panel, "", {0, 80}, {800, 160}, 44);
    // "No" first: the keyboard's focus starts on the answer that loses nothing.
    c.no = menuKey(w, name + "No", c.panel, "", {190, -110}, {320, 110}, std::move(no));
    c.yes = menuKey(w, name + "Yes", c.panel, "", {-190, -110}, {320, 110}, std::move(yes));
    navigable(w, c.panel);
    return c;
}

// What every panel of the menu is wired to: its canvas, the controller
// the keys call and the texts the string tables fill.
struct MenuRoom {
    World& w;
    GameObject* canvas;
    MenuNavigate* menu;
    GameLocalisation* loc;
    std::function<void()> call(void (MenuNavigate::*op)()) const { return callOn(Ref<MenuNavigate>(menu), op); }
};

// A setting key's icon shows the stored state of `key`.
void settingIcon(const MenuButton& b, const char* key, const std::string& art) {
    auto* icon = b.button->gameObject()->addComponent<SettingIcon>();
    icon->key = key;
    icon->onTexture = Textures::instance().load("sprites/ui/icon_" + art + "_on");
    icon->offTexture = Textures::instance().load("sprites/ui/icon_" + art + "_off");
    icon->image = b.icon;
}

// The pause: its picture over the field (the word in the player's language
// on a dark plate in the middle of the field, and under it how to play on:
// the game stays paused after the menu's "Resume") and its blip.
Pause* buildPause(World& w, const GameSceneRoots& roots) {
    GameObject* pauseObj = w.createObject("Pause");
    auto* pause = pauseObj->addComponent<Pause>();
    pause->soundPause = pauseObj->addComponent<SoundSource>("sounds/pause");
    pause->soundPause->ignoreListenerPause = true;
    GameObject* picture = w.createObject("PauseSprite");
    picture->setPosition({416, 416, 0});
    auto* plate = picture->addComponent<Sprite>("sprites/ui/dim");
    plate->size = {kPausePlateWidth, 160};
    plate->sortingLayer = 20;
    plate->reportsVisibility = false;
    GameObject* word = w.createObject("PauseText", picture);
    word->setPosition({416, 440, 0});
    auto* pt = word->addComponent<TextMesh>();
    pt->text = Localisation::GetString("Pause");
    pt->font = kTitleFont;
    pt->height = 72;
    pt->color = kTitle;
    pt->sortingLayer = 21;
    GameObject* hintObj = w.createObject("PauseHint", picture);
    hintObj->setPosition({416, 372, 0});
    auto* ht = hintObj->addComponent<TextMesh>();
    ht->font = uiFont();
    ht->height = kPauseHintHeight;
    ht->color = kLabel;
    ht->sortingLayer = 21;
    hintObj->addComponent<PauseHint>()->text = ht;
    picture->setActive(false);
    pause->pauseSprite = picture;
    if (roots.pauseButton) {
        pause->pauseButtonClicked = overlay(roots.pauseButton->gameObject(), HudOverlay::Standard);
        pause->BigPauseButtonClicked = overlay(roots.pauseButton->gameObject(), HudOverlay::Big);
    }
    if (roots.gameStart) pause->gameStart = roots.gameStart->GameStartSound;
    return pause;
}

// The dimmed screen behind every panel.
GameObject* buildBackground(const MenuRoom& r) {
    GameObject* back = createUiObject(r.w, "menuBackground", r.canvas);
    back->getComponent<RectTransform>()->stretch();
    back->addComponent<UIImage>("sprites/ui/dim"); // takes the touches meant for what lies beneath
    back->setActive(false);
    r.menu->menuBackground = back;
    return back;
}

struct MainPanel {
    GameObject* panel;
    ControlsPanel* controls;
};

// The main panel: resume, play again, select level, exit on the left; sound,
// vibration, big buttons and the controls on the right (and vsync under them
// on the desktop). The controls panel it opens is built here too.
MainPanel buildMainPanel(const MenuRoom& r) {
    World& w = r.w;
    // A desktop's panel is a row taller, for its vsync under the controls;
    // the rows move up half a row to keep the panel's margins.
    constexpr bool kDesktop = engine::Application::kDesktopSettings;
    constexpr float lift = kDesktop ? 60.f : 0.f;
    GameObject* ui = panel(w, "menuUI", r.canvas, {1240, 700 + 2 * lift}, "sprites/ui/panel_large");
    r.loc->Menu = text(w, "MenuTitle", ui, "", {0, 270 + lift}, {1000, 96}, 60, TextAnchor::MiddleCenter,
                       kTitleFont);
    r.loc->Menu->color = kTitle;
    const Vec2 keySize{540, 104};
    auto key = [&](const std::string& name, const std::string& icon, Vec2 at, void (MenuNavigate::*op)()) {
        return menuKey(w, name, ui, icon, {at.x, at.y + lift}, keySize, r.call(op));
    };
    const MenuButton resume = key("ButtonContinue", "icon_continue", {-290, 140}, &MenuNavigate::ButtonContinue);
    const MenuButton again = key("PlayAgainThisLevel", "icon_replay", {-290, 20}, &MenuNavigate::PlayAgainThisLevel);
    const MenuButton levels = key("ChangeLevel", "icon_levels", {-290, -100}, &MenuNavigate::ChangeLevel);
    const MenuButton exit = key("closeGame", "icon_exit", {-290, -220}, &MenuNavigate::closeGame);
    const MenuButton sound = key("SoundToogle", "icon_sound_on", {290, 140}, &MenuNavigate::SoundToogle);
    const MenuButton vibro = key("VibroToogle", "icon_vibro_on", {290, 20}, &MenuNavigate::VibroToogle);
    const MenuButton big = key("bigButtons", "icon_bigbuttons_on", {290, -100}, &MenuNavigate::bigButtons);
    // The controls panel in the corner the menu had free; the panel covers
    // the menu and gives it back when it closes.
    const MenuButton controls = menuKey(w, "ControlsButton", ui, "icon_controls", {290, -220 + lift}, keySize, [] {});
    controls.label->text = "Controls";
    controls.label->gameObject()->addComponent<LocalisedUIText>()->AdditionalSettingForUIText.push_back(
        {Languages::Chinese, kChineseFont});
    ControlsPanel* controlsPanel = buildControlsPanel(w, r.canvas);
    {
        Ref<GameObject> menuPanel = ui;
        Ref<ControlsPanel> cp = controlsPanel;
        controls.button->onClick([menuPanel, cp] {
            if (GameObject* panel = menuPanel.get()) panel->setActive(false);
            if (ControlsPanel* p = cp.get()) p->Open();
        });
        controlsPanel->onClose = [menuPanel] {
            if (GameObject* panel = menuPanel.get()) panel->setActive(true);
        };
    }
    if (kDesktop) {
        const MenuButton vsync = key("VsyncToogle", "icon_vsync_on", {290, -340}, &MenuNavigate::VsyncToogle);
        settingIcon(vsync, engine::PrefKeys::kVsync, "vsync");
        r.menu->TextVsync = vsync.label;
        r.loc->Vsync = vsync.label;
    }
    // The layout's switch also moves the pressed overlays on show (the menu
    // button's, while the menu is open) to the other layout's.
    big.button->onClick(r.call(&MenuNavigate::SwitchBSMenuButton));
    // The toggles' icons show the stored state.
    settingIcon(sound, PrefKeys::kSound, "sound");
    settingIcon(vibro, PrefKeys::kVibro, "vibro");
    settingIcon(big, PrefKeys::kButtons, "bigbuttons");
    navigable(w, ui);
    r.menu->menuUI = ui;
    r.menu->Continue = resume.button;
    r.menu->TextSound = sound.label;
    r.menu->TextVibro = vibro.label;
    r.menu->TextButtons = big.label;
    r.loc->Continue = resume.label;
    r.loc->PlayAgain = again.label;
    r.loc->SelectLevel = levels.label;
    r.loc->CloseGame = exit.label;
    r.loc->Sound = sound.label;
    r.loc->Vibro = vibro.label;
    r.loc->bigButtons = big.label;
    return {ui, controlsPanel};
}

// "Exit to the main menu?" with yes and no.
GameObject* buildExitQuestion(const MenuRoom& r) {
    const Confirmation sure = confirmation(r.w, "menuAreUSure", r.canvas, r.call(&MenuNavigate::AreUSureYes),
                                           r.call(&MenuNavigate::AreUSureNo));
    r.menu->menuAreUSure = sure.panel;
    r.loc->AreUSure = sure.question;
    r.loc->Yes = sure.yes.label;
    r.loc->No = sure.no.label;
    return sure.panel;
}

// "Play again?" with yes and no.
GameObject* buildReplayQuestion(const MenuRoom& r) {
    const Confirmation replay = confirmation(r.w, "menuPlayLevelAgain", r.canvas,
                                             r.call(&MenuNavigate::PlayAgainThisLevelYesButton),
                                             r.call(&MenuNavigate::AreUSureNo));
    r.menu->menuPlayLevelAgain = replay.panel;
    r.loc->PlayAgainSure = replay.question;
    r.loc->YesPlayAgain = replay.yes.label;
    r.loc->NoPlayAgain = replay.no.label;
    return replay.panel;
}

constexpr float kPitch = 116, kCell = 96; // the level grid's slots

// The cursor's frame, the slot's last part so the parts the slot's rules
// name keep their places.
void cursorFrame(World& w, GridCursor* cursor, GameObject* slot) {
    GameObject* f = createUiObject(w, "Cursor", slot);
    f->getComponent<RectTransform>()->stretch(-8);
    nineSlice(f, "sprites/ui/focus_frame", 4)->raycastTarget = false;
    f->setActive(false);
    cursor->frames.push_back(f);
}

// Slot n of the grid: plays level n when pressed, once the level is open.
GameObject* levelSlot(World& w, GameObject* grid, int n, LockedLevel* locked, Ref<InterfaceLevelsNDLifes> hud) {
    const int row = (n - 1) / LevelGridSelector::kRow, col = (n - 1) % LevelGridSelector::kRow;
    const Vec2 at{(static_cast<float>(col) - 3) * kPitch, 250 - static_cast<float>(row) * kPitch};
    GameObject* slot = box(w, std::to_string(n), grid, at, {kCell, kCell});
    auto* hit = slot->addComponent<UIImage>();
    hit->color = Color::clear(); // the looks are its parts; this only takes the touch
    auto* b = slot->addComponent<Button>();
    b->transition = Button::Transition::None;
    auto* enabler = slot->addComponent<ButtonEnabler>();
    enabler->locked = locked;
    const std::string look = LevelGridSelector::passed(n) ? "sprites/ui/level_cell_passed" : "sprites/ui/level_cell_open";
    // Slots 2..35 come up locked, numbers hidden, until they start and learn
    // whether their level can be played; the open look lies over the locked
    // one, so no frame shows a slot with neither. Slot 1 is always open.
    if (n != 1) {
        b->interactable = false;
        GameObject* off = createUiObject(w, "disabled", slot);
        off->getComponent<RectTransform>()->stretch();
        off->addComponent<UIImage>("sprites/ui/level_cell_locked")->raycastTarget = false;
        enabler->disabled = off;
    }
    GameObject* on = createUiObject(w, "enabled", slot);
    on->getComponent<RectTransform>()->stretch();
    on->addComponent<UIImage>(look)->raycastTarget = false;
    on->setActive(n == 1);
    enabler->enabled = on;
    UIText* number = text(w, "Label", slot, std::to_string(n), {0, 0}, {kCell, kCell}, 48, TextAnchor::MiddleCenter,
                          kTitleFont);
    number->sizeStep = 12;
    number->outlineColor = Color::rgb8(0x10, 0x10, 0x18);
    number->outlineWidth = 3;
    number->gameObject()->setActive(n == 1);
    b->onClick([hud, n] {
        if (InterfaceLevelsNDLifes* h = hud.get()) h->playLevel(n);
    });
    return slot;
}

// Slot 36: back to the worlds, its label first.
GameObject* backSlot(const MenuRoom& r, GameObject* grid) {
    GameObject* slot = box(r.w, "36", grid, {0, 250 - 5 * kPitch - 20}, {520, 104});
    auto* img = nineSlice(slot, "sprites/ui/button_normal", 6);
    auto* b = slot->addComponent<Button>();
    b->target = img;
    slot->addComponent<ButtonEnabler>();
    b->onClick(r.call(&MenuNavigate::ChangeCartridge));
    r.loc->changeWorld = text(r.w, "Label", slot, "", {40, 2}, {400, 92}, 34);
    GameObject* icon = box(r.w, "Icon", slot, {-204, 2}, {64, 64});
    icon->addComponent<UIImage>("sprites/ui/icon_cartridge")->raycastTarget = false;
    return slot;
}

struct LevelGrid {
    GameObject* panel;
    GridCursor* cursor;
    LockedLevel* locked;
    std::vector<Ref<GameObject>> slots; // levels 1..35
};

// The level grid: 35 levels in rows of 7, the way back to the worlds below them.
LevelGrid buildLevelGrid(const MenuRoom& r, GameObject* mainPanel, InterfaceLevelsNDLifes* hud) {
    World& w = r.w;
    LevelGrid g;
    g.panel = panel(w, "menuChangeLevel", r.canvas, {960, 900}, "sprites/ui/panel_large");
    g.panel->addComponent<LevelGridSelector>()->menuUI = mainPanel;
    r.loc->currWorld = text(w, "WorldName", g.panel, "", {0, 380}, {880, 80}, 48, TextAnchor::MiddleCenter, kTitleFont);
    r.loc->currWorld->color = kTitle;
    g.cursor = g.panel->addComponent<GridCursor>();
    // A locked level answers a press with a shake and a knock.
    g.locked = g.panel->addComponent<LockedLevel>();
    g.locked->knock = g.panel->addComponent<SoundSource>("sounds/border_hit");
    g.locked->knock->ignoreListenerPause = true; // the grid is often up over a paused game
    for (int n = 1; n <= LevelGridSelector::kLevels; ++n) {
        GameObject* slot = levelSlot(w, g.panel, n, g.locked, hud);
        g.slots.push_back(slot);
        cursorFrame(w, g.cursor, slot);
    }
    cursorFrame(w, g.cursor, backSlot(r, g.panel));
    r.menu->menuChangeLevel = g.panel;
    return g;
}

// The grid's keys, over the stick and the fire buttons: its arrow keys where
// the stick is, its choose key where the fire buttons are.
GameObject* buildGridKeys(const MenuRoom& r, const LevelGrid& grid) {
    World& w = r.w;
    GameObject* keys = createUiObject(w, "ButtonsForPeople", r.canvas);
    keys->getComponent<RectTransform>()->stretch();
    keys->setActive(false);
    auto* selector = grid.panel->getComponent<LevelGridSelector>();
    Ref<LevelGridSelector> sel = selector;
    auto gridKey = [&](const std::string& name, const std::string& icon, Vec2 where, Vec2 at,
                       std::function<void()> action) {
        GameObject* o = createUiObject(w, name, keys);
        o->getComponent<RectTransform>()->place(where, at, {150, 130});
        o->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        auto* img = nineSlice(o, "sprites/ui/button_small_normal", 6);
        auto* b = o->addComponent<Button>();
        b->target = img;
        b->transition = Button::Transition::SpriteSwap;
        b->pressedTexture = Textures::instance().load("sprites/ui/button_small_pressed");
        b->onClick(std::move(action));
        GameObject* i = box(w, name + "Icon", o, {0, 4}, {80, 80});
        i->addComponent<UIImage>("sprites/ui/" + icon)->raycastTarget = false;
    };
    gridKey("upBtn", "icon_arrow_up", {0, 0}, {240, 470}, callOn(sel, &LevelGridSelector::upBtn_Clicked));
    gridKey("downBtn", "icon_arrow_down", {0, 0}, {240, 170}, callOn(sel, &LevelGridSelector::downBtn_Clicked));
    gridKey("leftBtn", "icon_arrow_left", {0, 0}, {90, 320}, callOn(sel, &LevelGridSelector::leftBtn_Clicked));
    gridKey("rightBtn", "icon_arrow_right", {0, 0}, {390, 320}, callOn(sel, &LevelGridSelector::rightBtn_Clicked));
    gridKey("ChooseBtn_forPeople", "icon_choose", {1, 0}, {-220, 150}, r.call(&MenuNavigate::ChooseBtn_forPeople));
    auto* keyNav = keys->addComponent<FocusNavigation>();
    keyNav->onMove = [sel](int dx, int dy) {
        LevelGridSelector* s = sel.get();
        if (!s) return;
        if (dx < 0) s->leftBtn_Clicked();
        else if (dx > 0) s->rightBtn_Clicked();
        else if (dy > 0) s->upBtn_Clicked();
        else if (dy < 0) s->downBtn_Clicked();
    };
    keyNav->onSubmit = r.call(&MenuNavigate::ChooseBtn_forPeople);
    grid.cursor->keys = keyNav;
    {
        Ref<LockedLevel> answer = grid.locked;
        selector->onLocked = [answer, slots = grid.slots](int32_t level) {
            if (LockedLevel* a = answer.get()) a->answer(slots[static_cast<size_t>(level - 1)].get());
        };
    }
    r.menu->ButtonsForPeople = keys;
    return keys;
}

// What the menu drives elsewhere in the scene: the pause, the HUD's menu and
// pause buttons, the play controls, the loading overlay and the start screen.
void wireToScene(const MenuRoom& r, const GameSceneRoots& roots, Pause* pause, GameObject* back, GameObject* grid,
                 GameObject* keys) {
    MenuNavigate* menu = r.menu;
    menu->scriptPause = pause;
    menu->MenuButton = roots.menuButton;
    menu->PauseButton = roots.pauseButton;
    // The play controls: the stick, then fire buttons 1 and 2.
    if (roots.playControls.size() == 3) {
        menu->scriptJoystick = roots.playControls[0]->getComponent<Joystick>();
        menu->Fire = roots.playControls[1]->getComponent<Button>();
        menu->FireTILLENDOFTIMES = roots.playControls[2]->getComponent<Button>();
    }
    menu->Loading = roots.loading;
    // Our controls sit in the screen's corners and ControlSize sizes them, and
    // the field stays in the middle, so the big layout moves nothing here and
    // the layout's objects stay unset (the pause picture too: moved, it left
    // the middle of the field). No console frame is drawn round the
    // field: its own border frames it.
    if (roots.hud) roots.hud->ButtonClicked = menu;
    if (roots.menuButton) roots.menuButton->onClick(r.call(&MenuNavigate::MenuClicked));
    if (roots.pauseButton) roots.pauseButton->onClick(callOn(Ref<Pause>(pause), &Pause::ButtonClicked));
    if (GameStart* start = roots.gameStart) {
        menu->StartLevel = start->StartLevel;
        if (!menu->StartLevel) Log::error("menu: the level start screen has no screen object");
        start->menuBackground = back;
        start->menuChangeLevel = grid;
        start->ButtonsForPeople = keys;
    }
}

} // namespace

void buildInGameMenu(World& w, const GameSceneRoots& roots) {
    if (!roots.menuButton || !roots.pauseButton || !roots.hud || !roots.gameStart || !roots.loading ||
        roots.playControls.size() != 3)
        Log::error("menu: built without the menu or pause button, the HUD, the start screen, the loading overlay "
                   "or the play controls");

    Pause* pause = buildPause(w, roots);

    // The menu's canvas and controller.
    GameObject* canvasObj = w.createObject("MenuCanvas");
    canvasObj->addComponent<Canvas>()->sortOrder = 10;
    canvasObj->addComponent<RectTransform>()->stretch();
    GameObject* controller = w.createObject("MenuNavigate");
    auto* menu = controller->addComponent<MenuNavigate>();
    auto* loc = controller->addComponent<GameLocalisation>();
    const MenuRoom room{w, canvasObj, menu, loc};

    GameObject* back = buildBackground(room);
    const MainPanel main = buildMainPanel(room);
    GameObject* sure = buildExitQuestion(room);
    GameObject* replay = buildReplayQuestion(room);
    const LevelGrid grid = buildLevelGrid(room, main.panel, roots.hud);
    GameObject* keys = buildGridKeys(room, grid);

    // Drawing order, back to front: the grid and its keys, the main panel, the
    // controls panel, the confirmations. The back key brings the exit
    // confirmation up over whatever is open, the grid too, and "no" there
    // brings the main panel back over the grid: each must show above it.
    for (GameObject* o : {main.panel, main.controls->gameObject(), sure, replay}) {
        o->setParent(nullptr, false);
        o->setParent(canvasObj, false);
    }
    for (GameObject* o : {main.panel, sure, replay, grid.panel}) BannerRoom::keep(w, o);

    wireToScene(room, roots, pause, back, grid.panel, keys);
}

} // namespace game
