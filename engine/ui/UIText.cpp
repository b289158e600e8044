/*
 * Chooses a pixel size from the frame, has Fonts make a texture at that size, and draws it
 * unscaled. appendDraw asks renderedTexture, which asks pixelSize, and placement then uses the
 * size of the texture that came back. Shadow and outline are extra quads of the same texture,
 * listed before the main one so that they lie beneath it.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace engine {

namespace {
// Both helpers rely on TextAnchor listing its values row by row, three to a row: MiddleRight is 5,
// so column 2 and row 1.
int column(TextAnchor a) { return static_cast<int>(a) % 3; } // 0 left, 1 centre, 2 right
int row(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower
} // namespace

int UIText::pixelSize(const UiFrame& f) const {
    const float px = fontSize * std::fabs(f.scale.y) * f.pixelsPerUnit;
    if (sizeStep > 0 && px > 0) {
        const float step = static_cast<float>(sizeStep);
        // With a step of 12, 40 pixels round to 3 steps, or 36; 5 pixels would round to none and
        // are raised to 12.
        return sizeStep * std::max(1, static_cast<int>(std::lround(px / step)));
    }
    return static_cast<int>(std::lround(px));
}

int UIText::renderedTexture(const UiFrame& f) const {
    const int px = pixelSize(f);
    if (text.empty() || px <= 0) return -1;
    const Rect r = f.screenRect();
    // At least 1, because 0 is what unwrapped text passes.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(r.w))) : 0;
    const TextAlign align = column(alignment) == 0 ? TextAlign::Left
                            : column(alignment) == 1 ? TextAlign::Center : TextAlign::Right;
    int tex = Fonts::textTexture(fontPath(), px, text, wrapWidth, align);
    if (!shrinkToFit || wrap) return tex;
    const int step = std::max(1, sizeStep);
    // From 36 pixels with a step of 12 only 24 is tried, since 12 is under half. If nothing fits,
    // the last size tried is kept.
    for (int smaller = px - step; tex >= 0 && Textures::instance().width(tex) > r.w && smaller * 2 >= px;
         smaller -= step)
        tex = Fonts::textTexture(fontPath(), smaller, text, 0, align);
    return tex;
}

void UIText::appendDraw(const UiFrame& f, DrawList& list) const {
    const Color c = drawColor();
    if (c.a <= 0) return;
    const int tex = renderedTexture(f);
    if (tex < 0) return;
    const Textures& t = Textures::instance();
    const float tw = static_cast<float>(t.width(tex)), th = static_cast<float>(t.height(tex));
    const Rect r = f.screenRect();
    float x = r.x, y = r.y;
    // Text wider than its rectangle gives a negative shift here, so it hangs over both sides
    // equally.
    if (column(alignment) == 1) x += (r.w - tw) / 2;
    else if (column(alignment) == 2) x += r.w - tw;
    if (row(alignment) == 1) y += (r.h - th) / 2;
    else if (row(alignment) == 2) y += r.h - th;
    // Texels land on whole pixels: the text is drawn at the size it was
    // rasterised at, so it stays sharp.
    x = std::round(x);
    y = std::round(y);

    auto put = [&](float dx, float dy, Color col) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Quad;
        cmd.texture = tex;
        cmd.src = {0, 0, tw, th};
        cmd.dst = {x + dx, y + dy, tw, th};
        cmd.color = col;
        list.cmds.push_back(cmd);
    };
    const float unit = std::fabs(f.scale.y) * f.pixelsPerUnit;
    if (shadowColor.a > 0) {
        const Color s{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
        // y is negated because the offset has y up and the screen y down.
        put(std::round(shadowOffset.x * unit), std::round(-shadowOffset.y * unit), s);
    }
    if (outlineColor.a > 0) {
        // The same white glyphs, tinted, around the text: eight copies one
        // outline width away.
        const Color o{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
        const float d = std::max(1.f, std::round(outlineWidth * unit));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) put(static_cast<float>(dx) * d, static_cast<float>(dy) * d, o);
    }
    put(0, 0, c);
}

} // namespace engine
