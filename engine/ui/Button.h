#pragma once
// A pressable control. A click is a press and a release on the same button
// while it is interactable; code can also run the click actions directly with
// invokeClick(), whatever the button's state (as the game's own code calls the
// operations bound to its buttons).
//
// A button that is not interactable still takes the pointer, so a press on it
// never falls through to what lies beneath.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

class UIImage;

class Button : public Behaviour {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The image whose look follows the button's state; null: the UIImage on
    // the button's own object.
    Ref<UIImage> target;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.6f};
    // Sprite swap: textures for the pressed and the unusable state; -1 keeps
    // the image's own picture.
    int pressedTexture = -1;
    int disabledTexture = -1;

    void onClick(std::function<void()> action) { clicks_.subscribe(std::move(action)); }
    void clearClicks() { clicks_.clear(); }
    size_t clickCount() const { return clicks_.size(); }
    // An action may add or clear actions, or destroy the button, while they
    // run: the rules of Event hold.
    void invokeClick() { clicks_.invoke(); }

    // Held down by a pointer that is still over it.
    bool pressed() const { return pointer_ >= 0 && inside_; }
    // Puts the target image's look in line with the state (the UI system
    // calls it every frame, as `interactable` is a plain field).
    void refreshLook();

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onEnable() override;
    void onDisable() override;

private:
    UIImage* targetImage() const;
    bool over(Vec2 screen) const;

    Event<> clicks_;
    int pointer_ = -1; // the pointer that pressed it, -1 when up
    bool inside_ = false;
};

} // namespace engine
