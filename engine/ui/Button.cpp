#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UIImage* Button::targetImage() const {
    if (UIImage* t = target.get()) return t;
    return gameObject()->getComponent<UIImage>();
}

bool Button::over(Vec2 screen) const {
    // Over it means it is what a press there would reach, so a panel that
    // opened on top in the meantime takes the release away from it.
    return world().system<UiSystem>().handlerAt(screen) == gameObject();
}

void Button::refreshLook() {
    UIImage* img = targetImage();
    if (!img) return;
    const bool on = isActiveAndEnabled();
    const bool disabled = !interactable;
    img->transitionTint = Color::white();
    img->overrideTexture = -1;
    if (!on) return;
    if (transition == Transition::ColorTint) {
        img->transitionTint = disabled ? disabledColor : pressed() ? pressedColor : normalColor;
    } else if (transition == Transition::SpriteSwap) {
        img->overrideTexture = disabled ? disabledTexture : pressed() ? pressedTexture : -1;
    }
}

void Button::onPointerDown(const PointerEvent& e) {
    if (!interactable || e.secondary) return; // taken (nothing beneath sees it) but not pressed
    pointer_ = e.pointerId;
    inside_ = true;
    refreshLook();
}

void Button::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    inside_ = over(e.screen);
    refreshLook();
}

void Button::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    inside_ = false;
    const bool click = interactable && over(e.screen);
    refreshLook();
    if (click) invokeClick();
}

void Button::onEnable() { world().system<UiSystem>().addButton(this); }

void Button::onDisable() {
    pointer_ = -1;
    inside_ = false;
    refreshLook();
    world().system<UiSystem>().removeButton(this);
}

} // namespace engine
