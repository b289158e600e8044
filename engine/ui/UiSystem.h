#pragma once
// The UI in the frame: routes this frame's pointer events to the controls
// (step 1), keeps button looks current (end of step 4) and appends the
// canvases to the frame's draw list (called by the render system).
//
// Routing: a press goes to the topmost graphic under it that takes the
// pointer (higher canvas first, then later in drawing order), and from there
// to the nearest object, itself or above, with a pointer-handling behaviour.
// That object captures the pointer: its drags and its release go to the same
// object wherever they happen. Each finger is captured on its own, so the
// joystick and a fire button are held at once.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Canvas;
class UIGraphic;

class UiSystem : public System, public ScreenOverlay {
public:
    explicit UiSystem(World& w) : world_(w) {}

    // The game area on screen (pixels, top-left origin). Unless set here, it is
    // the render system's game area, or 1920 x 1080 without one.
    void setScreenArea(Rect area) { area_ = area; areaSet_ = true; }
    Rect screenArea() const;

    void frameInput(World& w) override;
    void afterLateUpdate(World& w) override;
    void sceneUnloaded(World& w) override;
    // Draws every live canvas, lowest sort order first, each tree depth-first.
    void appendDraw(DrawList& list, Rect screenArea) override;

    // Root canvases that are live, bottom first.
    std::vector<Canvas*> canvases() const;
    // Every active object under the live canvases in drawing order (bottom
    // first), with its frame laid out in `area`.
    void forEachObject(Rect area, const std::function<void(GameObject*, const UiFrame&)>& fn) const;
    // Topmost graphic that takes the pointer at a screen point, and the object
    // a press there goes to (null if none: a graphic without a handler above
    // it swallows the press).
    UIGraphic* graphicAt(Vec2 screen) const;
    GameObject* handlerAt(Vec2 screen) const;
    // The object holding a pointer, or null.
    GameObject* captor(int pointerId) const;

    void add(Canvas* c);
    void remove(Canvas* c);
    // Live buttons, whose looks are kept current every frame.
    void addButton(Button* b) { buttons_.push_back(b); }
    void removeButton(Button* b);

private:
    struct Hit {
        UIGraphic* graphic = nullptr;
        GameObject* handler = nullptr;
    };
    Hit hitAt(Vec2 screen) const;
    void refreshButtons();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Button*> buttons_;
    std::map<int, Ref<GameObject>> captures_;
    Rect area_{0, 0, 1920, 1080};
    bool areaSet_ = false;
};

} // namespace engine
