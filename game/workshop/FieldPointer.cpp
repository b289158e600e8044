/*
 * Follows one pointer at a time over the field and passes its cells to the EditorScreen. A press
 * on a cell claims pointer_, drags and releases with another id are ignored, and the matching
 * release frees it.
 */
#include "game/workshop/FieldPointer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "game/workshop/EditorField.h"
#include "game/workshop/EditorScreen.h"

namespace game {

// With cells of 32, x = 70 gives column 2 and x = -5 gives column -1. The result is not bounded
// here.
bool FieldPointer::cellAt(engine::Vec2 screen, int& row, int& col) const {
    const engine::Camera* cam = camera.get();
    engine::Vec3 p;
    if (!cam || !world().system<engine::RenderSystem>().screenToWorld(*cam, screen, p)) return false;
    // Floor, not truncation: a point left of the field is column -1, not 0.
    col = static_cast<int>(std::floor(p.x / EditorField::kCell));
    row = static_cast<int>(std::floor(p.y / EditorField::kCell));
    return true;
}

void FieldPointer::onPointerDown(const engine::PointerEvent& e) {
    if (pointer_ >= 0) return;
    int r = 0, c = 0;
    if (!cellAt(e.screen, r, c) || r < 0 || c < 0 || r >= EditorField::kSide || c >= EditorField::kSide) return;
    EditorScreen* ed = editor.get();
    if (!ed) return;
    pointer_ = e.pointerId;
    ed->pointerDown({r, c}, e.secondary, e.pointerId != 0);
}

void FieldPointer::onPointerDrag(const engine::PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    int r = 0, c = 0;
    // Cells outside the field are passed on, since EditorScreen::pointerDrag() clamps them to the
    // edge.
    if (!cellAt(e.screen, r, c)) return;
    if (EditorScreen* ed = editor.get()) ed->pointerDrag({r, c});
}

void FieldPointer::onPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -1;
    if (EditorScreen* ed = editor.get()) ed->pointerUp();
}

} // namespace game
