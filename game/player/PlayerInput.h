#pragma once
// The fire controls of the game scene. A press is announced on a process-wide
// event (the tank's movement listens) and also goes straight to the tank's gun.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class WeaponController;

class PlayerInput : public engine::Behaviour {
public:
    // The handler takes the name of the pressed button.
    using Input = std::function<void(const std::string&)>;

    // A multicast event; handlers are kept by their owner so each can remove
    // its own. Raising works on a copy, so a handler may unsubscribe.
    class InputEvent {
    public:
        void add(const void* owner, Input handler);
        void remove(const void* owner);
        bool empty() const { return handlers_.empty(); }
        size_t size() const { return handlers_.size(); }
        void clear() { handlers_.clear(); }
        void operator()(const std::string& buttonName) const;
    private:
        std::vector<std::pair<const void*, Input>> handlers_;
    };
    static inline InputEvent OnPlayerInput;

    // Pressed overlays of the two fire buttons, normal and big size (set in the scene).
    engine::Ref<engine::GameObject> ButtonFireClicked, ButtonFireClicked2;
    engine::Ref<engine::GameObject> BigButtonFireClicked, BigButtonFireClicked2;
    // The gun of the player's tank.
    engine::Ref<WeaponController> wC;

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
};

} // namespace game
