// Scene 1: the main menu. On the 1920 x 1080 canvas, from the top: the title
// between the passed share (left) and the high score (right); the line
// asking for a cartridge; the carousel (cartridges on their row, a plate with
// the world's name and badge under each) between its two arrows; the six
// buttons along the bottom (sound, vibration, controls, the workshop, rating,
// exit). The exit confirmation, the rating prompt and the star panel lie over it all.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frontend/CartridgeMove.h"
#include "game/frontend/InitializeMenu.h"
#include "game/bonuses/ResetBonuses.h"
#include "game/frontend/MenuFocus.h"
#include "game/frontend/Rate.h"
#include "game/frontend/RateMessage.h"
#include "game/frontend/RateMessageControl.h"
#include "game/frontend/SplashLoad.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/MenuLocalisation.h"
#include "game/menu/ControlsPanel.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/match/PlayedWorld.h"
#include "game/names/SceneId.h"
#include "game/frontend/AttractMode.h"
#include "game/scenes/ControlsScene.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

namespace {

const Color kGold = Color::rgb8(0xf7, 0xcb, 0x45);

constexpr float kCarouselY = -30;  // the carousel's centre line on the canvas
constexpr float kArrowX = 870;
constexpr float kBottomRowY = -490;
// Six buttons along the bottom, 16 apart.
constexpr float kRowButtonWidth = 296, kRowPitch = 312;
constexpr float kRatePanelAway = -1300; // the star panel waits below the screen

// An image that takes no pointer (pictures on buttons).
UIImage* picture(World& w, const std::string& name, GameObject* parent, const std::string& art, Vec2 at, Vec2 size) {
    auto* img = uiBox(w, name, parent, at, size)->addComponent<UIImage>(art);
    img->raycastTarget = false;
    return img;
}

// A bottom-row button: icon, name and (for the settings) the state word.
struct RowButton {
    Button* button;
    UIText* name;
    UIText* state;
};
RowButton rowButton(World& w, GameObject* parent, const std::string& name, float x, const std::string& icon,
                    const std::string& key, bool withState) {
    Button* b = uiButton(w, name, parent, {x, kBottomRowY}, {kRowButtonWidth, 96});
    picture(w, name + "Icon", b->gameObject(), "sprites/ui/" + icon, {-kRowButtonWidth / 2 + 38, 0}, {56, 56});
    RowButton r{b, nullptr, nullptr};
    if (withState) {
        r.name = uiLabel(w, name + "Name", b->gameObject(), key, {-6, 0}, {136, 80}, 30, TextAnchor::MiddleLeft);
        r.state = uiLabel(w, name + "State", b->gameObject(), "", {106, 0}, {72, 80}, 30, TextAnchor::MiddleCenter);
        r.state->color = kGold;
        r.state->wrap = false;
        r.state->shrinkToFit = true;
    } else {
        r.name = keyLabel(w, name + "Name", b->gameObject(), key, {28, 0}, {kRowButtonWidth - 92, 80}, 30);
    }
    r.name->wrap = false;
    r.name->shrinkToFit = true;
    return r;
}

// A dimmed screen with a panel on it, hidden until asked for.
GameObject* modal(World& w, GameObject* parent, const std::string& name, Vec2 panelSize) {
    GameObject* root = uiFill(w, name, parent, {0, 0, 0, 0.65f}, true);
    auto* img = uiBox(w, name + "Panel", root, {0, 0}, panelSize)->addComponent<UIImage>("sprites/ui/panel_small");
    img->border = {8, 8, 8, 8};
    root->setActive(false);
    return root;
}

UIText* buttonLabel(World& w, Button* b, const std::string& key, bool fromTable) {
    const std::string name = b->gameObject()->name() + "Label";
    const Vec2 size = b->gameObject()->getComponent<RectTransform>()->sizeDelta;
    return fromTable ? keyLabel(w, name, b->gameObject(), key, {0, 4}, {size.x - 24, size.y - 16}, 32)
                     : uiLabel(w, name, b->gameObject(), key, {0, 4}, {size.x - 24, size.y - 16}, 32);
}

// The star panel's two moves, played as property clips.
void slideClip(Animator* a, const std::string& name, float fromY, float toY, float seconds) {
    AnimClip& c = a->addClip(name, {}, 1, false);
    c.length = seconds;
    c.apply = [fromY, toY, seconds](GameObject* o, float t) {
        const float f = std::min(1.0f, t / seconds);
        const float e = 1 - (1 - f) * (1 - f); // eases out
        o->setLocalPosition({0, fromY + (toY - fromY) * e, 0});
    };
}

// What the panels of the main menu are wired to: the canvas and the menu
// object's behaviours.
struct MainMenu {
    World& w;
    GameObject* canvas;
    InitializeMenu* menu;
    MenuLocalisation* texts;
    CartridgeMove* carousel;
    RateMessageControl* rateControl;
    MenuFocus* focus;
    std::function<void()> call(void (InitializeMenu::*op)()) const { return callOn(Ref<InitializeMenu>(menu), op); }
};

// The top row: the title between the passed share (left) and the high score
// (right), or in their place the note that a newer game wrote the store.
void buildTopBar(const MainMenu& m, GameObject* topBar) {
    World& w = m.w;
    const bool russianTitle = Localisation::CurrentLanguage == Languages::Russian ||
                              Localisation::CurrentLanguage == Languages::Ukrainian;
    picture(w, "Title", topBar, russianTitle ? "sprites/ui/title_ru" : "sprites/ui/title_en", {0, 468},
            russianTitle ? Vec2{582, 102} : Vec2{462, 102});
    auto figure = [&](const std::string& name, float x, TextAnchor align) {
        UIText* t = uiLabel(w, name, topBar, "", {x, 446}, {400, 60}, 48, align);
        t->font = kPixelFont;
        t->sizeStep = 12;
        t->color = kGold;
        return t;
    };
    m.texts->Passed = uiLabel(w, "PassedLabel", topBar, "Passed", {-720, 496}, {400, 44}, 30, TextAnchor::MiddleLeft);
    m.menu->PassedPercent = figure("PassedPercent", -720, TextAnchor::MiddleLeft);
    m.texts->Score = uiLabel(w, "ScoreLabel", topBar, "Score", {720, 496}, {400, 44}, 30, TextAnchor::MiddleRight);
    m.menu->Hiscore = figure("Hiscore", 720, TextAnchor::MiddleRight);
    m.menu->progress = {m.texts->Passed->gameObject(), m.menu->PassedPercent->gameObject(),
                        m.texts->Score->gameObject(), m.menu->Hiscore->gameObject()};
    // In their place when the store was written by a newer game: from the
    // left edge to the title, two lines.
    UIText* newer = keyLabel(w, "NewerStoreNote", topBar, "NewerStore", {-620, 471}, {600, 110}, 28,
                             TextAnchor::MiddleLeft);
    newer->color = kGold;
    m.menu->NewerStoreNote = newer->gameObject();
    newer->gameObject()->setActive(false);
}

// One cartridge of the carousel, and its companion on the row below: pivot
// at the bottom, so the plate sits just under the cartridge and the badge
// under the plate.
void cartridge(const MainMenu& m, GameObject* row, int i, FocusRow& cartridgeRow) {
    static constexpr const char* kWorldKeys[5] = {"ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4"};
    Ref<GameObject>* carts[5] = {&m.carousel->frstC, &m.carousel->scndC, &m.carousel->thrdC, &m.carousel->frthC,
                                 &m.carousel->ffthC};
    Ref<GameObject>* comps[5] = {&m.carousel->frstCR, &m.carousel->scndCR, &m.carousel->thrdCR,
                                 &m.carousel->frthCR, &m.carousel->ffthCR};
    World& w = m.w;
    const std::string world = std::to_string(i);
    // The cartridge's name is its world: ButtonWorld copies it.
    GameObject* cart = uiBox(w, world, row, {0, CartridgeMove::kCartridgeY}, {384, 448});
    auto* img = cart->addComponent<UIImage>("sprites/ui/cartridge_" + world);
    auto* b = cart->addComponent<Button>();
    b->target = img;
    Ref<GameObject> self = cart;
    Ref<InitializeMenu> menuRef = m.menu;
    b->onClick([menuRef, self] { if (menuRef) menuRef->ButtonWorld(self.get()); });
    *carts[i - 1] = cart;
    cartridgeRow.buttons.push_back(b);

    GameObject* comp = createUiObject(w, world + "R", row);
    auto* crt = comp->getComponent<RectTransform>();
    crt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    crt->pivot = {0.5f, 0};
    crt->sizeDelta = {384, 290};
    crt->setAnchoredPosition({0, CartridgeMove::kCompanionY});
    GameObject* plate = uiBox(w, world + "Plate", comp, {0, -40}, {384, 80}, {0.5f, 1});
    plate->addComponent<UIImage>("sprites/ui/cartridge_plate")->raycastTarget = false;
    keyLabel(w, world + "Name", plate, kWorldKeys[i - 1], {0, 2}, {360, 70}, 30);
    picture(w, world + "Badge", comp, "sprites/ui/world_badge_" + world, {0, -40}, {128, 128});
    *comps[i - 1] = comp;
}

// An arrow of the carousel; "currCart" hides it at its end of the carousel.
Animator* carouselArrow(const MainMenu& m, const char* name, const char* art, float x, int hiddenAt,
                        void (CartridgeMove::*click)()) {
    GameObject* o = uiBox(m.w, name, m.canvas, {x, kCarouselY + CartridgeMove::kCartridgeY}, {96, 128});
    auto* img = o->addComponent<UIImage>(std::string("sprites/ui/") + art);
    auto* b = o->addComponent<Button>();
    b->target = img;
    b->transition = Button::Transition::SpriteSwap;
    b->pressedTexture = Textures::instance().load(std::string("sprites/ui/") + art + "_pressed");
    Ref<CartridgeMove> carouselRef = m.carousel;
    Ref<MenuFocus> focusRef = m.focus;
    b->onClick([carouselRef, focusRef, click] {
        if (carouselRef) (carouselRef.get()->*click)();
        // A focused cartridge the arrow slid out of view hands the focus
        // to the nearest one in view.
        MenuFocus* f = focusRef.get();
        if (f && f->row == 0) {
            const int leftmost = CartridgeMove::currCartridge - 1; // as a column
            f->focusOn(0, std::clamp(f->col, leftmost, leftmost + 2));
        }
    });
    auto* a = o->addComponent<Animator>();
    a->unscaledTime = true;
    Ref<Button> br = b;
    Ref<UIImage> ir = img;
    AnimClip& shown = a->addClip("Shown", {}, 1, true);
    shown.apply = [br, ir](GameObject*, float) {
        if (ir) ir->color.a = 1;
        if (br) br->interactable = true;
    };
    AnimClip& hidden = a->addClip("Hidden", {}, 1, true);
    hidden.apply = [br, ir](GameObject*, float) {
        if (ir) ir->color.a = 0;
        if (br) br->interactable = false;
    };
    a->declareInteger("currCart");
    a->states.push_back({"Hidden", {{"currCart", AnimCondition::Op::Equals, hiddenAt}}});
    a->states.push_back({"Shown", {}});
    return a;
}

struct Carousel {
    FocusRow focusRow;
    int nextWorld; // the world to play next, where the focus opens
};

// The carousel: the five cartridges on their row (a plate with the world's
// name and badge under each) between its two arrows.
Carousel buildCarousel(const MainMenu& m) {
    GameObject* row = uiBox(m.w, "Carousel", m.canvas, {0, kCarouselY}, {0, 0});
    FocusRow cartridgeRow;
    for (int i = 1; i <= 5; ++i) cartridge(m, row, i, cartridgeRow);
    // The focus opens on the world to play next; in a new process the
    // carousel starts where that cartridge is in view.
    const int nextWorld = PlayedWorld::last();
    CartridgeMove::currCartridge = CartridgeMove::inView(nextWorld, CartridgeMove::currCartridge);
    m.carousel->placeAtTargets();
    m.carousel->leftArrow = carouselArrow(m, "LeftArrow", "arrow_left", -kArrowX, 1, &CartridgeMove::LArrowClicked);
    m.carousel->rightArrow = carouselArrow(m, "RightArrow", "arrow_right", kArrowX, 3, &CartridgeMove::RArrowClicked);
    // The focus scrolls the carousel so that the focused cartridge is in view.
    Ref<CartridgeMove> carouselRef = m.carousel;
    cartridgeRow.onFocus = [carouselRef](int col) {
        if (!carouselRef) return;
        const int world = col + 1;
        while (world < CartridgeMove::currCartridge && CartridgeMove::currCartridge > 1) carouselRef->LArrowClicked();
        while (world > CartridgeMove::currCartridge + 2 && CartridgeMove::currCartridge < 3) carouselRef->RArrowClicked();
    };
    return {cartridgeRow, nextWorld};
}

struct BottomRow {
    RowButton sound, vibro, controls, workshop, rate, exit;
};

// The six buttons along the bottom: sound, vibration, controls, the
// workshop (the level editor), rating, exit.
BottomRow buildBottomRow(const MainMenu& m, GameObject* bottomBar) {
    World& w = m.w;
    const BottomRow row{rowButton(w, bottomBar, "SoundButton", -2.5f * kRowPitch, "icon_sound_on", "Sound", true),
                        rowButton(w, bottomBar, "VibroButton", -1.5f * kRowPitch, "icon_vibro_on", "Vibro", true),
                        rowButton(w, bottomBar, "ControlsButton", -0.5f * kRowPitch, "icon_controls", "Controls", false),
                        rowButton(w, bottomBar, "WorkshopButton", 0.5f * kRowPitch, "icon_levels", "Workshop", false),
                        rowButton(w, bottomBar, "Qcoin", 1.5f * kRowPitch, "star_full", "RateNow", false),
                        rowButton(w, bottomBar, "Exit", 2.5f * kRowPitch, "icon_exit", "CloseGame", false)};
    row.workshop.button->onClick([] { loadScene(SceneId::Editor); });
    m.texts->Sound = row.sound.name;
    m.texts->Vibro = row.vibro.name;
    m.menu->SoundText = row.sound.state;
    m.menu->VibroText = row.vibro.state;
    row.sound.button->onClick(m.call(&InitializeMenu::SoundToogle));
    row.vibro.button->onClick(m.call(&InitializeMenu::VibroToogle));
    row.exit.button->onClick(m.call(&InitializeMenu::ButtonSureExit));
    m.menu->Exit = row.exit.button->gameObject();
    m.menu->Qcoin = row.rate.button->gameObject();
    return row;
}

// A question with its two answers on a modal panel.
struct Question {
    GameObject* panel;
    Button* yes;
    Button* no;
};

// The exit confirmation.
Question buildExitQuestion(const MainMenu& m) {
    World& w = m.w;
    GameObject* exitPanel = modal(w, m.canvas, "ExitFromGame", {640, 320});
    m.texts->closeGame = uiLabel(w, "ExitQuestion", exitPanel, "CloseGame", {0, 60}, {560, 100}, 40);
    Button* yes = uiButton(w, "ButtonExitGame", exitPanel, {-140, -70}, {240, 96}, "button_small");
    Button* no = uiButton(w, "ButtonReturnToGame", exitPanel, {140, -70}, {240, 96}, "button_small");
    m.texts->Yes = buttonLabel(w, yes, "Yes", false);
    m.texts->No = buttonLabel(w, no, "No", false);
    yes->onClick(m.call(&InitializeMenu::ButtonExitGame));
    no->onClick(m.call(&InitializeMenu::ButtonReturnToGame));
    m.menu->ExitFromGame = exitPanel;
    return {exitPanel, yes, no};
}

// The rating prompt: rate now, or later.
Question buildRatePrompt(const MainMenu& m) {
    World& w = m.w;
    GameObject* prompt = modal(w, m.canvas, "RateMessage", {860, 400});
    auto* promptBehaviour = prompt->addComponent<RateMessage>();
    promptBehaviour->RateMessageObject = prompt;
    m.texts->RateMenu = uiLabel(w, "RateSentence", prompt, "", {0, 60}, {760, 200}, 34);
    Button* rateYes = uiButton(w, "YesBtn", prompt, {-180, -120}, {300, 96}, "button_small");
    Button* rateNo = uiButton(w, "NoBtn", prompt, {180, -120}, {300, 96}, "button_small");
    m.texts->YesBtn = buttonLabel(w, rateYes, "RateNow", true);
    m.texts->NoBtn = buttonLabel(w, rateNo, "Later", true);
    Ref<RateMessage> promptRef = promptBehaviour;
    rateYes->onClick(callOn(promptRef, &RateMessage::PushYesButton));
    rateNo->onClick(callOn(promptRef, &RateMessage::PushNoButton));
    m.rateControl->RateMessage = prompt;
    m.menu->ratePrompt = prompt;
    return {prompt, rateYes, rateNo};
}

struct StarPanel {
    Rate* stars;
    GameObject* keys; // the stars and the button under them
};

// The star panel (the rating entry of the bottom row), sliding up from below
// the screen. The menu dims under it, as under the other panels, and takes
// no touch.
StarPanel buildStarPanel(const MainMenu& m, Button* rateButton) {
    World& w = m.w;
    GameObject* starDim = uiFill(w, "RateDim", m.canvas, {0, 0, 0, 0.65f}, true);
    starDim->setActive(false);
    GameObject* starRoot = uiBox(w, "RatePanel", m.canvas, {0, kRatePanelAway}, {800, 440});
    auto* starBack = starRoot->addComponent<UIImage>("sprites/ui/rate_panel");
    starBack->border = {8, 8, 8, 8};
    auto* stars = starRoot->addComponent<Rate>();
    stars->starOnTexture = Textures::instance().load("sprites/ui/star_full");
    stars->dim = starDim;
    keyLabel(w, "RateTitle", starRoot, "RateNow", {0, 150}, {700, 70}, 40);
    Ref<Rate> starsRef = stars;
    // The stars and the button take the keys while the panel is up.
    GameObject* starKeys = createUiObject(w, "StarKeys", starRoot);
    starKeys->getComponent<RectTransform>()->stretch();
    for (int i = 1; i <= 5; ++i) {
        GameObject* s = uiBox(w, "Star" + std::to_string(i), starKeys, {-360.f + 120.f * static_cast<float>(i), 20},
                              {96, 96});
        auto* img = s->addComponent<UIImage>("sprites/ui/star_empty");
        auto* b = s->addComponent<Button>();
        b->target = img;
        b->onClick([starsRef, i] { if (starsRef) starsRef->RateClicked(i); });
        stars->stars.push_back(img);
    }
    Button* later = uiButton(w, "NoThanks", starKeys, {0, -140}, {320, 96}, "button_small");
    buttonLabel(w, later, "Later", true);
    later->onClick(callOn(starsRef, &Rate::NoThanks));
    auto* slide = starRoot->addComponent<Animator>();
    slide->unscaledTime = true;
    slideClip(slide, "DailyRewardArrival", kRatePanelAway, 0, 0.35f);
    slideClip(slide, "DailyRewardDeparting", 0, kRatePanelAway, 0.35f);
    stars->animation = slide;
    rateButton->onClick([starsRef] { if (starsRef) starsRef->ShowRateMenu(0); });
    m.menu->ratePanel = stars;
    return {stars, starKeys};
}

} // namespace

void buildMenuScene(World& w) {
    // Left from a level without its ending (the grid's way back, a test): the
    // old level's objects are gone with its scene, and so are their handles.
    LevelScope::clear(w);
    GameObject* canvas = uiCanvas(w, "MenuCanvas");
    uiFill(w, "Backdrop", canvas, Color::rgb8(0x23, 0x26, 0x3a));
    // The shelf the cartridges stand on.
    uiBox(w, "Deck", canvas, {0, kCarouselY + CartridgeMove::kCartridgeY - 236}, {4000, 24})->addComponent<UIImage>()->color =
        Color::rgb8(0x43, 0x4a, 0x5e);

    // Every new game begins here (a lost game and a world's end come back here
    // too): the pistol and the ship carried from the last one are dropped.
    w.createObject("ResetBonuses")->addComponent<ResetBonuses>();

    GameObject* menuObj = w.createObject("Menu");
    const MainMenu m{w,
                     canvas,
                     menuObj->addComponent<InitializeMenu>(),
                     menuObj->addComponent<MenuLocalisation>(),
                     menuObj->addComponent<CartridgeMove>(),
                     menuObj->addComponent<RateMessageControl>(),
                     menuObj->addComponent<MenuFocus>()};
    // Twenty idle seconds here start the demonstration.
    menuObj->addComponent<AttractMode>();

    // The top and bottom rows keep to the screen's edges on a taller screen
    // (their coordinates are those of the 1080-high layout either way).
    GameObject* topBar = uiBox(w, "TopBar", canvas, {0, -540}, {0, 0}, {0.5f, 1});
    GameObject* bottomBar = uiBox(w, "BottomBar", canvas, {0, 540}, {0, 0}, {0.5f, 0});
    buildTopBar(m, topBar);
    m.texts->ChooseCartridge = uiLabel(w, "ChooseCartridge", canvas, "SelectCartridge", {0, 392}, {1100, 50}, 36);
    const Carousel carousel = buildCarousel(m);
    const BottomRow bottom = buildBottomRow(m, bottomBar);
    const Question exitQuestion = buildExitQuestion(m);
    const Question prompt = buildRatePrompt(m);
    const StarPanel stars = buildStarPanel(m, bottom.rate.button);

    // The controls panel, over everything.
    ControlsPanel* controlsPanel = buildControlsPanel(w, canvas);
    bottom.controls.button->onClick(callOn(Ref<ControlsPanel>(controlsPanel), &ControlsPanel::Open));

    // Keyboard and gamepad: the screen in rows; the panels over it by where
    // their buttons lie.
    m.focus->rows = {carousel.focusRow, FocusRow{{bottom.sound.button, bottom.vibro.button, bottom.controls.button,
                                             bottom.workshop.button, bottom.rate.button, bottom.exit.button},
                                            {}}};
    m.focus->col = carousel.nextWorld - 1;
    m.focus->attach(uiFocusPanel(w, canvas));
    uiFocusPanel(w, exitQuestion.panel)->focus(exitQuestion.no); // a stray Return never quits
    uiFocusPanel(w, prompt.panel)->focus(prompt.yes);
    FocusNavigation* starNav = uiFocusPanel(w, stars.keys);
    starNav->focus(stars.stars->stars.back()->gameObject()->getComponent<Button>());
    starNav->setEnabled(false);
    stars.stars->keys = starNav;
}

} // namespace game
