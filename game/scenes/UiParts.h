#pragma once
// Small pieces the screen builders share: boxes, labels in the font of the
// current language, labels whose authored text is a string-table key, and
// menu buttons in the art set's look.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIText.h"

namespace engine {
class Button;
class FocusNavigation;
class GameObject;
class World;
}

namespace game {

// The font UI labels use in the current language: DejaVu Sans, Noto Sans SC
// for Chinese.
std::string uiFont();
inline constexpr const char* kPixelFont = "fonts/BastionPixel.ttf";
inline constexpr const char* kChineseFont = "fonts/NotoSansSC-Subset.otf";

// A fixed-size box centred on `at` (canvas units from the parent's centre,
// or from the anchor `where`, 0..1 of the parent).
engine::GameObject* uiBox(engine::World& w, const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                          engine::Vec2 size, engine::Vec2 where = {0.5f, 0.5f});
// A label whose text is set by code.
engine::UIText* uiLabel(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& text,
                        engine::Vec2 at, engine::Vec2 size, float fontSize,
                        engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A label that shows the string table's text for `key` when it starts
// (through LocalisedUIText, with the Chinese font for Chinese).
engine::UIText* keyLabel(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& key,
                         engine::Vec2 at, engine::Vec2 size, float fontSize,
                         engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A menu button of the art set ("button" or "button_small"), with its pressed
// and unusable pictures.
engine::Button* uiButton(engine::World& w, const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                         engine::Vec2 size, const std::string& art = "button");
// A plain rectangle stretched over the parent (backdrops, dimmers).
engine::GameObject* uiFill(engine::World& w, const std::string& name, engine::GameObject* parent, engine::Color c,
                           bool catchesPointer = false);
// A root canvas.
engine::GameObject* uiCanvas(engine::World& w, const std::string& name, int sortOrder = 0);
// A click that calls `op` on the behaviour while it lives (a press after the
// scene went calls nothing).
template <class T>
std::function<void()> callOn(engine::Ref<T> target, void (T::*op)()) {
    return [target, op] {
        if (T* p = target.get()) (p->*op)();
    };
}
// Keyboard and gamepad focus for the buttons under `panel`, with the art
// set's focus frame round the focused one.
engine::FocusNavigation* uiFocusPanel(engine::World& w, engine::GameObject* panel);

} // namespace game
