#pragma once
// Decoded picture in memory: 8-bit RGBA, stored top row first (as files store
// them). The public accessors count rows from the bottom, as the game expects.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, row 0 = top row of the picture

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y) with y = 0 the bottom row; channels as 0..1.
    Color pixel(int x, int y) const;
    Color32 pixel32(int x, int y) const;
    // Texel access in storage order (row 0 = top), for renderers.
    const uint8_t* texel(int x, int rowFromTop) const {
        return &rgba[(static_cast<size_t>(rowFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    static Image filled(int w, int h, Color32 c);
    // The stand-in for a missing or broken picture: a magenta/black checker that
    // is plainly visible on screen.
    static Image placeholder();
};

} // namespace engine
