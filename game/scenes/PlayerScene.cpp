// The player's share of scene 2: the tank under "Scripts", the on-screen
// controls in both sizes, the fire and explosion sounds and the level start
// screen with its curtains.
//
// Screen layout on the 1920 x 1080 canvas: the camera puts the field (and
// its border) in the middle 1075 pixels, leaving about 420 pixels a side:
// the stick on the left, the two fire buttons on the right.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/screens/GameStart.h"
#include "game/names/Tags.h"
#include "game/player/ControlSize.h"
#include "game/player/FireButton.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerTrigger.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/scenes/PlayerScene.h"
#include "game/scenes/UiParts.h"
#include "game/localisation/Localisation.h"

namespace game {

using namespace engine;

namespace {

// Goes through the shared Textures instance and returns its int handle, the form in which
// ControlSize stores the art of both sizes.
int tex(const std::string& path) { return Textures::instance().load(path); }

// A stretched picture over its parent, not touchable; hidden unless `shown`.
GameObject* overlay(World& w, const std::string& name, GameObject* parent, const std::string& art, bool shown) {
    GameObject* o = createUiObject(w, name, parent);
    // Stretching ties the overlay to its parent's rectangle, so it follows when the control under
    // it is resized and needs no size of its own.
    o->getComponent<RectTransform>()->stretch();
    // Without this an overlay shown during a press would lie over the control and could take the
    // pointer from it.
    o->addComponent<UIImage>(art)->raycastTarget = false;
    o->setActive(shown);
    return o;
}

// An invisible parent for one size's overlays. An overlay shows only while it and its group are
// both active, so switching the group selects the size without touching the pressed state of the
// overlays inside.
GameObject* group(World& w, const std::string& name, GameObject* parent) {
    GameObject* o = createUiObject(w, name, parent);
    o->getComponent<RectTransform>()->stretch();
    return o;
}

// Registers a control for resizing. The object must already have its UIImage, because the pointer
// is looked up here and stored. `art` needs a second picture with the suffix "_big" beside it.
void sized(ControlSize& cs, GameObject* o, const std::string& art, Vec2 normal, Vec2 big) {
    // Both textures are loaded while the scene is built, so a later change of size has the handles
    // at hand.
    cs.controls.push_back({o->getComponent<RectTransform>(), o->getComponent<UIImage>(), normal, big, tex(art),
                           tex(art + "_big")});
}

// What one fire button hands back for wiring: `button` goes to GameStart and the play controls,
// `press` takes the callbacks, and the two overlays go to PlayerInput, one for each size.
struct FireControl {
    Button* button;
    FireButton* press;
    GameObject* pressed;
    GameObject* bigPressed;
};

// `at` is measured from the canvas's bottom right corner, so x is negative: {-130, 390} puts the
// centre at x 1790 on a canvas 1920 wide.
FireControl fireControl(World& w, ControlSize& cs, GameObject* canvas, const std::string& name, const std::string& art,
                        Vec2 at) {
    GameObject* o = createUiObject(w, name, canvas);
    auto* rt = o->getComponent<RectTransform>();
    rt->place({1, 0}, at, {160, 168});
    // With a centred pivot the button grows evenly about `at`: from 160 to 208 wide is 24 more on
    // either side. Fire2 at its big size then starts at x 1506, just clear of the field's edge
    // near 1497.
    rt->pivot = {0.5f, 0.5f};
    auto* img = o->addComponent<UIImage>(art);
    auto* b = o->addComponent<Button>();
    b->target = img;
    // While held, the pressed overlay stands in for the picture: its art sits
    // lower, pushed in, and the raised picture must not show round its rim.
    b->pressedColor = Color{1, 1, 1, 0};
    auto* fb = o->addComponent<FireButton>();
    // Must follow the UIImage above, which it looks up on the object.
    sized(cs, o, art, {160, 168}, {208, 216});
    GameObject* normal = group(w, name + "Normal", o);
    GameObject* big = group(w, name + "Big", o);
    cs.normalGroups.push_back(normal);
    cs.bigGroups.push_back(big);
    return {b, fb, overlay(w, name + "Pressed", normal, art + "_pressed", false),
            overlay(w, name + "BigPressed", big, art + "_big_pressed", false)};
}

} // namespace

// Reads `scripts`, `canvas`, `menuButton` and `pauseButton` from `roots`, so they must be set
// before this runs. It fills in `playControls` and `gameStart`; buildMatchScene passes
// `playControls` on to LevelEnd and therefore has to come later.
void buildPlayerScene(World& w, GameSceneRoots& roots) {
    GameObject* scripts = roots.scripts;
    GameObject* canvas = roots.canvas;

    GameObject* explosionSound = w.createObject("Sound - PlayerExplosion");
    auto* boom = explosionSound->addComponent<SoundSource>("sounds/player_explosion");

    GameObject* tank = w.instantiate("PlayerFirstTank", {PlayerTrigger::kRespawnX, PlayerTrigger::kRespawnY, 0}, 0, scripts);
    // The tank may fail to instantiate or lack its PlayerTrigger; the controls and the start
    // screen are built all the same.
    if (tank)
        if (auto* pt = tank->getComponent<PlayerTrigger>()) pt->playerExplosion = boom;

    // --- controls -------------------------------------------------------
    GameObject* sizer = w.createObject("ControlSize");
    // Created before the controls because each of them registers its sizes and overlay groups
    // here.
    auto* cs = sizer->addComponent<ControlSize>();

    GameObject* stick = createUiObject(w, "Joystick", canvas);
    setTag(stick, Tag::Joystick);
    stick->getComponent<RectTransform>()->place({0, 0}, {211, 300}, {224, 224});
    stick->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* base = stick->addComponent<UIImage>("sprites/controls/joystick_base");
    sized(*cs, stick, "sprites/controls/joystick_base", {224, 224}, {288, 288});
    auto* joystick = stick->addComponent<Joystick>();
    GameObject* dirs = group(w, "JoystickOverlays", stick);
    GameObject* bigDirs = group(w, "JoystickOverlaysBig", stick);
    cs->normalGroups.push_back(dirs);
    cs->bigGroups.push_back(bigDirs);
    joystick->UpClickJoystick = overlay(w, "UpClickJoystick", dirs, "sprites/controls/dir_up", false);
    joystick->DownClickJoystick = overlay(w, "DownClickJoystick", dirs, "sprites/controls/dir_down", false);
    joystick->LeftClickJoystick = overlay(w, "LeftClickJoystick", dirs, "sprites/controls/dir_left", false);
    joystick->RightClickJoystick = overlay(w, "RightClickJoystick", dirs, "sprites/controls/dir_right", false);
    joystick->BigUpClickJoystick = overlay(w, "BigUpClickJoystick", bigDirs, "sprites/controls/dir_up_big", false);
    joystick->BigDownClickJoystick = overlay(w, "BigDownClickJoystick", bigDirs, "sprites/controls/dir_down_big", false);
    joystick->BigLeftClickJoystick = overlay(w, "BigLeftClickJoystick", bigDirs, "sprites/controls/dir_left_big", false);
    joystick->BigRightClickJoystick =
        overlay(w, "BigRightClickJoystick", bigDirs, "sprites/controls/dir_right_big", false);
    GameObject* knob = createUiObject(w, "JoystickKnob", stick);
    knob->getComponent<RectTransform>()->sizeDelta = {96, 96};
    auto* knobImg = knob->addComponent<UIImage>("sprites/controls/joystick_knob");
    // A touch on the knob falls through to the base, which is the joystick's touch area.
    knobImg->raycastTarget = false;
    sized(*cs, knob, "sprites/controls/joystick_knob", {96, 96}, {128, 128});
    // One area and one knob, resized with the setting, serve both sizes.
    joystick->bgImg = joystick->bigBgImg = base;
    joystick->joystickIMg = joystick->bigJoystickIMg = knobImg;

    GameObject* inputObj = w.createObject("PlayerInput");
    auto* input = inputObj->addComponent<PlayerInput>();
    const FireControl fire1 = fireControl(w, *cs, canvas, "Fire1", "sprites/controls/fire_1", {-130, 390});
    const FireControl fire2 = fireControl(w, *cs, canvas, "Fire2", "sprites/controls/fire_2", {-310, 190});
    input->fireButton1 = fire1.button;
    input->ButtonFireClicked = fire1.pressed;
    input->BigButtonFireClicked = fire1.bigPressed;
    input->ButtonFireClicked2 = fire2.pressed;
    input->BigButtonFireClicked2 = fire2.bigPressed;
    // Button 1 fires once per press; button 2 keeps firing while it is held.
    Ref<PlayerInput> in = input;
    // The callbacks hold a Ref and test it on each call, so a press that comes after the
    // PlayerInput is gone does nothing.
    fire1.press->onPress = [in] { if (in) in->PressButton("Fire1"); };
    fire1.press->onRelease = [in] { if (in) in->UnClickFire1(); };
    fire2.press->onPress = [in] { if (in) in->PressButton("Fire2"); };
    fire2.press->onHold = [in] { if (in) in->Fire2(); };
    fire2.press->onRelease = [in] { if (in) in->UnClick(); };
    // Runs only after the stick, the knob and both fire buttons are registered; a control added
    // below this line would miss this first sizing.
    cs->apply();
    roots.playControls = {stick, fire1.button->gameObject(), fire2.button->gameObject()};

    // --- level start screen ---------------------------------------------
    GameObject* screen = createUiObject(w, "StartLevel", canvas);
    // The screen stays active but shows nothing yet: the curtains have no height, the text is
    // empty and the bands are off.
    screen->getComponent<RectTransform>()->stretch();
    // Each curtain is drawn at scale (5.75, sY): at sY 5.6 the two meet.
    const Vec2 curtain{2400.f / GameStart::kCurtainWidth, 544.f / 5.6f};
    // The sizes are divided by the scales the curtains reach. Fully closed, each is 2400 wide and
    // 97.14 * 5.6 = 544 high; two make 1088 on a 1080 canvas, so they overlap by 8 and leave no
    // gap.
    GameObject* upper = createUiObject(w, "Upper", screen);
    upper->getComponent<RectTransform>()->place({0.5f, 1}, {0, 0}, curtain);
    upper->addComponent<UIImage>("sprites/ui/curtain_top");
    // Width is at full scale from the start and height is zero, so closing the curtain changes the
    // y scale alone.
    upper->setLocalScale({GameStart::kCurtainWidth, 0, 1});
    GameObject* lower = createUiObject(w, "Bottom", screen);
    lower->getComponent<RectTransform>()->place({0.5f, 0}, {0, 0}, curtain);
    lower->addComponent<UIImage>("sprites/ui/curtain_bottom");
    lower->setLocalScale({GameStart::kCurtainWidth, 0, 1});
    GameObject* label = createUiObject(w, "LevelText", screen);
    // The text box spans y -50 to 90 about the centre, and the bands below span -78 to -62, which
    // leaves 12 between them.
    label->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 20}, {900, 140});
    auto* text = label->addComponent<UIText>();
    // "Level" comes from the string table: Chinese needs its own font.
    text->font = Localisation::CurrentLanguage == Languages::Chinese ? kChineseFont : kPixelFont;
    text->fontSize = 96;
    text->sizeStep = 12;
    text->color = Color::rgb8(0xff, 0xf3, 0xa0);
    text->outlineColor = Color::rgb8(0x10, 0x10, 0x18);
    text->outlineWidth = 4;
    // A band in the world's colour under the number: classic, rivers, glacier.
    const Color bands[3] = {Color::rgb8(0xe0, 0x28, 0x38), Color::rgb8(0x3b, 0x89, 0xe0), Color::rgb8(0x9b, 0xd9, 0xff)};
    const char* bandNames[3] = {"Fst", "Snd", "Trd"};
    GameObject* band[3];
    for (int i = 0; i < 3; ++i) {
        // All three bands share one place and start hidden. Their index order matters: 0, 1 and 2
        // go to Fst, Snd and Trd below, so reordering the colours alone would give a world the
        // wrong band.
        band[i] = createUiObject(w, bandNames[i], screen);
        band[i]->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, -70}, {520, 16});
        band[i]->addComponent<UIImage>()->color = bands[i];
        band[i]->setActive(false);
    }

    // GameStart sits on its own object, outside the screen it controls, so hiding the screen does
    // not switch off the behaviour or its sound.
    GameObject* startObj = w.createObject("GameStart");
    auto* start = startObj->addComponent<GameStart>();
    roots.gameStart = start;
    start->StartLevel = screen;
    start->currLevel = text;
    start->GameStartSound = startObj->addComponent<SoundSource>("sounds/level_start");
    start->Upper = upper;
    start->Bottom = lower;
    start->Scripts = scripts;
    roots.gameStart = start;
    // These two are copied now; setting them in `roots` afterwards would not reach GameStart.
    start->menuButton = roots.menuButton;
    start->pauseButton = roots.pauseButton;
    start->Fire = fire1.button;
    // The second button is the one wired with onHold above, which keeps firing.
    start->FireTILLENDOFTIMES = fire2.button;
    start->Fst = band[0];
    start->Snd = band[1];
    start->Trd = band[2];
}

} // namespace game
