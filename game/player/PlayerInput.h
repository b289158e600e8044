#pragma once
// The fire controls of the game scene. A press is announced on a process-wide
// event (the tank's movement listens) and also goes straight to the tank's gun.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace game {

class WeaponController;

class PlayerInput : public engine::Behaviour {
public:
    // Announces a press with the name of the pressed button. Process-wide on
    // purpose: it holds no state of a level, only the handlers of the
    // behaviours enabled now, which leave it with their behaviour.
    static inline engine::Event<const std::string&> OnPlayerInput;

    // Pressed overlays of the two fire buttons, normal and big size (set in the scene).
    engine::Ref<engine::GameObject> ButtonFireClicked, ButtonFireClicked2;
    engine::Ref<engine::GameObject> BigButtonFireClicked, BigButtonFireClicked2;
    // The gun of the player's tank.
    engine::Ref<WeaponController> wC;
    // Fire button 1, whose lock the keyboard and gamepad fire obey (set in the scene).
    engine::Ref<engine::Button> fireButton1;

    static constexpr const char* kTankName = "PlayerFirstTank";

    void PressButton(const std::string& buttonName);
    void Fire1();
    void Fire2();
    void UnClickFire1();
    void UnClick();

    void update() override;

    // "Buttons" stored as "00" picks the normal-size controls; anything else
    // (absent too) the big ones.
    static bool bigControls();

private:
    bool ensureGun();
    void fire();
    bool keyFireHeld_ = false;
    bool missingButtonLogged_ = false;
};

} // namespace game
