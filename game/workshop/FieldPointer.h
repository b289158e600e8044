#pragma once
// The mouse and the fingers on the editor's field: a press on the screen
// behind the panels is turned into the field's cell under it through the
// field's camera, and handed to the editor (the right button erases).
#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

namespace game {

class EditorScreen;

class FieldPointer : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;   // set in the scene
    engine::Ref<EditorScreen> editor;     // set in the scene

    bool handlesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    // The cell under a screen point (row, column); false off the camera.
    bool cellAt(engine::Vec2 screen, int& row, int& col) const;

private:
    int pointer_ = -1; // the pointer painting now; the others wait
};

} // namespace game
