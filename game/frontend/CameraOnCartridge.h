#pragma once
// The cartridge camera of the intro, every frame: it zooms and opens its
// viewport towards the main camera's, follows the cartridge as it slides
// down, then glides down to the field and hands over to the main camera.
// The slide steps are per frame, not per second.
#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

namespace game {

class CameraOnCartridge : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::Camera> mainCam, forCartridge;
    engine::Ref<engine::GameObject> Cartridge;
    bool started = false;
    // Called once the main camera has taken over: the level grid comes up.
    std::function<void()> showLevelGrid;

    static constexpr float kAboveMain = 575;    // the cartridge slides while higher than this over the main camera
    static constexpr float kCartridgeStep = 50; // units a frame
    static constexpr float kCameraStep = 15;    // units a frame
    static constexpr float kZoomRate = 4;       // of the size's difference a second
    static constexpr float kViewportTime = 1.35f;
    static constexpr double kGlideAfter = 0.5;

    void update() override;
    engine::Sequence CameraSequence(bool first);

    // The intro is over: the main camera sees the field again.
    bool over() const { return over_; }

private:
    bool over_ = false;
};

} // namespace game
