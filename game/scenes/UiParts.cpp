/*
 * Builds interface objects in layers: a box fixes anchor, pivot and size, and labels and buttons
 * are boxes with components added. Fills, canvases and focus frames stretch over their parent
 * instead. Label and button helpers return the component, from which the object can be reached;
 * the plain ones return the object.
 */
#include "game/scenes/UiParts.h"

#include "engine/core/World.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/LocalisedUIText.h"

namespace game {

using namespace engine;

// Reads the language at the time of the call, so a label keeps the font it was built with if the
// language changes later.
std::string uiFont() {
    return Localisation::CurrentLanguage == Languages::Chinese ? kChineseFont : "fonts/DejaVuSans.ttf";
}

GameObject* uiBox(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Vec2 where) {
    GameObject* o = createUiObject(w, name, parent);
    auto* rt = o->getComponent<RectTransform>();
    // Equal anchors pin the box to one point of the parent, which makes sizeDelta its full size
    // and not a difference from the parent's.
    rt->setAnchors(where, where);
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->setAnchoredPosition(at);
    return o;
}

UIText* uiLabel(World& w, const std::string& name, GameObject* parent, const std::string& text, Vec2 at, Vec2 size,
                float fontSize, TextAnchor align) {
    GameObject* o = uiBox(w, name, parent, at, size);
    auto* t = o->addComponent<UIText>(text);
    t->font = uiFont();
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = Color::rgb8(0xe9, 0xeb, 0xf0);
    t->shadowColor = Color::rgb8(0x10, 0x10, 0x18);
    return t;
}

UIText* keyLabel(World& w, const std::string& name, GameObject* parent, const std::string& key, Vec2 at, Vec2 size,
                 float fontSize, TextAnchor align) {
    // The key itself is passed as the text, so it stands there until LocalisedUIText replaces it.
    UIText* t = uiLabel(w, name, parent, key, at, size, fontSize, align);
    auto* l = t->gameObject()->addComponent<LocalisedUIText>();
    l->AdditionalSettingForUIText.push_back({Languages::Chinese, kChineseFont});
    return t;
}

Button* uiButton(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& art) {
    GameObject* o = uiBox(w, name, parent, at, size);
    // `art` is a stem: "button" needs button_normal, button_pressed and button_disabled under
    // sprites/ui.
    auto* img = o->addComponent<UIImage>("sprites/ui/" + art + "_normal");
    // Keeps the rim at a fixed width, so one picture serves buttons of different sizes.
    img->border = {6, 6, 6, 6};
    auto* b = o->addComponent<Button>();
    b->target = img;
    b->transition = Button::Transition::SpriteSwap;
    b->pressedTexture = Textures::instance().load("sprites/ui/" + art + "_pressed");
    b->disabledTexture = Textures::instance().load("sprites/ui/" + art + "_disabled");
    return b;
}

GameObject* uiFill(World& w, const std::string& name, GameObject* parent, Color c, bool catchesPointer) {
    GameObject* o = createUiObject(w, name, parent);
    o->getComponent<RectTransform>()->stretch();
    auto* img = o->addComponent<UIImage>();
    img->color = c;
    // When true, the fill takes the touches that would otherwise reach what lies behind it.
    img->raycastTarget = catchesPointer;
    return o;
}

GameObject* uiCanvas(World& w, const std::string& name, int sortOrder) {
    GameObject* o = w.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    o->addComponent<RectTransform>()->stretch();
    return o;
}

FocusNavigation* uiFocusPanel(World& w, GameObject* panel) {
    auto* nav = panel->addComponent<FocusNavigation>();
    GameObject* frame = createUiObject(w, panel->name() + "Focus", panel);
    frame->getComponent<RectTransform>()->stretch(-10);
    auto* img = frame->addComponent<UIImage>("sprites/ui/focus_frame");
    img->border = {4, 4, 4, 4};
    // The frame is laid over the panel's buttons and must not take their clicks. It stays hidden
    // until the navigation shows it.
    img->raycastTarget = false;
    frame->setActive(false);
    nav->highlight = frame;
    return nav;
}

} // namespace game
