#pragma once
// The on-screen stick: a background area that takes the finger and a knob
// that follows it, plus the pressed overlays of the four direction buttons.
// When the stick is not touched, the keyboard and gamepad axes steer.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class UIImage;
}

namespace game {

class Joystick : public engine::Behaviour {
public:
    // The knob and the background area, one pair per control size (set in
    // the scene); the pair in use follows the stored "Buttons" at each touch.
    engine::Ref<engine::UIImage> joystickIMg, bgImg;
    engine::Ref<engine::UIImage> bigJoystickIMg, bigBgImg;
    // x: horizontal deflection, y: always 0, z: vertical; length at most 1.
    engine::Vec3 inputVector;

    engine::Ref<engine::GameObject> LeftClickJoystick, RightClickJoystick, UpClickJoystick, DownClickJoystick;
    engine::Ref<engine::GameObject> BigLeftClickJoystick, BigRightClickJoystick, BigUpClickJoystick,
        BigDownClickJoystick;

    bool handlesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    void Zero();
    float Horizontal() const;
    float Vertical() const;
    void LeftClick();
    void RightClick();
    void UpClick();
    void DownClick();
    void UnClickAll();

private:
    void steer(const engine::PointerEvent& e);
    void placeKnob();
    // Only one finger steers: the one that pressed first.
    int finger_ = -1;
};

} // namespace game
