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
#include <string>
#include <tuple>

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
#include "game/match/GameStart.h"
#include "game/match/InterfaceLevelsNDLifes.h"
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

} // namespace

void buildInGameMenu(World& w, const GameSceneRoots& roots) {
    if (!roots.menuButton || !roots.pauseButton || !roots.hud || !roots.gameStart || !roots.loading ||
        roots.playControls.size() != 3)
        Log::error("menu: built without the menu or pause button, the HUD, the start screen, the loading overlay "
                   "or the play controls");

    // --- pause ------------------------------------------------------------
    GameObject* pauseObj = w.createObject("Pause");
    auto* pause = pauseObj->addComponent<Pause>();
    pause->soundPause = pauseObj->addComponent<SoundSource>("sounds/pause");
    pause->soundPause->ignoreListenerPause = true;
    // The pause picture: the word in the player's language on a dark plate in
    // the middle of the field, and under it how to play on (the game stays
    // paused after the menu's "Resume").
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

    // --- the menu's canvas and controller ---------------------------------
    GameObject* canvasObj = w.createObject("MenuCanvas");
    canvasObj->addComponent<Canvas>()->sortOrder = 10;
    canvasObj->addComponent<RectTransform>()->stretch();

    GameObject* controller = w.createObject("MenuNavigate");
    auto* menu = controller->addComponent<MenuNavigate>();
    auto* loc = controller->addComponent<GameLocalisation>();
    Ref<MenuNavigate> m = menu;
    auto call = [m](void (MenuNavigate::*op)()) {
        return [m, op] {
            if (MenuNavigate* p = m.get()) (p->*op)();
        };
    };

    GameObject* back = createUiObject(w, "menuBackground", canvasObj);
    back->getComponent<RectTransform>()->stretch();
    back->addComponent<UIImage>("sprites/ui/dim"); // takes the touches meant for what lies beneath
    back->setActive(false);
    menu->menuBackground = back;

    // Main panel.
    // A desktop's panel is a row taller, for its vsync under the controls;
    // the rows move up half a row to keep the panel's margins.
    constexpr bool kDesktop = engine::Application::kDesktopSettings;
    constexpr float lift = kDesktop ? 60.f : 0.f;
    GameObject* ui = panel(w, "menuUI", canvasObj, {1240, 700 + 2 * lift}, "sprites/ui/panel_large");
    loc->Menu = text(w, "MenuTitle", ui, "", {0, 270 + lift}, {1000, 96}, 60, TextAnchor::MiddleCenter,
                     kTitleFont);
    loc->Menu->color = kTitle;
    const Vec2 keySize{540, 104};
    const MenuButton resume = menuKey(w, "ButtonContinue", ui, "icon_continue", {-290, 140 + lift}, keySize,
                                      call(&MenuNavigate::ButtonContinue));
    const MenuButton again = menuKey(w, "PlayAgainThisLevel", ui, "icon_replay", {-290, 20 + lift}, keySize,
                                     call(&MenuNavigate::PlayAgainThisLevel));
    const MenuButton levels = menuKey(w, "ChangeLevel", ui, "icon_levels", {-290, -100 + lift}, keySize,
                                      call(&MenuNavigate::ChangeLevel));
    const MenuButton exit = menuKey(w, "closeGame", ui, "icon_exit", {-290, -220 + lift}, keySize, call(&MenuNavigate::closeGame));
    const MenuButton sound = menuKey(w, "SoundToogle", ui, "icon_sound_on", {290, 140 + lift}, keySize,
                                     call(&MenuNavigate::SoundToogle));
    const MenuButton vibro = menuKey(w, "VibroToogle", ui, "icon_vibro_on", {290, 20 + lift}, keySize,
                                     call(&MenuNavigate::VibroToogle));
    const MenuButton big = menuKey(w, "bigButtons", ui, "icon_bigbuttons_on", {290, -100 + lift}, keySize,
                                   call(&MenuNavigate::bigButtons));
    // The controls panel in the corner the menu had free; the panel covers
    // the menu and gives it back when it closes.
    const MenuButton controls = menuKey(w, "ControlsButton", ui, "icon_controls", {290, -220 + lift}, keySize, [] {});
    controls.label->text = "Controls";
    controls.label->gameObject()->addComponent<LocalisedUIText>()->AdditionalSettingForUIText.push_back(
        {Languages::Chinese, kChineseFont});
    ControlsPanel* controlsPanel = buildControlsPanel(w, canvasObj);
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
        const MenuButton vsync = menuKey(w, "VsyncToogle", ui, "icon_vsync_on", {290, -340 + lift}, keySize,
                                         call(&MenuNavigate::VsyncToogle));
        auto* icon = vsync.button->gameObject()->addComponent<SettingIcon>();
        icon->key = engine::PrefKeys::kVsync;
        icon->onTexture = Textures::instance().load("sprites/ui/icon_vsync_on");
        icon->offTexture = Textures::instance().load("sprites/ui/icon_vsync_off");
        icon->image = vsync.button->gameObject()->child(0)->getComponent<UIImage>();
        menu->TextVsync = vsync.label;
        loc->Vsync = vsync.label;
    }
    // The layout's switch also moves the pressed overlays on show (the menu
    // button's, while the menu is open) to the other layout's.
    big.button->onClick(call(&MenuNavigate::SwitchBSMenuButton));
    // The toggles' icons show the stored state.
    for (const auto& [b, key, art] : {std::tuple{&sound, PrefKeys::kSound, "sound"},
                                      std::tuple{&vibro, PrefKeys::kVibro, "vibro"},
                                      std::tuple{&big, PrefKeys::kButtons, "bigbuttons"}}) {
        auto* icon = b->button->gameObject()->addComponent<SettingIcon>();
        icon->key = key;
        icon->onTexture = Textures::instance().load(std::string("sprites/ui/icon_") + art + "_on");
        icon->offTexture = Textures::instance().load(std::string("sprites/ui/icon_") + art + "_off");
        icon->image = b->icon;
    }
    navigable(w, ui);
    menu->menuUI = ui;
    menu->Continue = resume.button;
    menu->TextSound = sound.label;
    menu->TextVibro = vibro.label;
    menu->TextButtons = big.label;
    loc->Continue = resume.label;
    loc->PlayAgain = again.label;
    loc->SelectLevel = levels.label;
    loc->CloseGame = exit.label;
    loc->Sound = sound.label;
    loc->Vibro = vibro.label;
    loc->bigButtons = big.label;

    // Confirmations.
    const Confirmation sure = confirmation(w, "menuAreUSure", canvasObj, call(&MenuNavigate::AreUSureYes),
                                           call(&MenuNavigate::AreUSureNo));
    menu->menuAreUSure = sure.panel;
    loc->AreUSure = sure.question;
    loc->Yes = sure.yes.label;
    loc->No = sure.no.label;
    const Confirmation replay = confirmation(w, "menuPlayLevelAgain", canvasObj,
                                             call(&MenuNavigate::PlayAgainThisLevelYesButton),
                                             call(&MenuNavigate::AreUSureNo));
    menu->menuPlayLevelAgain = replay.panel;
    loc->PlayAgainSure = replay.question;
    loc->YesPlayAgain = replay.yes.label;
    loc->NoPlayAgain = replay.no.label;

    // --- level grid -------------------------------------------------------
    GameObject* grid = panel(w, "menuChangeLevel", canvasObj, {960, 900}, "sprites/ui/panel_large");
    grid->addComponent<LevelGridSelector>()->menuUI = ui;
    loc->currWorld = text(w, "WorldName", grid, "", {0, 380}, {880, 80}, 48, TextAnchor::MiddleCenter, kTitleFont);
    loc->currWorld->color = kTitle;
    Ref<InterfaceLevelsNDLifes> hud = roots.hud;
    auto* cursor = grid->addComponent<GridCursor>();
    // A locked level answers a press with a shake and a knock.
    auto* locked = grid->addComponent<LockedLevel>();
    locked->knock = grid->addComponent<SoundSource>("sounds/border_hit");
    locked->knock->ignoreListenerPause = true; // the grid is often up over a paused game
    std::vector<Ref<GameObject>> slots;
    // The cursor's frame, the slot's last part so the parts the slot's rules
    // name keep their places.
    auto cursorFrame = [&](GameObject* slot) {
        GameObject* f = createUiObject(w, "Cursor", slot);
        f->getComponent<RectTransform>()->stretch(-8);
        nineSlice(f, "sprites/ui/focus_frame", 4)->raycastTarget = false;
        f->setActive(false);
        cursor->frames.push_back(f);
    };
    constexpr float kPitch = 116, kCell = 96;
    for (int n = 1; n <= LevelGridSelector::kLevels; ++n) {
        const int row = (n - 1) / LevelGridSelector::kRow, col = (n - 1) % LevelGridSelector::kRow;
        const Vec2 at{(static_cast<float>(col) - 3) * kPitch, 250 - static_cast<float>(row) * kPitch};
        GameObject* slot = box(w, std::to_string(n), grid, at, {kCell, kCell});
        auto* hit = slot->addComponent<UIImage>();
        hit->color = Color::clear(); // the looks are its parts; this only takes the touch
        auto* b = slot->addComponent<Button>();
        b->transition = Button::Transition::None;
        auto* enabler = slot->addComponent<ButtonEnabler>();
        enabler->locked = locked;
        slots.push_back(slot);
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
        cursorFrame(slot);
    }
    {
        // Slot 36: back to the worlds, its label first.
        GameObject* slot = box(w, "36", grid, {0, 250 - 5 * kPitch - 20}, {520, 104});
        auto* img = nineSlice(slot, "sprites/ui/button_normal", 6);
        auto* b = slot->addComponent<Button>();
        b->target = img;
        slot->addComponent<ButtonEnabler>();
        b->onClick(call(&MenuNavigate::ChangeCartridge));
        loc->changeWorld = text(w, "Label", slot, "", {40, 2}, {400, 92}, 34);
        GameObject* icon = box(w, "Icon", slot, {-204, 2}, {64, 64});
        icon->addComponent<UIImage>("sprites/ui/icon_cartridge")->raycastTarget = false;
        cursorFrame(slot);
    }
    menu->menuChangeLevel = grid;

    // The grid's keys, over the stick and the fire buttons.
    GameObject* keys = createUiObject(w, "ButtonsForPeople", canvasObj);
    keys->getComponent<RectTransform>()->stretch();
    keys->setActive(false);
    auto* selector = grid->getComponent<LevelGridSelector>();
    Ref<LevelGridSelector> sel = selector;
    auto move = [sel](void (LevelGridSelector::*op)()) {
        return [sel, op] {
            if (LevelGridSelector* s = sel.get()) (s->*op)();
        };
    };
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
    gridKey("upBtn", "icon_arrow_up", {0, 0}, {240, 470}, move(&LevelGridSelector::upBtn_Clicked));
    gridKey("downBtn", "icon_arrow_down", {0, 0}, {240, 170}, move(&LevelGridSelector::downBtn_Clicked));
    gridKey("leftBtn", "icon_arrow_left", {0, 0}, {90, 320}, move(&LevelGridSelector::leftBtn_Clicked));
    gridKey("rightBtn", "icon_arrow_right", {0, 0}, {390, 320}, move(&LevelGridSelector::rightBtn_Clicked));
    gridKey("ChooseBtn_forPeople", "icon_choose", {1, 0}, {-220, 150}, call(&MenuNavigate::ChooseBtn_forPeople));
    auto* keyNav = keys->addComponent<FocusNavigation>();
    keyNav->onMove = [sel](int dx, int dy) {
        LevelGridSelector* s = sel.get();
        if (!s) return;
        if (dx < 0) s->leftBtn_Clicked();
        else if (dx > 0) s->rightBtn_Clicked();
        else if (dy > 0) s->upBtn_Clicked();
        else if (dy < 0) s->downBtn_Clicked();
    };
    keyNav->onSubmit = call(&MenuNavigate::ChooseBtn_forPeople);
    cursor->keys = keyNav;
    {
        Ref<LockedLevel> answer = locked;
        selector->onLocked = [answer, slots](int32_t level) {
            if (LockedLevel* a = answer.get()) a->answer(slots[static_cast<size_t>(level - 1)].get());
        };
    }
    menu->ButtonsForPeople = keys;

    // Drawing order, back to front: the grid and its keys, the main panel, the
    // controls panel, the confirmations. The back key brings the exit
    // confirmation up over whatever is open, the grid too, and "no" there
    // brings the main panel back over the grid: each must show above it.
    for (GameObject* o : {ui, controlsPanel->gameObject(), sure.panel, replay.panel}) {
        o->setParent(nullptr, false);
        o->setParent(canvasObj, false);
    }
    for (GameObject* o : {ui, sure.panel, replay.panel, grid}) BannerRoom::keep(w, o);

    // --- what the menu drives elsewhere in the scene ------------------------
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
    if (roots.menuButton) roots.menuButton->onClick(call(&MenuNavigate::MenuClicked));
    if (roots.pauseButton) {
        Ref<Pause> p = pause;
        roots.pauseButton->onClick([p] {
            if (Pause* q = p.get()) q->ButtonClicked();
        });
    }
    if (GameStart* start = roots.gameStart) {
        menu->StartLevel = start->StartLevel;
        if (!menu->StartLevel) Log::error("menu: the level start screen has no screen object");
        start->menuBackground = back;
        start->menuChangeLevel = grid;
        start->ButtonsForPeople = keys;
    }
}

} // namespace game
