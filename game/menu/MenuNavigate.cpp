#include "game/menu/MenuNavigate.h"

#include "game/menu/ControlsPanel.h"

#include "engine/ads/Ads.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/match/Usable.h"
#include "game/menu/Pause.h"
#include "game/names/HudOverlay.h"
#include "game/names/SceneId.h"
#include "game/names/Tags.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerController.h"

namespace game {

using G = GameLevelProgress;

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
bool isShown(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g && g->activeSelf();
}
void usable(const engine::Ref<engine::Button>& b, bool on) { setUsable(b.get(), on); }
void setText(const engine::Ref<engine::UIText>& t, const std::string& s) {
    if (engine::UIText* u = t.get()) u->text = s;
}
// "Sound: On": the setting's name and its state word.
std::string stateLabel(const char* key, bool on) {
    return Localisation::GetString(key) + ": " + Localisation::GetString(on ? "On" : "Off");
}
// After a game over the world is the lost game's mark: the menu goes on in the world it was.
void restoreWorld() { G::match().worldRestored(); }
// A HUD button's pressed overlay (none without the button).
engine::GameObject* overlay(const engine::Ref<engine::Button>& b, HudOverlay which) {
    engine::Button* button = b.get();
    return button ? game::overlay(button->gameObject(), which) : nullptr;
}
HudOverlay storedOverlay() { return MenuNavigate::bigOverlays() ? HudOverlay::Big : HudOverlay::Standard; }
} // namespace

bool MenuNavigate::bigOverlays() { return engine::PrefStore::instance().getString(engine::PrefKeys::kButtons) != "00"; }

bool MenuNavigate::paused() const {
    const Pause* p = scriptPause.get();
    return p && p->paused;
}

void MenuNavigate::setGameButtons(bool on) {
    usable(PauseButton, on);
    usable(Fire, on);
    usable(FireTILLENDOFTIMES, on);
}

void MenuNavigate::MenuBtnClicked() {
    if (engine::GameObject* o = overlay(MenuButton, storedOverlay())) o->setActive(true);
}

void MenuNavigate::MenuBtnUnClicked() {
    if (engine::GameObject* o = overlay(MenuButton, storedOverlay())) o->setActive(false);
}

void MenuNavigate::SwitchBSMenuButton() {
    engine::GameObject* m0 = overlay(MenuButton, HudOverlay::Standard);
    engine::GameObject* m1 = overlay(MenuButton, HudOverlay::Big);
    engine::GameObject* p0 = overlay(PauseButton, HudOverlay::Standard);
    engine::GameObject* p1 = overlay(PauseButton, HudOverlay::Big);
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    if (m0 && m0->activeSelf()) {
        set(m0, false);
        set(m1, true);
        set(p0, false);
        set(p1, true);
    } else if (m1 && m1->activeSelf()) {
        set(m1, false);
        set(m0, true);
        set(p1, false);
        set(p0, true);
    }
}

void MenuNavigate::MenuClicked() {
    if (!isShown(menuBackground)) {
        MenuBtnClicked();
        show(menuBackground, true);
        show(menuUI, true);
        setGameButtons(false);
        if (!paused())
            if (Pause* p = scriptPause.get()) p->PauseMethod();
        return;
    }
    if (isShown(menuChangeLevel)) {
        // Back from the grid: the level it interrupted cannot be resumed.
        MenuBtnClicked();
        show(menuChangeLevel, false);
        show(ButtonsForPeople, false);
        show(menuUI, true);
        usable(PauseButton, false);
        usable(Continue, false);
        return;
    }
    if (isShown(menuAreUSure)) {
        MenuBtnClicked();
        show(menuAreUSure, false);
        show(menuUI, true);
        return;
    }
    if (G::match().LevelSelected) {
        show(menuBackground, false);
        show(menuUI, false);
        setGameButtons(true);
        MenuBtnUnClicked();
        pausedForThePauseButton();
    }
    // No level in play (the grid was opened): the menu stays as it is.
}

void MenuNavigate::ButtonContinue() {
    show(menuBackground, false);
    show(menuUI, false);
    setGameButtons(true);
    MenuBtnUnClicked();
    pausedForThePauseButton();
}

void MenuNavigate::pausedForThePauseButton() {
    // Time stays stopped: the pause button sets the game going again. Under
    // the level-start screen that button is covered and the screen lifts on
    // scaled time, so the screen runs on and the level waits paused once it
    // has lifted (update()), as after a focus change there.
    if (paused() && isShown(StartLevel)) {
        if (Pause* p = scriptPause.get()) p->UnPause();
        resumedUnderStartScreen_ = true;
    }
}

void MenuNavigate::closeGame() {
    show(menuUI, false);
    show(menuAreUSure, true);
    setGameButtons(false);
    usable(MenuButton, false);
}

void MenuNavigate::AreUSureNo() {
    show(menuAreUSure, false);
    show(menuPlayLevelAgain, false);
    show(menuUI, true);
    usable(MenuButton, true);
}

void MenuNavigate::PlayAgainThisLevel() {
    show(menuUI, false);
    show(menuPlayLevelAgain, true);
    setGameButtons(false);
    usable(MenuButton, false);
}

void MenuNavigate::matchReset() {
    setGameButtons(true);
    usable(MenuButton, true);
    G::match().newGame();
    if (paused())
        if (Pause* p = scriptPause.get()) p->UnPause();
    LevelScope::clear(world());
    LevelScope::level().player.permissionActions = true;
}

void MenuNavigate::UpgradeADS() {
    G::match().offersRenewed();
}

void MenuNavigate::AreUSureYes() {
    matchReset();
    G::match().levelUnchosen();
    UpgradeADS();
    loadScene(SceneId::Menu);
}

void MenuNavigate::PlayAgainThisLevelYesButton() {
    restoreWorld();
    matchReset();
    UpgradeADS();
    // With no level chosen the new scene opens on the grid.
    loadScene(SceneId::Game);
}

void MenuNavigate::ChangeLevel() {
    restoreWorld();
    currLevelSelected = 1;
    show(ButtonsForPeople, true);
    G::match().levelUnchosen();
    show(menuUI, false);
    show(menuChangeLevel, true);
    setGameButtons(false);
    UpgradeADS();
}

void MenuNavigate::ChangeCartridge() {
    currLevelSelected = 1;
    loadScene(SceneId::Menu);
}

void MenuNavigate::ChooseBtn_forPeople() {
    if (currLevelSelected >= 1 && currLevelSelected <= 35) {
        G::match().levelChosen(currLevelSelected);
        PlayAgainThisLevelYesButton();
    } else if (currLevelSelected == kBackSlot) {
        ChangeCartridge();
    }
}

void MenuNavigate::SoundToogle() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const bool turnOn = prefs.getString(engine::PrefKeys::kSound) == "00";
    prefs.setString(engine::PrefKeys::kSound, turnOn ? "01" : "00");
    engine::AudioListener::volume = turnOn ? 1.f : 0.f;
    setText(TextSound, stateLabel("Sound", turnOn));
}

void MenuNavigate::VibroToogle() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const bool turnOn = prefs.getString(engine::PrefKeys::kVibro) == "00";
    prefs.setString(engine::PrefKeys::kVibro, turnOn ? "01" : "00");
    setText(TextVibro, stateLabel("Vibro", turnOn));
}

void MenuNavigate::VsyncToogle() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const bool turnOn = prefs.getString(engine::PrefKeys::kVsync) == "00";
    prefs.setString(engine::PrefKeys::kVsync, turnOn ? "01" : "00");
    engine::Application::setVsync(turnOn);
    setText(TextVsync, stateLabel("Vsync", turnOn));
}

void MenuNavigate::moveBy(const engine::Ref<engine::GameObject>& o, engine::Vec3 d) {
    if (engine::GameObject* g = o.get()) g->setLocalPosition(g->localPosition() + d);
}

void MenuNavigate::bigButtons() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const bool big = !bigButtOn || prefs.getString(engine::PrefKeys::kButtons) == "00";
    const float s = big ? 1.f : -1.f; // the standard layout undoes the big one
    if (engine::UIImage* img = ConsoleScreen.get()) img->texture = big ? ConsoleScreenBig : ConsoleScreenStandart;
    bigButtOn = big;
    moveBy(canvas, {-70 * s, 0, 0});
    moveBy(mainCameraLook, {-70 * s, 0, 0});
    moveBy(interfacePos, {70 * s, 0, 0});
    moveBy(pauseSprite, {70 * s, 0, 0});
    moveBy(recordScreen, {70 * s, 0, 0});
    moveBy(scoreScreen, {200 * s, 0, 0});
    moveBy(gameOverScreen, {30 * s, 0, 0});
    moveBy(gameoverSprite, {100 * s, 0, 0});
    moveBy(FireButton1, {-80 * s, 180 * s, 0});
    if (engine::GameObject* f = FireButton1.get())
        if (auto* rt = f->getComponent<engine::RectTransform>()) rt->sizeDelta.y -= 200 * s;
    moveBy(FireButton2, {130 * s, -315 * s, 0});
    moveBy(gameStart, {-0.03f * s, 0, 0});
    // Applying the stored layout as the scene starts leaves a value this
    // version cannot read as a string (it reads as big) as it is; a switch
    // by the player replaces it.
    const engine::PrefKind stored = prefs.kind(engine::PrefKeys::kButtons);
    const bool unreadable = stored == engine::PrefKind::Int || stored == engine::PrefKind::Unread;
    if (!unreadable || !big) prefs.setString(engine::PrefKeys::kButtons, big ? "01" : "00");
    setText(TextButtons, stateLabel("bigButtons", big));
}

void MenuNavigate::update() {
    if (awayUnderStartScreen_ && !isShown(StartLevel)) {
        awayUnderStartScreen_ = false;
        focusChanged(true);
    }
    if (resumedUnderStartScreen_ && !isShown(StartLevel)) {
        resumedUnderStartScreen_ = false;
        if (!paused() && !G::match().gameOverState())
            if (Pause* p = scriptPause.get()) p->PauseMethod();
    }
    // Desktop keys for the two corner buttons, as a finger would press them:
    // P or the pad's Start pauses, M or the pad's North opens the menu.
    using engine::Input;
    // A full-screen ad has the screen and the keys.
    if (engine::ads::Ads::fullScreenShowing()) return;
    auto press = [](const engine::Ref<engine::Button>& b) {
        if (engine::Button* button = b.get())
            if (button->interactable && button->isActiveAndEnabled()) button->invokeClick();
    };
    if (ControlsPanel::takesKeys()) return; // keys being bound there are no orders
    if (Input::getKeyDown(engine::Key::P) || Input::getPadButtonDown(engine::PadButton::Start)) press(PauseButton);
    if (Input::getKeyDown(engine::Key::M) || Input::getPadButtonDown(engine::PadButton::North)) press(MenuButton);
}

void MenuNavigate::lateUpdate() {
    engine::World& w = world();
    const double now = engine::Time::time();
    for (engine::GameObject* o : findAllWithTag(w, Tag::Blow)) {
        bool known = false;
        for (const Doomed& d : blows_)
            if (d.object.get() == o) known = true;
        if (!known) blows_.push_back({o, now + kBlowLifetime});
    }
    std::erase_if(blows_, [&](const Doomed& d) {
        engine::GameObject* o = d.object.get();
        if (!o || o->isDestroyed()) return true;
        if (now + 1e-9 < d.at) return false;
        w.destroy(o);
        return true;
    });

    using engine::Input;
    const bool back = Input::getKey(engine::Key::Escape) || Input::getKey(engine::Key::Back);
    // Not while the loading overlay is up either, as a lost focus does not
    // pause then: the scene is leaving, and a pause would stop the waits that
    // load the next one (after a game over the pause button is locked, so the
    // game could not be resumed at all).
    if (back && !G::match().gameOverState() && !isShown(menuADS) && !isShown(Loading) && !ControlsPanel::takesKeys() &&
        !engine::ads::Ads::fullScreenShowing()) {
        if (!paused())
            if (Pause* p = scriptPause.get()) p->PauseMethod();
        MenuBtnClicked();
        show(menuBackground, true);
        usable(PauseButton, false);
        show(menuUI, false);
        show(menuAreUSure, true);
    }
}

void MenuNavigate::focusChanged(bool away) {
    if (Joystick* j = scriptJoystick.get()) j->Zero();
    if (paused() || G::match().gameOverState() || isShown(Loading)) return;
    // Nor under a full-screen ad: the game is held already, and a pause made
    // now would be undone when the ad lets the game's sound go.
    if (engine::ads::Ads::fullScreenShowing()) return;
    // Nor under the level-start screen: it covers the pause button and lifts
    // on scaled time, so only a key could undo that pause. A player still
    // away when it lifts finds the game paused then (update()).
    if (isShown(StartLevel)) {
        awayUnderStartScreen_ = away;
        return;
    }
    // Nor while the pause button is locked (the rewarded offer): that pause
    // could not be undone.
    if (const engine::Button* b = PauseButton.get(); b && !b->interactable) return;
    engine::AudioListener::volume = 0;
    if (Pause* p = scriptPause.get()) p->PauseMethod();
}

void MenuNavigate::onApplicationFocus(bool focused) { focusChanged(!focused); }
void MenuNavigate::onApplicationPause(bool paused) { focusChanged(paused); }

} // namespace game
