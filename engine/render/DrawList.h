#pragma once
// What a frame draws, in screen pixels with the origin at the top-left corner.
// Built once from the world and handed to a backend: the SDL renderer on the
// desktop, the software renderer headless and for screenshots, so both draw
// the same picture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

struct DrawCmd {
    enum class Kind : uint8_t {
        Quad,      // textured quad
        Fill,      // solid rectangle (blended with color.a)
        Clip,      // restrict later commands to `dst` (a camera viewport)
        ClipReset, // no restriction
    };
    Kind kind = Kind::Quad;
    int texture = -1;      // Quad: index into the texture table
    Rect src;              // Quad: texels, top-left origin (x, y, w, h)
    Rect dst;              // screen pixels, top-left origin
    float angle = 0;       // Quad: degrees, clockwise on screen, about the centre of dst
    bool flipX = false, flipY = false;
    Color color;           // Quad: tint (multiplied); Fill: the colour
};

struct DrawList {
    int width = 0, height = 0; // target size in pixels
    Color clearColor = Color::black();
    std::vector<DrawCmd> cmds;
};

// Texture table shared by the renderers: index -> decoded image.
class TextureSource {
public:
    virtual ~TextureSource() = default;
    virtual const Image* image(int texture) const = 0;
};

} // namespace engine
