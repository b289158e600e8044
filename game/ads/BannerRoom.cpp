#include "game/ads/BannerRoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerAd.h"
#include "game/names/Find.h"

namespace game {

using engine::Rect;
using engine::Vec2;

namespace {
Vec2 centreOf(Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
bool meet(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
} // namespace

void BannerRoom::keep(engine::World& w, engine::GameObject* panel) {
    if (!panel) return;
    BannerRoom* room = findOneIfAny<BannerRoom>(w); // the first panel makes it
    if (!room) room = w.createObject("BannerRoom")->addComponent<BannerRoom>();
    room->panels_.push_back({panel, panel->localPosition(), panel->localScale()});
}

BannerRoom::Place BannerRoom::fit(Rect home, Vec2 size, Rect banner) {
    const Vec2 c = centreOf(home);
    const Rect room{banner.x - kGap, banner.y - kGap, banner.w + 2 * kGap, banner.h + 2 * kGap};
    if (!meet(home, room) || home.w <= 0 || home.h <= 0) return {1, c};
    // Below the banner, across the whole width.
    Place below;
    below.scale = std::clamp(std::min((room.y - kGap) / home.h, size.x / home.w), 0.f, 1.f);
    {
        const float half = home.h * below.scale / 2;
        below.centre = {c.x, std::max(std::min(c.y, room.y - half), kGap + half)};
    }
    // Right of it, keeping as much room on the right as the banner takes on
    // the left, so the panel stays about the screen's middle.
    Place right;
    const float left = room.x + room.w, width = size.x - 2 * left;
    right.scale = width > 0 ? std::clamp(std::min(width / home.w, size.y / home.h), 0.f, 1.f) : 0.f;
    {
        const float half = home.w * right.scale / 2;
        right.centre = {std::clamp(c.x, left + half, std::max(left + half, size.x - left - half)), c.y};
    }
    constexpr float kSame = 1e-3f;
    if (below.scale > right.scale + kSame) return below;
    if (right.scale > below.scale + kSame) return right;
    const auto moved = [c](const Place& p) { return std::fabs(p.centre.x - c.x) + std::fabs(p.centre.y - c.y); };
    return moved(right) < moved(below) ? right : below;
}

// The main menu's panels keep a room too, but only the game scene shows a
// banner: there the room has none to keep clear of.
void BannerRoom::start() { banner_ = findOneIfAny<BannerAd>(world()); }

void BannerRoom::lateUpdate() {
    engine::ads::ScreenRect shown;
    bool on = false;
    if (BannerAd* b = banner_.get())
        if (const engine::ads::BannerView* v = b->view(); v && v->visible() && v->loaded()) {
            shown = v->rect();
            on = true;
        }
    for (Entry& e : panels_) {
        engine::GameObject* p = e.panel.get();
        // A hidden panel is not drawn, and it is laid out on every frame it
        // shows (panels are shown by input, updates and sequences, all before
        // this): most are hidden through a level, and a layout asks for the
        // panel's frame, a walk up its parents.
        if (!p || (!on && !e.moved) || !p->activeInHierarchy()) continue;
        // Laid out afresh each frame from home: the banner may have come,
        // gone or moved, and the screen may have changed shape.
        p->setLocalPosition(e.position);
        p->setLocalScale(e.scale);
        e.moved = false;
        engine::UiFrame f;
        if (!on || !engine::RectTransform::frameOf(p, f) || !f.canvas || f.pixelsPerUnit <= 0) continue;
        const float k = f.pixelsPerUnit;
        const Vec2 size = f.canvas->size();
        const float top = (shown.y - f.area.y) / k, h = shown.height / k;
        const Rect banner{(shown.x - f.area.x) / k, size.y - top - h, shown.width / k, h};
        const Rect home = f.canvasRect();
        const Place place = fit(home, size, banner);
        if (place.scale >= 1 && place.centre == centreOf(home)) continue;
        // Own space to canvas, without the panel's own scale: its parent's.
        const float parent = e.scale.x != 0 ? f.scale.x / e.scale.x : 1;
        e.moved = true;
        p->setLocalScale(e.scale * place.scale);
        if (!engine::RectTransform::frameOf(p, f) || parent == 0) continue;
        const Vec2 d = place.centre - centreOf(f.canvasRect());
        p->setLocalPosition(e.position + engine::Vec3{d.x / parent, d.y / parent, 0});
    }
}

} // namespace game
