/*
 * Bottom-up pixel reads and two picture builders, which fill rgba directly in storage order.
 */
#include "engine/render/Image.h"

namespace engine {

Color32 Image::pixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // y = 0 is the last stored row: in a picture 4 high, y = 3 reads row 0.
    const uint8_t* p = texel(x, height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
}

Color Image::pixel(int x, int y) const {
    const Color32 c = pixel32(x, y);
    return Color::rgb8(c.r, c.g, c.b, c.a);
}

Image Image::filled(int w, int h, Color32 c) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

Image Image::placeholder() {
    Image img = filled(16, 16, {0, 0, 0, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (((x / 4) + (y / 4)) % 2 == 0) {
                // Cells are 4 texels wide: (0, 0) sums to 0 and turns magenta, (4, 0) sums to 1
                // and stays black.
                uint8_t* p = &img.rgba[static_cast<size_t>(y * 16 + x) * 4];
                p[0] = 255; p[1] = 0; p[2] = 255;
            }
    return img;
}

} // namespace engine
