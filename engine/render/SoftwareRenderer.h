#pragma once
// Draws a DrawList into an Image on the CPU: headless runs and --screenshot
// use it where there is no display. It follows the rules a GPU applies to
// SDL's accelerated renderer, so both draw the same picture:
//  - corners are snapped to 1/256 of a pixel, as the rasteriser does;
//  - a pixel is drawn when its centre lies inside the (rotated) quad, with
//    the top-left rule on the edges, so quads that share an edge share no
//    pixel and leave no gap between them;
//  - textures are sampled nearest-neighbour at the pixel centre;
//  - tint and alpha use SDL's colour/alpha modulation and its "blend" mode:
//    rgb = src*a + dst*(1-a), alpha = a + dstA*(1-a), rounded to 8 bits;
//    colours become 8-bit as round(c * 255), as SDL's draw colours are;
//  - the source rectangle is clipped to the texture and what is left is
//    stretched over the whole quad, as SDL does; an empty one draws nothing.
// Keep one renderer per thread and reuse it: it holds scratch buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

class SoftwareRenderer {
public:
    // Resizes `target` to the list's size, clears it to the list's clear
    // colour and runs the commands in order. Quads whose texture is missing
    // and empty rectangles draw nothing.
    void render(const DrawList& list, const TextureSource& textures, Image& target);

private:
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    void drawQuad(const DrawCmd& cmd, const Image& tex, Image& target);
    void drawFill(const DrawCmd& cmd, Image& target);
    const uint32_t* tintTable(uint32_t r, uint32_t g, uint32_t b);

    struct TintTable {
        uint32_t key = 0;
        std::array<uint32_t, 3 * 256> lut{};
    };

    PixelBox clip_;
    // Per-column texel offsets of the quad being drawn; kept to avoid an
    // allocation per quad.
    std::vector<int32_t> colOffset_;
    std::vector<TintTable> tintTables_;
    size_t nextTintTable_ = 0;
};

} // namespace engine
