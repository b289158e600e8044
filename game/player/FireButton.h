#pragma once
// The press and release of an on-screen fire button. It takes the pointer
// beside the button's Button (which keeps the usable state and the look), and
// acts only while that button is usable. A hold action repeats every frame
// while the finger stays down.
#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class FireButton : public engine::Behaviour {
public:
    std::function<void()> onPress, onHold, onRelease;

    bool handlesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void update() override;
    void onDisable() override;

    bool held() const { return finger_ >= 0; }

private:
    bool usable() const;
    int finger_ = -1;
    bool pressedThisFrame_ = false;
};

} // namespace game
