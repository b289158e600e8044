/*
 * Converts between screen pixels and canvas units from the UI system's current game area, and
 * keeps the canvas registered there while enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// A nonsense reference resolution falls back on our layouts' own size.
Vec2 usableReference(Vec2 r) { return {r.x > 0 ? r.x : 1920.f, r.y > 0 ? r.y : 1080.f}; }
} // namespace

float Canvas::scale() const {
    const Rect area = world().system<UiSystem>().screenArea();
    const Vec2 ref = usableReference(referenceResolution);
    // The tighter axis decides: a 2400 x 1080 area with a 1920 x 1080 reference gives min(1.25, 1)
    // = 1, and size() then returns 2400 x 1080.
    return std::max(0.f, std::min(area.w / ref.x, area.h / ref.y));
}

Vec2 Canvas::size() const {
    const float k = scale();
    const Rect area = world().system<UiSystem>().screenArea();
    // An area without extent would otherwise mean dividing by zero.
    if (k <= 0) return usableReference(referenceResolution);
    return {area.w / k, area.h / k};
}

void Canvas::engineEnable() { world().system<UiSystem>().add(this); }
void Canvas::engineDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->remove(this);
}
void Canvas::engineDetach() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->remove(this);
}

} // namespace engine
