/*
 * Follows one finger from press to release and calls the callbacks set from outside: onPress at
 * once, onHold on later frames, onRelease when the finger lifts or the object is disabled.
 */
#include "game/player/FireButton.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game {

bool FireButton::usable() const {
    const auto* b = gameObject()->getComponent<engine::Button>();
    return !b || b->interactable;
}

void FireButton::onPointerDown(const engine::PointerEvent& e) {
    if (finger_ >= 0 || !usable()) return;
    finger_ = e.pointerId;
    pressedThisFrame_ = true;
    if (onPress) onPress();
}

void FireButton::onPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != finger_) return;
    finger_ = -1;
    if (onRelease) onRelease();
}

void FireButton::update() {
    // The press itself fired already; the hold takes over from the next frame.
    if (pressedThisFrame_) {
        pressedThisFrame_ = false;
        return;
    }
    if (held() && onHold && usable()) onHold();
}

// A button disabled under a finger may get no pointer-up, so the release is sent here and finger_
// is freed for the next press.
void FireButton::onDisable() {
    if (finger_ < 0) return;
    finger_ = -1;
    if (onRelease) onRelease();
}

} // namespace game
