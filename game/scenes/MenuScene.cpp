// Scene 1: the main menu. On the 1920 x 1080 canvas, from the top: the title
// between the passed share (left) and the high score (right); the line
// asking for a cartridge; the carousel (cartridges on their row, a plate with
// the world's name and badge under each) between its two arrows; the five
// buttons along the bottom (sound, vibration, controls, rating, exit). The exit
// confirmation, the rating prompt and the star panel lie over it all.
#include <algorithm>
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
// Five buttons along the bottom, 20 apart.
constexpr float kRowButtonWidth = 352, kRowPitch = 372;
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
    picture(w, name + "Icon", b->gameObject(), "sprites/ui/" + icon, {-kRowButtonWidth / 2 + 44, 0}, {64, 64});
    RowButton r{b, nullptr, nullptr};
    if (withState) {
        r.name = uiLabel(w, name + "Name", b->gameObject(), key, {-6, 0}, {160, 80}, 30, TextAnchor::MiddleLeft);
        r.state = uiLabel(w, name + "State", b->gameObject(), "", {124, 0}, {96, 80}, 30, TextAnchor::MiddleCenter);
        r.state->color = kGold;
    } else {
        r.name = keyLabel(w, name + "Name", b->gameObject(), key, {30, 0}, {kRowButtonWidth - 104, 80}, 30);
    }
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
    auto* menu = menuObj->addComponent<InitializeMenu>();
    auto* texts = menuObj->addComponent<MenuLocalisation>();
    auto* carousel = menuObj->addComponent<CartridgeMove>();
    auto* rateControl = menuObj->addComponent<RateMessageControl>();
    auto* focus = menuObj->addComponent<MenuFocus>();
    // Twenty idle seconds here start the demonstration.
    menuObj->addComponent<AttractMode>();

    // --- top: title, passed share, high score ---------------------------
    // The top and bottom rows keep to the screen's edges on a taller screen
    // (their coordinates are those of the 1080-high layout either way).
    GameObject* topBar = uiBox(w, "TopBar", canvas, {0, -540}, {0, 0}, {0.5f, 1});
    GameObject* bottomBar = uiBox(w, "BottomBar", canvas, {0, 540}, {0, 0}, {0.5f, 0});
    const bool russianTitle = Localisation::CurrentLanguage == Languages::Russian ||
                              Localisation::CurrentLanguage == Languages::Ukrainian;
    picture(w, "Title", topBar, russianTitle ? "sprites/ui/title_ru" : "sprites/ui/title_en", {0, 468},
            russianTitle ? Vec2{582, 102} : Vec2{462, 102});
    texts->Passed = uiLabel(w, "PassedLabel", topBar, "Passed", {-720, 496}, {400, 44}, 30, TextAnchor::MiddleLeft);
    menu->PassedPercent = uiLabel(w, "PassedPercent", topBar, "", {-720, 446}, {400, 60}, 48, TextAnchor::MiddleLeft);
    menu->PassedPercent->font = kPixelFont;
    menu->PassedPercent->sizeStep = 12;
    menu->PassedPercent->color = kGold;
    texts->Score = uiLabel(w, "ScoreLabel", topBar, "Score", {720, 496}, {400, 44}, 30, TextAnchor::MiddleRight);
    menu->Hiscore = uiLabel(w, "Hiscore", topBar, "", {720, 446}, {400, 60}, 48, TextAnchor::MiddleRight);
    menu->Hiscore->font = kPixelFont;
    menu->Hiscore->sizeStep = 12;
    menu->Hiscore->color = kGold;
    menu->progress = {texts->Passed->gameObject(), menu->PassedPercent->gameObject(), texts->Score->gameObject(),
                      menu->Hiscore->gameObject()};
    // In their place when the store was written by a newer game: from the
    // left edge to the title, two lines.
    UIText* newer = keyLabel(w, "NewerStoreNote", topBar, "NewerStore", {-620, 471}, {600, 110}, 28,
                             TextAnchor::MiddleLeft);
    newer->color = kGold;
    menu->NewerStoreNote = newer->gameObject();
    newer->gameObject()->setActive(false);
    texts->ChooseCartridge = uiLabel(w, "ChooseCartridge", canvas, "SelectCartridge", {0, 392}, {1100, 50}, 36);

    // --- the carousel ----------------------------------------------------
    GameObject* row = uiBox(w, "Carousel", canvas, {0, kCarouselY}, {0, 0});
    static constexpr const char* kWorldKeys[5] = {"ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4"};
    Ref<GameObject>* carts[5] = {&carousel->frstC, &carousel->scndC, &carousel->thrdC, &carousel->frthC, &carousel->ffthC};
    Ref<GameObject>* comps[5] = {&carousel->frstCR, &carousel->scndCR, &carousel->thrdCR, &carousel->frthCR,
                                 &carousel->ffthCR};
    FocusRow cartridgeRow;
    Ref<InitializeMenu> menuRef = menu;
    for (int i = 1; i <= 5; ++i) {
        const std::string world = std::to_string(i);
        // The cartridge's name is its world: ButtonWorld copies it.
        GameObject* cart = uiBox(w, world, row, {0, CartridgeMove::kCartridgeY}, {384, 448});
        auto* img = cart->addComponent<UIImage>("sprites/ui/cartridge_" + world);
        auto* b = cart->addComponent<Button>();
        b->target = img;
        Ref<GameObject> self = cart;
        b->onClick([menuRef, self] { if (menuRef) menuRef->ButtonWorld(self.get()); });
        *carts[i - 1] = cart;
        cartridgeRow.buttons.push_back(b);

        // Its companion on the row below: pivot at the bottom, so the plate
        // sits just under the cartridge and the badge under the plate.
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
    // The focus opens on the world to play next; in a new process the
    // carousel starts where that cartridge is in view.
    const int nextWorld = PlayedWorld::last();
    CartridgeMove::currCartridge = CartridgeMove::inView(nextWorld, CartridgeMove::currCartridge);
    carousel->placeAtTargets();

    Ref<CartridgeMove> carouselRef = carousel;
    Ref<MenuFocus> focusRef = focus;
    auto arrow = [&](const char* name, const char* art, float x, int hiddenAt, void (CartridgeMove::*click)()) {
        GameObject* o = uiBox(w, name, canvas, {x, kCarouselY + CartridgeMove::kCartridgeY}, {96, 128});
        auto* img = o->addComponent<UIImage>(std::string("sprites/ui/") + art);
        auto* b = o->addComponent<Button>();
        b->target = img;
        b->transition = Button::Transition::SpriteSwap;
        b->pressedTexture = Textures::instance().load(std::string("sprites/ui/") + art + "_pressed");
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
        // "currCart" hides the arrow at its end of the carousel.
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
    };
    carousel->leftArrow = arrow("LeftArrow", "arrow_left", -kArrowX, 1, &CartridgeMove::LArrowClicked);
    carousel->rightArrow = arrow("RightArrow", "arrow_right", kArrowX, 3, &CartridgeMove::RArrowClicked);
    // The focus scrolls the carousel so that the focused cartridge is in view.
    cartridgeRow.onFocus = [carouselRef](int col) {
        if (!carouselRef) return;
        const int world = col + 1;
        while (world < CartridgeMove::currCartridge && CartridgeMove::currCartridge > 1) carouselRef->LArrowClicked();
        while (world > CartridgeMove::currCartridge + 2 && CartridgeMove::currCartridge < 3) carouselRef->RArrowClicked();
    };

    // --- bottom row ------------------------------------------------------
    const RowButton sound = rowButton(w, bottomBar, "SoundButton", -2 * kRowPitch, "icon_sound_on", "Sound", true);
    const RowButton vibro = rowButton(w, bottomBar, "VibroButton", -kRowPitch, "icon_vibro_on", "Vibro", true);
    const RowButton controls = rowButton(w, bottomBar, "ControlsButton", 0, "icon_controls", "Controls", false);
    const RowButton rate = rowButton(w, bottomBar, "Qcoin", kRowPitch, "star_full", "RateNow", false);
    const RowButton exitB = rowButton(w, bottomBar, "Exit", 2 * kRowPitch, "icon_exit", "CloseGame", false);
    texts->Sound = sound.name;
    texts->Vibro = vibro.name;
    menu->SoundText = sound.state;
    menu->VibroText = vibro.state;
    sound.button->onClick([menuRef] { if (menuRef) menuRef->SoundToogle(); });
    vibro.button->onClick([menuRef] { if (menuRef) menuRef->VibroToogle(); });
    exitB.button->onClick([menuRef] { if (menuRef) menuRef->ButtonSureExit(); });
    menu->Exit = exitB.button->gameObject();
    menu->Qcoin = rate.button->gameObject();

    // --- the exit confirmation ------------------------------------------
    GameObject* exitPanel = modal(w, canvas, "ExitFromGame", {640, 320});
    texts->closeGame = uiLabel(w, "ExitQuestion", exitPanel, "CloseGame", {0, 60}, {560, 100}, 40);
    Button* yes = uiButton(w, "ButtonExitGame", exitPanel, {-140, -70}, {240, 96}, "button_small");
    Button* no = uiButton(w, "ButtonReturnToGame", exitPanel, {140, -70}, {240, 96}, "button_small");
    texts->Yes = buttonLabel(w, yes, "Yes", false);
    texts->No = buttonLabel(w, no, "No", false);
    yes->onClick([menuRef] { if (menuRef) menuRef->ButtonExitGame(); });
    no->onClick([menuRef] { if (menuRef) menuRef->ButtonReturnToGame(); });
    menu->ExitFromGame = exitPanel;

    // --- the rating prompt ----------------------------------------------
    GameObject* prompt = modal(w, canvas, "RateMessage", {860, 400});
    auto* promptBehaviour = prompt->addComponent<RateMessage>();
    promptBehaviour->RateMessageObject = prompt;
    texts->RateMenu = uiLabel(w, "RateSentence", prompt, "", {0, 60}, {760, 200}, 34);
    Button* rateYes = uiButton(w, "YesBtn", prompt, {-180, -120}, {300, 96}, "button_small");
    Button* rateNo = uiButton(w, "NoBtn", prompt, {180, -120}, {300, 96}, "button_small");
    texts->YesBtn = buttonLabel(w, rateYes, "RateNow", true);
    texts->NoBtn = buttonLabel(w, rateNo, "Later", true);
    Ref<RateMessage> promptRef = promptBehaviour;
    rateYes->onClick([promptRef] { if (promptRef) promptRef->PushYesButton(); });
    rateNo->onClick([promptRef] { if (promptRef) promptRef->PushNoButton(); });
    rateControl->RateMessage = prompt;
    menu->ratePrompt = prompt;

    // --- the star panel (the rating entry of the bottom row) -------------
    // The menu dims under it, as under the other panels, and takes no touch.
    GameObject* starDim = uiFill(w, "RateDim", canvas, {0, 0, 0, 0.65f}, true);
    starDim->setActive(false);
    GameObject* starRoot = uiBox(w, "RatePanel", canvas, {0, kRatePanelAway}, {800, 440});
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
    later->onClick([starsRef] { if (starsRef) starsRef->NoThanks(); });
    auto* slide = starRoot->addComponent<Animator>();
    slide->unscaledTime = true;
    slideClip(slide, "DailyRewardArrival", kRatePanelAway, 0, 0.35f);
    slideClip(slide, "DailyRewardDeparting", 0, kRatePanelAway, 0.35f);
    stars->animation = slide;
    rate.button->onClick([starsRef] { if (starsRef) starsRef->ShowRateMenu(0); });
    menu->ratePanel = stars;

    // --- the controls panel, over everything ------------------------------
    ControlsPanel* controlsPanel = buildControlsPanel(w, canvas);
    {
        Ref<ControlsPanel> cp = controlsPanel;
        controls.button->onClick([cp] {
            if (ControlsPanel* p = cp.get()) p->Open();
        });
    }

    // --- keyboard and gamepad --------------------------------------------
    // The screen in rows; the panels over it by where their buttons lie.
    focus->rows = {cartridgeRow, FocusRow{{sound.button, vibro.button, controls.button, rate.button, exitB.button}, {}}};
    focus->col = nextWorld - 1;
    focus->attach(uiFocusPanel(w, canvas));
    uiFocusPanel(w, exitPanel)->focus(no); // a stray Return never quits
    uiFocusPanel(w, prompt)->focus(rateYes);
    FocusNavigation* starNav = uiFocusPanel(w, starKeys);
    starNav->focus(stars->stars.back()->gameObject()->getComponent<Button>());
    starNav->setEnabled(false);
    stars->keys = starNav;
}

} // namespace game
