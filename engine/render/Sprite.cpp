/*
 * Works out how large a sprite is in the world and registers sprites, cameras and text with the
 * RenderSystem while they are enabled. worldBounds() starts from worldSize(), which asks the
 * Textures table for dimensions the sprite leaves open, then applies the object's scale, rotation
 * and position. The result stays in the sprite's cache, so a repeated query with the same inputs
 * costs only comparisons.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Textures.h"

namespace engine {

void Sprite::setTexture(const std::string& assetPath) { texture = Textures::instance().load(assetPath); }

Vec2 Sprite::worldSize() const {
    if (size.x > 0 && size.y > 0) return size;
    // Each axis falls back on its own: a 32-texel source width at 2 units per pixel gives 64
    // units.
    const float w = src.w > 0 ? src.w : static_cast<float>(Textures::instance().width(texture));
    const float h = src.h > 0 ? src.h : static_cast<float>(Textures::instance().height(texture));
    return {w * unitsPerPixel, h * unitsPerPixel};
}

Aabb Sprite::worldBounds() const {
    const GameObject* o = gameObject();
    const uint64_t stamp = o->worldStamp();
    if (cache_.stamp == stamp && cache_.texture == texture && cache_.size == size && cache_.pivot == pivot &&
        cache_.src == src)
        return cache_.bounds;
    const Vec2 ws = worldSize();
    const Vec3 sc = o->lossyScale();
    const float w = ws.x * std::fabs(sc.x), h = ws.y * std::fabs(sc.y);
    const float deg = o->rotation();
    const float r = deg * kPi / 180.f;
    const float c = deg == 0.f ? 1.f : std::cos(r), s = deg == 0.f ? 0.f : std::sin(r);
    // Centre of the picture relative to the pivot, rotated with the object.
    const float ox = (0.5f - pivot.x) * w, oy = (0.5f - pivot.y) * h;
    const Vec3 p = o->position();
    // With pivot (0, 0), w = 40, h = 20 and a 90° turn, the centre lies at (p.x - 10, p.y + 20).
    const float cx = p.x + ox * c - oy * s, cy = p.y + ox * s + oy * c;
    // Half extents of the upright box around the turned picture: 40 x 20 at 90° gives hw = 10, hh
    // = 20.
    const float hw = 0.5f * (std::fabs(w * c) + std::fabs(h * s));
    const float hh = 0.5f * (std::fabs(w * s) + std::fabs(h * c));
    cache_.stamp = stamp;
    cache_.texture = texture;
    cache_.size = size;
    cache_.pivot = pivot;
    cache_.src = src;
    cache_.bounds = {cx - hw, cy - hh, cx + hw, cy + hh};
    return cache_.bounds;
}

void Sprite::engineEnable() { world().system<RenderSystem>().add(this); }
void Sprite::engineDisable() {
    seen_ = false;
    world().system<RenderSystem>().remove(this);
}
void Camera::engineEnable() { world().system<RenderSystem>().add(this); }
void Camera::engineDisable() { world().system<RenderSystem>().remove(this); }
void TextMesh::engineEnable() { world().system<RenderSystem>().add(this); }
void TextMesh::engineDisable() { world().system<RenderSystem>().remove(this); }

} // namespace engine
