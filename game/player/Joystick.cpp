/*
 * Turns one finger's position on the background area into inputVector and draws the knob to match.
 * Pointer events go through steer, which computes the vector, and placeKnob, which shows it; Zero
 * undoes both on release. PlayerController polls Horizontal and Vertical and calls the Click
 * methods to light the arrow of the direction it took.
 */
#include "game/player/Joystick.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/player/PlayerInput.h"

namespace game {

using engine::GameObject;
using engine::Ref;

void Joystick::onPointerDown(const engine::PointerEvent& e) {
    // A second finger is ignored until the first lifts, so two touches cannot pull the stick back
    // and forth.
    if (finger_ >= 0 && finger_ != e.pointerId) return;
    finger_ = e.pointerId;
    steer(e);
}

void Joystick::onPointerDrag(const engine::PointerEvent& e) {
    if (e.pointerId != finger_) return;
    steer(e);
}

void Joystick::onPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != finger_) return;
    Zero();
}

void Joystick::steer(const engine::PointerEvent& e) {
    const bool big = PlayerInput::bigControls();
    engine::UIImage* bg = (big ? bigBgImg : bgImg).get();
    // If the scene has no area for the chosen size, the other size's area is measured instead.
    if (!bg) bg = (big ? bgImg : bigBgImg).get();
    if (!bg) return;
    auto* rt = bg->gameObject()->getComponent<engine::RectTransform>();
    engine::Vec2 local;
    if (!rt || !rt->screenPointToLocal(e.screen, local)) return;
    const engine::Vec2 size = rt->size();
    if (size.x <= 0 || size.y <= 0) return;
    // Half the area's size from the local origin is full deflection. In an area 200 wide, a touch
    // at local x 50 gives 2 * 50 / 200 = 0.5.
    engine::Vec3 v{2 * local.x / size.x, 0, 2 * local.y / size.y};
    const float len = std::sqrt(v.sqrMagnitude());
    // Beyond length 1 only the direction is kept: (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8).
    if (len > 1) v = len > 1e-5f ? v * (1.f / len) : engine::Vec3{};
    inputVector = v;
    placeKnob();
}

void Joystick::placeKnob() {
    // Each size's knob sits in its own area, a third of the area out at most.
    const std::pair<Ref<engine::UIImage>*, Ref<engine::UIImage>*> pairs[] = {{&joystickIMg, &bgImg},
                                                                              {&bigJoystickIMg, &bigBgImg}};
    // Both knobs are placed, whichever size is in use, so they already agree when the setting
    // changes.
    for (auto [knobRef, bgRef] : pairs) {
        engine::UIImage* knob = knobRef->get();
        engine::UIImage* bg = bgRef->get();
        if (!knob) continue;
        engine::Vec2 size{0, 0};
        if (bg)
            if (auto* rt = bg->gameObject()->getComponent<engine::RectTransform>()) size = rt->size();
        // At full right deflection in an area 300 wide the knob stands 100 units from the middle.
        // Without an area the size is 0 and the knob stays at the origin.
        knob->gameObject()->setLocalPosition({inputVector.x * size.x / 3, inputVector.z * size.y / 3, 0});
    }
}

// Frees the finger as well as centring the stick, so a drag that continues afterwards is ignored
// until a new press.
void Joystick::Zero() {
    inputVector = {};
    finger_ = -1;
    placeKnob();
}

float Joystick::Horizontal() const {
    // Each axis falls back on its own: a stick pushed exactly along one axis still lets the keys
    // supply the other.
    return inputVector.x != 0 ? inputVector.x : engine::Input::getAxis("Horizontal");
}

float Joystick::Vertical() const {
    return inputVector.z != 0 ? inputVector.z : engine::Input::getAxis("Vertical");
}

namespace {
void set(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
} // namespace

// Lights one arrow and clears the other three, so at most one shows in the current size. The other
// size's overlays are left as they are.
void Joystick::LeftClick() {
    const bool big = PlayerInput::bigControls();
    set(big ? BigLeftClickJoystick : LeftClickJoystick, true);
    set(big ? BigRightClickJoystick : RightClickJoystick, false);
    set(big ? BigDownClickJoystick : DownClickJoystick, false);
    set(big ? BigUpClickJoystick : UpClickJoystick, false);
}

void Joystick::RightClick() {
    const bool big = PlayerInput::bigControls();
    set(big ? BigRightClickJoystick : RightClickJoystick, true);
    set(big ? BigLeftClickJoystick : LeftClickJoystick, false);
    set(big ? BigDownClickJoystick : DownClickJoystick, false);
    set(big ? BigUpClickJoystick : UpClickJoystick, false);
}

void Joystick::UpClick() {
    const bool big = PlayerInput::bigControls();
    set(big ? BigUpClickJoystick : UpClickJoystick, true);
    set(big ? BigLeftClickJoystick : LeftClickJoystick, false);
    set(big ? BigRightClickJoystick : RightClickJoystick, false);
    set(big ? BigDownClickJoystick : DownClickJoystick, false);
}

void Joystick::DownClick() {
    const bool big = PlayerInput::bigControls();
    set(big ? BigDownClickJoystick : DownClickJoystick, true);
    set(big ? BigLeftClickJoystick : LeftClickJoystick, false);
    set(big ? BigRightClickJoystick : RightClickJoystick, false);
    set(big ? BigUpClickJoystick : UpClickJoystick, false);
}

void Joystick::UnClickAll() {
    const bool big = PlayerInput::bigControls();
    set(big ? BigLeftClickJoystick : LeftClickJoystick, false);
    set(big ? BigRightClickJoystick : RightClickJoystick, false);
    set(big ? BigUpClickJoystick : UpClickJoystick, false);
    set(big ? BigDownClickJoystick : DownClickJoystick, false);
}

} // namespace game
