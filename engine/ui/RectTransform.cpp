/*
 * Turns anchors, pivots, size deltas and scales into rectangles on the canvas and on screen. No
 * layout is cached: a rectangle query climbs from the object to its outermost live canvas, builds
 * that canvas's frame from the UI system's screen area, then applies childFrame down the same
 * chain. The resulting UiFrame keeps the rectangle unscaled in own space, beside the offset and
 * scale to canvas units and the factor to pixels. A changed anchor or position therefore shows in
 * the next query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 UiFrame::toScreen(Vec2 p) const {
    return {area.x + p.x * pixelsPerUnit, area.y + area.h - p.y * pixelsPerUnit};
}

bool UiFrame::fromScreen(Vec2 screen, Vec2& local) const {
    // An empty game area gives pixelsPerUnit 0, so this guards both divisions below; `local` is
    // then left untouched.
    if (pixelsPerUnit <= 0 || scale.x == 0 || scale.y == 0) return false;
    const Vec2 c{(screen.x - area.x) / pixelsPerUnit, (area.y + area.h - screen.y) / pixelsPerUnit};
    local = {(c.x - offset.x) / scale.x, (c.y - offset.y) / scale.y};
    return true;
}

Rect UiFrame::canvasRect() const {
    const Vec2 a = toCanvas({rect.x, rect.y}), b = toCanvas({rect.x + rect.w, rect.y + rect.h});
    // A negative scale mirrors the rectangle; it still covers the same box.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiFrame::screenRect() const {
    const Rect c = canvasRect();
    // The y axis flips, so the top edge on screen comes from the rectangle's upper edge: in a
    // 1080-pixel area at y 0 and one pixel per unit, y 100 with height 50 starts at 930.
    return {area.x + c.x * pixelsPerUnit, area.y + area.h - (c.y + c.h) * pixelsPerUnit, c.w * pixelsPerUnit,
            c.h * pixelsPerUnit};
}

Vec2 RectTransform::anchoredPosition() const { return gameObject()->localPosition().xy(); }

void RectTransform::setAnchoredPosition(Vec2 p) {
    const Vec3 lp = gameObject()->localPosition();
    gameObject()->setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::place(Vec2 where, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = where;
    setAnchoredPosition(position);
    sizeDelta = size;
}

void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    setAnchoredPosition({0, 0});
    // The anchor box is the whole parent, so the delta is negative: inset 10 in a width of 200
    // leaves 180, centred by the pivot.
    sizeDelta = {-2 * inset, -2 * inset};
}

UiFrame RectTransform::rootFrame(const Canvas& canvas, Rect area) {
    const Vec2 ref{canvas.referenceResolution.x > 0 ? canvas.referenceResolution.x : 1920.f,
                   canvas.referenceResolution.y > 0 ? canvas.referenceResolution.y : 1080.f};
    UiFrame f;
    f.area = area;
    f.canvas = &canvas;
    // The smaller ratio makes the reference box fit: 2400x1080 over 1920x1080 gives min(1.25, 1) =
    // 1, and the canvas widens to 2400 units.
    f.pixelsPerUnit = std::max(0.f, std::min(area.w / ref.x, area.h / ref.y));
    // The canvas's own space has its origin at the lower-left corner.
    f.rect = f.pixelsPerUnit > 0 ? Rect{0, 0, area.w / f.pixelsPerUnit, area.h / f.pixelsPerUnit}
                                 : Rect{0, 0, ref.x, ref.y};
    return f;
}

UiFrame RectTransform::childFrame(const UiFrame& parent, const GameObject* child) {
    const auto* rt = child->getComponent<RectTransform>();
    if (!rt) return parent; // a plain object groups its children without moving them
    const Rect& pr = parent.rect;
    const Vec2 amin{pr.x + rt->anchorMin.x * pr.w, pr.y + rt->anchorMin.y * pr.h};
    const Vec2 amax{pr.x + rt->anchorMax.x * pr.w, pr.y + rt->anchorMax.y * pr.h};
    const Vec2 size{std::max(0.f, amax.x - amin.x + rt->sizeDelta.x), std::max(0.f, amax.y - amin.y + rt->sizeDelta.y)};
    const Vec3 lp = child->localPosition();
    // Uses the anchor box before sizeDelta: anchors 0 and 1 over 0..200, pivot 0.5 and local x 10
    // put the pivot at 110.
    const Vec2 pivotAt{amin.x + (amax.x - amin.x) * rt->pivot.x + lp.x, amin.y + (amax.y - amin.y) * rt->pivot.y + lp.y};
    const Vec3 s = child->localScale();
    UiFrame f = parent;
    f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    // pivotAt is in the parent's own space, so toCanvas also applies the scales of the ancestors
    // to the child's position.
    f.offset = parent.toCanvas(pivotAt);
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

bool RectTransform::frameOf(const GameObject* o, UiFrame& out) {
    if (!o) return false;
    // The outermost live canvas above decides: a canvas inside another one is
    // laid out as a part of it.
    // Asked for several panels every frame (the banner's room keeper, the
    // pointer): the chain stays on the stack unless the tree is unusually deep.
    constexpr size_t kOnStack = 32;
    const GameObject* near[kOnStack];
    std::vector<const GameObject*> far;
    size_t depth = 0;
    const Canvas* root = nullptr;
    size_t rootAt = 0;
    for (const GameObject* p = o; p; p = p->parent(), ++depth) {
        if (depth < kOnStack) near[depth] = p;
        else far.push_back(p);
        // No break here: a live canvas further up replaces the one found before.
        if (const auto* c = p->getComponent<Canvas>(); c && c->isActiveAndEnabled()) {
            root = c;
            rootAt = depth;
        }
    }
    if (!root) return false;
    UiFrame f = rootFrame(*root, o->world().system<UiSystem>().screenArea());
    // Parents come before children, starting just below the root, whose own RectTransform is thus
    // ignored.
    for (size_t i = rootAt; i-- > 0;) f = childFrame(f, i < kOnStack ? near[i] : far[i - kOnStack]);
    out = f;
    return true;
}

Rect RectTransform::rect() const {
    UiFrame f;
    if (frameOf(gameObject(), f)) return f.rect;
    // Without a canvas there is no parent rectangle to resolve anchors in, so sizeDelta alone is
    // the size.
    const Vec2 s{std::max(0.f, sizeDelta.x), std::max(0.f, sizeDelta.y)};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::canvasRect() const {
    UiFrame f;
    return frameOf(gameObject(), f) ? f.canvasRect() : Rect{};
}

Rect RectTransform::screenRect() const {
    UiFrame f;
    return frameOf(gameObject(), f) ? f.screenRect() : Rect{};
}

bool RectTransform::screenPointToLocal(Vec2 screenPx, Vec2& localOut) const {
    UiFrame f;
    return frameOf(gameObject(), f) && f.fromScreen(screenPx, localOut);
}

bool RectTransform::contains(Vec2 screenPx) const {
    UiFrame f;
    return frameOf(gameObject(), f) && f.screenRect().contains(screenPx);
}

GameObject* createUiObject(World& world, const std::string& name, GameObject* parent) {
    GameObject* o = world.createObject(name, parent);
    o->addComponent<RectTransform>();
    return o;
}

} // namespace engine
