/*
 * Each frame render() updates sprite visibility, then builds a draw list if a presenter or a
 * screenshot wants one. Components register through add() and remove(); the list is made camera by
 * camera, with sprites and texts sorted together, and overlays come last. World y points up and
 * screen y down, so the conversions flip y and the sign of angles. Camera rectangles are placed
 * relative to area_, which setScreenSize() works out.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"

namespace engine {

void RenderSystem::add(Sprite* s) {
    sprites_.add(s);
    // The flag must be set before this call; cull() only notices it being switched off later.
    if (s->reportsVisibility) reporting_.add(s);
}
void RenderSystem::remove(Sprite* s) {
    sprites_.remove(s);
    // Done without testing the flag, which may have changed since add().
    reporting_.remove(s);
}
void RenderSystem::remove(TextMesh* t) { texts_.remove(t); }
void RenderSystem::remove(Camera* c) {
    const auto it = std::find(cameras_.begin(), cameras_.end(), c);
    if (it != cameras_.end()) cameras_.erase(it);
}

void RenderSystem::setScreenSize(int w, int h) {
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
    const float aspect = static_cast<float>(screenW_) / static_cast<float>(screenH_);
    float aw = static_cast<float>(screenW_), ah = static_cast<float>(screenH_);
    // 3000x1000 has aspect 3, so the area becomes 2400 wide with 300 pixels free on each side;
    // 1000x1000 becomes 800 high with 100 free above and below.
    if (aspect > kMaxAspect) aw = ah * kMaxAspect;
    if (aspect < kMinAspect) ah = aw / kMinAspect;
    aw = std::floor(aw);
    ah = std::floor(ah);
    area_ = {std::floor((static_cast<float>(screenW_) - aw) / 2), std::floor((static_cast<float>(screenH_) - ah) / 2), aw, ah};
}

Rect RenderSystem::cameraPixels(const Camera& cam) const {
    const Rect& v = cam.viewport;
    // The viewport is in fractions of the game area with y from the bottom. Its top edge is
    // therefore 1 - y - h: a viewport with y 0 and h 0.5 starts halfway down.
    return {area_.x + v.x * area_.w, area_.y + (1 - v.y - v.h) * area_.h, v.w * area_.w, v.h * area_.h};
}

bool RenderSystem::worldToScreen(const Camera& cam, Vec3 world, Vec2& screen) const {
    const Rect px = cameraPixels(cam);
    if (cam.size <= 0 || px.h <= 0) return false;
    // size is half the visible height in world units: size 5 on 1080 pixels gives 108 pixels per
    // unit.
    const float ppu = px.h / (2 * cam.size);
    const Vec3 c = cam.gameObject()->position();
    screen = {px.x + px.w / 2 + (world.x - c.x) * ppu, px.y + px.h / 2 - (world.y - c.y) * ppu};
    return true;
}

bool RenderSystem::screenToWorld(const Camera& cam, Vec2 screen, Vec3& world) const {
    const Rect px = cameraPixels(cam);
    if (cam.size <= 0 || px.h <= 0) return false;
    const float ppu = px.h / (2 * cam.size);
    const Vec3 c = cam.gameObject()->position();
    world = {c.x + (screen.x - px.x - px.w / 2) / ppu, c.y - (screen.y - px.y - px.h / 2) / ppu, 0};
    return true;
}

std::vector<Camera*> RenderSystem::sortedCameras() const {
    std::vector<Camera*> cams = cameras_;
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        // Lower depth is drawn first, so a higher one ends up on top; serial settles ties.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    return cams;
}

namespace {
struct Item {
    int layer, order;
    uint64_t serial;
    // Exactly one of the two pointers is set, and it decides how the item is drawn.
    const Sprite* sprite;
    const TextMesh* text;
};

Aabb cameraView(const Camera& cam, const Rect& px) {
    const float halfH = cam.size;
    const float halfW = px.h > 0 ? cam.size * px.w / px.h : 0;
    const Vec3 c = cam.gameObject()->position();
    return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
}

// Rounds quad edges to whole pixels so neighbouring tiles meet without seams
// or overlaps at any scale, on every renderer.
Rect snapped(float cx, float cy, float w, float h) {
    // Edges are rounded, not position and width. Two tiles 10.4 wide, centred at 5.2 and 15.6,
    // become 0 to 10 and 10 to 21: widths differ, but they still meet.
    const float x0 = std::round(cx - w / 2), x1 = std::round(cx + w / 2);
    const float y0 = std::round(cy - h / 2), y1 = std::round(cy + h / 2);
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void RenderSystem::cull(World&) {
    std::vector<std::pair<Rect, Aabb>> views;
    for (Camera* c : cameras_) {
        const Rect px = cameraPixels(*c);
        views.push_back({px, cameraView(*c, px)});
    }
    // First find the changes, then call back: callbacks may switch sprites
    // off or create new ones.
    std::vector<Ref<Sprite>> changed;
    for (Sprite* s : reporting_) {
        if (!s->reportsVisibility) continue;
        const Aabb b = s->worldBounds();
        bool seen = false;
        for (auto& v : views)
            if (b.overlaps(v.second)) {
                seen = true;
                break;
            }
        // seen_ stays as it is here; the second loop flips it.
        if (seen != s->seen_) changed.push_back(s);
    }
    for (auto& ref : changed) {
        Sprite* s = ref.get();
        // An earlier callback may have removed or disabled this sprite. A skipped one keeps its
        // old seen_, so a later cull finds the change again if it still holds.
        if (!s || !s->isActiveAndEnabled()) continue;
        const bool seen = !s->seen_;
        s->seen_ = seen;
        for (auto* beh : s->gameObject()->getComponents<Behaviour>()) {
            // A behaviour not yet started misses this change for good, as seen_ is already
            // updated.
            if (!beh->isActiveAndEnabled() || !beh->started()) continue;
            if (seen) beh->onBecameVisible();
            else beh->onBecameInvisible();
        }
    }
}

DrawList RenderSystem::buildDrawList(World& w) {
    DrawList list;
    list.width = screenW_;
    list.height = screenH_;
    list.clearColor = Color::black();
    Textures& tex = Textures::instance();

    for (Camera* cam : sortedCameras()) {
        const Rect px = cameraPixels(*cam);
        // This check also guarantees that the worldToScreen calls below succeed, so their results
        // are not tested.
        if (px.w <= 0 || px.h <= 0 || cam->size <= 0) continue;
        const Aabb view = cameraView(*cam, px);
        const float ppu = px.h / (2 * cam->size);
        list.cmds.push_back({DrawCmd::Kind::Clip, -1, {}, px, 0, false, false, {}});
        if (cam->clear) list.cmds.push_back({DrawCmd::Kind::Fill, -1, {}, px, 0, false, false, cam->background});

        std::vector<Item> items;
        for (Sprite* s : sprites_)
            if (s->isActiveAndEnabled() && s->texture >= 0 && s->worldBounds().overlaps(view))
                items.push_back({s->sortingLayer, s->order, s->serial(), s, nullptr});
        // Texts get no bounds test, so one outside the view is still rasterised and then clipped.
        for (TextMesh* t : texts_)
            if (t->isActiveAndEnabled() && !t->text.empty())
                items.push_back({t->sortingLayer, t->order, t->serial(), nullptr, t});
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            // std::sort may reorder equal items, so serial keeps overlapping ones from swapping
            // between frames.
            return a.serial < b.serial;
        });

        for (const Item& it : items) {
            if (it.sprite) {
                const Sprite& s = *it.sprite;
                const GameObject* o = s.gameObject();
                const Vec2 ws = s.worldSize();
                const Vec3 sc = o->lossyScale();
                const float wW = ws.x * std::fabs(sc.x), wH = ws.y * std::fabs(sc.y);
                const float rot = o->rotation();
                const float r = rot * kPi / 180.f, c = std::cos(r), sn = std::sin(r);
                // Offset from pivot to centre, turned with the object below. A 2x1 sprite with
                // pivot (0, 0) has (1, 0.5), which becomes (-0.5, 1) at 90 degrees.
                const float ox = (0.5f - s.pivot.x) * wW, oy = (0.5f - s.pivot.y) * wH;
                const Vec3 p = o->position();
                Vec2 centre;
                worldToScreen(*cam, {p.x + ox * c - oy * sn, p.y + ox * sn + oy * c, 0}, centre);
                DrawCmd cmd;
                cmd.kind = DrawCmd::Kind::Quad;
                cmd.texture = s.texture;
                // A source width of zero or less selects the whole texture.
                cmd.src = s.src.w > 0 ? s.src
                                      : Rect{0, 0, static_cast<float>(tex.width(s.texture)),
                                             static_cast<float>(tex.height(s.texture))};
                cmd.dst = snapped(centre.x, centre.y, wW * ppu, wH * ppu);
                cmd.angle = -rot;
                // A negative scale mirrors too, so together with flipX it cancels out; wW and wH
                // use absolute scales for this reason.
                cmd.flipX = s.flipX != (sc.x < 0);
                cmd.flipY = s.flipY != (sc.y < 0);
                cmd.color = s.color;
                list.cmds.push_back(cmd);
            } else {
                const TextMesh& t = *it.text;
                // Rasterised at its on-screen size and drawn unscaled: height 0.5 at 108 pixels
                // per unit asks for 54. The object's scale and rotation play no part.
                const int pxSize = std::max(4, static_cast<int>(std::lround(t.height * ppu)));
                const int id = Fonts::textTexture(t.font.empty() ? Fonts::defaultFont : t.font, pxSize, t.text);
                if (id < 0) continue;
                const float tw = static_cast<float>(tex.width(id)), th = static_cast<float>(tex.height(id));
                Vec2 anchor;
                worldToScreen(*cam, t.gameObject()->position(), anchor);
                // With pivot (0, 0) a 100x20 text is centred 50 pixels right of the anchor and 10
                // above it.
                const float cx = anchor.x + (0.5f - t.pivot.x) * tw, cy = anchor.y - (0.5f - t.pivot.y) * th;
                DrawCmd cmd;
                cmd.kind = DrawCmd::Kind::Quad;
                cmd.texture = id;
                cmd.src = {0, 0, tw, th};
                cmd.dst = snapped(cx, cy, tw, th);
                cmd.color = t.color;
                list.cmds.push_back(cmd);
            }
        }
        // Without the reset this camera's clip would also cut off the overlays.
        list.cmds.push_back({DrawCmd::Kind::ClipReset, -1, {}, {}, 0, false, false, {}});
    }
    for (const auto& s : w.systems())
        if (auto* overlay = dynamic_cast<ScreenOverlay*>(s.get())) overlay->appendDraw(list, area_);
    return list;
}

void RenderSystem::render(World& w) {
    // Runs before the early return, so callbacks come even when nothing is drawn, and what they
    // change shows in this frame's list.
    cull(w);
    const bool wantShot = !screenshots_.empty();
    if (!wantShot && !(drawEveryFrame_ && presenter_)) return;
    DrawList list = buildDrawList(w);
    if (drawEveryFrame_ && presenter_) presenter_(list);
    if (wantShot) {
        Image target;
        SoftwareRenderer sw;
        sw.render(list, Textures::instance(), target);
        for (const auto& path : screenshots_) {
            if (writePng(path, target)) Log::info("screenshot written: " + path);
            else Log::error("screenshot could not be written: " + path);
        }
        // Failed paths are dropped as well, so they are not tried again next frame.
        screenshots_.clear();
    }
}

} // namespace engine
