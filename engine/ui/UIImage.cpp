#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace engine {

namespace {
DrawCmd quad(int texture, Rect src, Rect dst, Color c) {
    DrawCmd cmd;
    cmd.kind = DrawCmd::Kind::Quad;
    cmd.texture = texture;
    cmd.src = src;
    cmd.dst = dst;
    cmd.color = c;
    return cmd;
}

// Whole-pixel edges: pieces that share an edge share its rounded value, so
// slices meet without a seam or an overlap at any scale.
Rect snapped(Rect r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}
} // namespace

void UIImage::setTexture(const std::string& assetPath) { texture = Textures::instance().load(assetPath); }

void UIImage::appendDraw(const UiFrame& f, DrawList& list) const {
    const Color c = drawColor();
    if (c.a <= 0) return;
    Rect r = f.screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    const int tex = shownTexture();
    Textures& t = Textures::instance();
    const float tw = static_cast<float>(t.width(tex)), th = static_cast<float>(t.height(tex));
    if (tex < 0 || tw <= 0 || th <= 0) {
        DrawCmd fill;
        fill.kind = DrawCmd::Kind::Fill;
        fill.dst = snapped(r);
        fill.color = c;
        if (fill.dst.w > 0 && fill.dst.h > 0) list.cmds.push_back(fill);
        return;
    }

    if (border.empty()) {
        if (preserveAspect) {
            const float k = std::min(r.w / tw, r.h / th);
            const float w = tw * k, h = th * k;
            r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        const Rect dst = snapped(r);
        if (dst.w <= 0 || dst.h <= 0) return;
        DrawCmd cmd = quad(tex, {0, 0, tw, th}, dst, c);
        // A negative scale mirrors the picture (one arrow serves both sides).
        cmd.flipX = f.scale.x < 0;
        cmd.flipY = f.scale.y < 0;
        list.cmds.push_back(cmd);
        return;
    }

    // Nine slices. Border texels are clamped to the picture; on screen the
    // borders shrink together when the rectangle is smaller than both of them.
    const float L = std::clamp(border.left, 0.f, tw), R = std::clamp(border.right, 0.f, tw - L);
    const float T = std::clamp(border.top, 0.f, th), B = std::clamp(border.bottom, 0.f, th - T);
    const float ppt = borderScale * f.pixelsPerUnit; // screen pixels per border texel
    float sx = std::fabs(f.scale.x) * ppt, sy = std::fabs(f.scale.y) * ppt;
    if ((L + R) * sx > r.w) sx = r.w / (L + R);
    if ((T + B) * sy > r.h) sy = r.h / (T + B);
    const float xs[4] = {std::round(r.x), std::round(r.x + L * sx), std::round(r.x + r.w - R * sx),
                         std::round(r.x + r.w)};
    const float ys[4] = {std::round(r.y), std::round(r.y + T * sy), std::round(r.y + r.h - B * sy),
                         std::round(r.y + r.h)};
    const float us[4] = {0, L, tw - R, tw};
    const float vs[4] = {0, T, th - B, th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            const Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            if (dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0) list.cmds.push_back(quad(tex, src, dst, c));
        }
}

} // namespace engine
