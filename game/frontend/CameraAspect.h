#pragma once
// Fits the play field to the screen: the camera's orthographic size is chosen
// by the screen's shape when the game scene starts, and the big-button layout
// is applied when it is the stored choice.
#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class UIText;
}

namespace game {

class MenuNavigate;

class CameraAspect : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::Camera> camera;          // the play field's camera
    engine::Ref<engine::UIText> textA;           // shows the ratio
    engine::Ref<MenuNavigate> bigButtons;        // the scene's menu, which owns the big layout
    engine::Ref<engine::GameObject> gameStart2;  // the level start screen, shifted with the big layout

    static constexpr float kBigLayoutShift = 70;

    void start() override;

    // The size for screen ratio `a` (width over height), compared in 32-bit
    // float; `sceneSize` for a shape none of the known ones matches.
    static float orthographicSizeFor(float a, float sceneSize);
    // The ratio as the log line and textA write it ("1.777778").
    static std::string ratioText(float a);
};

} // namespace game
