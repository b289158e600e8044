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
    const float w = src.w > 0 ? src.w : static_cast<float>(Textures::instance().width(texture));
    const float h = src.h > 0 ? src.h : static_cast<float>(Textures::instance().height(texture));
    return {w * unitsPerPixel, h * unitsPerPixel};
}

Aabb Sprite::worldBounds() const {
    const GameObject* o = gameObject();
    const Vec2 ws = worldSize();
    const Vec3 sc = o->lossyScale();
    const float w = ws.x * std::fabs(sc.x), h = ws.y * std::fabs(sc.y);
    const float r = o->rotation() * kPi / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    // Centre of the picture relative to the pivot, rotated with the object.
    const float ox = (0.5f - pivot.x) * w, oy = (0.5f - pivot.y) * h;
    const Vec3 p = o->position();
    const float cx = p.x + ox * c - oy * s, cy = p.y + ox * s + oy * c;
    const float hw = 0.5f * (std::fabs(w * c) + std::fabs(h * s));
    const float hh = 0.5f * (std::fabs(w * s) + std::fabs(h * c));
    return {cx - hw, cy - hh, cx + hw, cy + hh};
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
