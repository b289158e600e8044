/*
 * Runs the intro in two stages: update() drops the cartridge with its camera until it is near the
 * main camera's height, then starts a sequence that lowers the camera alone and hands over. Zoom
 * and viewport ease towards the main camera's throughout, independently of the stage.
 */
#include "game/frontend/CameraOnCartridge.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace game {

void CameraOnCartridge::update() {
    engine::Camera* main = mainCam.get();
    engine::Camera* cam = forCartridge.get();
    engine::GameObject* cart = Cartridge.get();
    if (!main || !cam || !cart) {
        engine::Log::error("CameraOnCartridge: the main camera, the cartridge camera or the cartridge is missing");
        setEnabled(false);
        return;
    }
    const float dt = engine::Time::deltaTime();

    // The clamp stops a long frame from overshooting: at 0.25 s or more the factor is 1 and the
    // size lands exactly.
    if (cam->size != main->size) cam->size += (main->size - cam->size) * std::clamp(kZoomRate * dt, 0.0f, 1.0f);

    const engine::Vec3 mainPos = main->gameObject()->position();
    const engine::Vec3 c = cart->position();
    // With the main camera at 0, a cartridge at 600 drops to 550, and the next frame goes to the
    // glide.
    if (c.y > mainPos.y + kAboveMain) {
        cart->setPosition({c.x, c.y - kCartridgeStep, 100});
        cam->gameObject()->setPosition({c.x, c.y - kCartridgeStep, 0});
    } else if (!started) {
        startSequence(CameraSequence(true));
    }

    if (cam->viewport.y != main->viewport.y) {
        const float f = std::clamp(dt / kViewportTime, 0.0f, 1.0f);
        const engine::Rect v = cam->viewport;
        cam->viewport = {v.x, v.y + (main->viewport.y - v.y) * f, v.w, v.h + (main->viewport.h - v.h) * f};
    }
}

engine::Sequence CameraOnCartridge::CameraSequence(bool first) {
    if (first) {
        started = true;
        co_await engine::seconds(kGlideAfter);
    }
    co_await engine::nextFrame();
    engine::Camera* main = mainCam.get();
    engine::Camera* cam = forCartridge.get();
    if (!main || !cam) co_return;
    const engine::Vec3 p = cam->gameObject()->position();
    if (p.y > main->gameObject()->position().y) {
        cam->gameObject()->setPosition({p.x, p.y - kCameraStep, -100});
        // Each step is a new sequence; passing false skips the opening half-second wait.
        startSequence(CameraSequence(false));
        co_return;
    }
    main->gameObject()->setActive(true);
    // Set before the callback, so showLevelGrid already sees over() as true.
    over_ = true;
    if (showLevelGrid) showLevelGrid();
    // Last: the cartridge camera's object may be this behaviour's own.
    cam->gameObject()->setActive(false);
}

} // namespace game
