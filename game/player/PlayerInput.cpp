#include "game/player/PlayerInput.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "game/player/WeaponController.h"

namespace game {

bool PlayerInput::bigControls() { return engine::PrefStore::instance().getString(engine::PrefKeys::kButtons) != "00"; }

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

bool PlayerInput::ensureGun() {
    if (wC) return true;
    engine::GameObject* tank = world().findByName(kTankName);
    if (!tank) return false;
    WeaponController* gun = tank->getComponent<WeaponController>();
    // A tank without a gun gets one, so the fire buttons always work.
    if (!gun) gun = tank->addComponent<WeaponController>();
    wC = gun;
    return true;
}

void PlayerInput::fire() {
    if (WeaponController* gun = wC.get()) gun->Fire();
}

void PlayerInput::PressButton(const std::string& buttonName) {
    OnPlayerInput.invoke(buttonName);
    if (buttonName == "Fire1") {
        ensureGun();
        show(bigControls() ? BigButtonFireClicked : ButtonFireClicked, true);
    } else {
        show(bigControls() ? BigButtonFireClicked2 : ButtonFireClicked2, true);
    }
    fire();
}

void PlayerInput::Fire1() {
    ensureGun();
    show(bigControls() ? BigButtonFireClicked : ButtonFireClicked, true);
    fire();
}

void PlayerInput::Fire2() {
    show(bigControls() ? BigButtonFireClicked2 : ButtonFireClicked2, true);
    fire();
}

void PlayerInput::UnClickFire1() { show(bigControls() ? BigButtonFireClicked : ButtonFireClicked, false); }

void PlayerInput::UnClick() { show(bigControls() ? BigButtonFireClicked2 : ButtonFireClicked2, false); }

void PlayerInput::update() {
    if (!wC) {
        if (engine::GameObject* tank = world().findByName(kTankName)) wC = tank->getComponent<WeaponController>();
    }
    // On a desktop Space, and a gamepad's South button, work fire button 1,
    // as long as that button is usable (it is locked in the level chooser)
    // and no menu panel takes the keys: there they press the panel's buttons.
    using engine::Input;
    const bool held = Input::getKey(engine::Key::Space) || Input::getPadButton(engine::PadButton::South);
    if (held && !keyFireHeld_ && !engine::FocusNavigation::keysTaken()) {
        const engine::Button* b = fireButton1.get();
        if (!b && !missingButtonLogged_) {
            // The scene builds the button with this behaviour; without it the
            // keys still fire, as they would with the button unlocked.
            engine::Log::error("PlayerInput: fire button 1 is not set; keyboard and gamepad fire ignore its lock");
            missingButtonLogged_ = true;
        }
        if (!b || b->interactable) PressButton("Fire1");
    } else if (!held && keyFireHeld_) {
        UnClickFire1();
    }
    keyFireHeld_ = held;
}

} // namespace game
