#pragma once
// A picture drawn in the world. The object's position is the sprite's pivot.
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Sprite : public Component {
public:
    // One art pixel covers this many world units (our pixel-art scale).
    static inline float unitsPerPixel = 2.f;

    Sprite() = default;
    explicit Sprite(const std::string& assetPath) { setTexture(assetPath); }

    void setTexture(const std::string& assetPath);
    void setTexture(int id) { texture = id; }

    int texture = -1;
    Rect src;             // texels (top-left origin); empty = the whole texture
    Vec2 size;            // world units; zero = texture size × unitsPerPixel
    Vec2 pivot{0.5f, 0.5f};
    Color color;          // tint
    bool flipX = false, flipY = false;
    int sortingLayer = 0; // drawn in layer order, then `order`, then creation
    int order = 0;
    // Tells the object's behaviours when no camera sees it any more (and when
    // one sees it again). Scenery that never cares switches it off before the
    // sprite is switched on (it is read then): culling visits only the
    // sprites that report, so the field's walls cost it nothing.
    bool reportsVisibility = true;

    // World-space size actually drawn (before the object's scale).
    Vec2 worldSize() const;
    // Axis-aligned bounds in world units, rotation and scale included.
    Aabb worldBounds() const;
    bool visibleToSomeCamera() const { return seen_; }

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class RenderSystem;
    bool seen_ = false;
    // The last computed bounds and what they were computed from.
    mutable struct {
        uint64_t stamp = 0;
        int texture = -2;
        Vec2 size, pivot;
        Rect src;
        Aabb bounds;
    } cache_;
};

class Camera : public Component {
public:
    float size = 450;                 // half the visible height, world units
    Rect viewport{0, 0, 1, 1};        // normalised, origin at the bottom-left
    Color background = Color::black();
    bool clear = true;
    int depth = 0;                    // lower draws first

protected:
    void engineEnable() override;
    void engineDisable() override;
};

// Text drawn in the world (score pop-ups and the like).
class TextMesh : public Component {
public:
    std::string text;
    std::string font;          // asset path; empty = the default UI font
    float height = 24;         // world units of one line
    Color color;
    Vec2 pivot{0.5f, 0.5f};
    int sortingLayer = 10;
    int order = 0;

protected:
    void engineEnable() override;
    void engineDisable() override;
};

} // namespace engine
