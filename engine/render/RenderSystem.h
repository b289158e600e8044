#pragma once
// Turns the live cameras, sprites, world texts and UI canvases into a DrawList,
// and keeps track of which sprites some camera sees (became-visible/invisible
// callbacks). Headless runs do the same culling and draw only for screenshots.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/StableList.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

class Sprite;
class Camera;
class TextMesh;

// Drawn over the cameras' pictures, inside the game area: the UI system takes
// this on, so drawing needs nothing from the UI. Found among the world's
// systems, in their order.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual void appendDraw(DrawList& list, Rect screenArea) = 0;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(World&) {}

    // Window size in pixels; the game area is letterboxed inside it when the
    // aspect is outside what the layouts are made for.
    void setScreenSize(int w, int h);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    Rect gameArea() const { return area_; }
    static constexpr float kMinAspect = 1.25f, kMaxAspect = 2.4f;

    // Called with the frame's draw list when drawing is wanted.
    using Presenter = std::function<void(const DrawList&)>;
    void setPresenter(Presenter p) { presenter_ = std::move(p); }
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Draws the next frame with the software renderer into a PNG.
    void requestScreenshot(const std::string& path) { screenshots_.push_back(path); }

    DrawList buildDrawList(World& w);

    // World point to screen pixels through a camera; false if no camera.
    bool worldToScreen(const Camera& cam, Vec3 world, Vec2& screen) const;
    bool screenToWorld(const Camera& cam, Vec2 screen, Vec3& world) const;
    Rect cameraPixels(const Camera& cam) const;

    void render(World& w) override;

    // Registration by the components themselves.
    void add(Sprite* s);
    void remove(Sprite* s);
    void add(Camera* c) { cameras_.push_back(c); }
    void remove(Camera* c);
    void add(TextMesh* t) { texts_.add(t); }
    void remove(TextMesh* t);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    void cull(World& w);
    std::vector<Camera*> sortedCameras() const;

    int screenW_ = 1920, screenH_ = 1080;
    Rect area_{0, 0, 1920, 1080};
    Presenter presenter_;
    bool drawEveryFrame_ = false;
    std::vector<std::string> screenshots_;
    StableList<Sprite> sprites_;
    StableList<Sprite> reporting_; // those of sprites_ that report visibility, for the culling
    std::vector<Camera*> cameras_; // a handful: a plain list
    StableList<TextMesh> texts_;
};

} // namespace engine
