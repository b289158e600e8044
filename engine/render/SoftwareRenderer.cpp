#include "engine/render/SoftwareRenderer.h"

#include "engine/render/Blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using namespace blend;

// Rasteriser precision: corners are snapped to 1/256 pixel, like the 8 bits
// of sub-pixel precision a GPU keeps. Snapping is also what makes adjacent
// tiles meet exactly: x + w of one tile and x of the next may differ in the
// last float bit, but they land on the same sub-pixel step.
constexpr int64_t kSub = 256;
constexpr int64_t kHalf = kSub / 2;
// Rotated quads are rasterised with integer edge functions; beyond this many
// pixels from the origin their products could overflow. Nothing on a game
// screen is that far away.
constexpr double kMaxRotatedCoord = 1 << 20;
// Axis-aligned edges only need to fit in int64 after snapping.
constexpr double kMaxCoord = 1e15;

bool snap(double v, double limit, int64_t& out) {
    if (!(std::fabs(v) <= limit)) return false; // also rejects NaN and inf
    out = std::llround(v * static_cast<double>(kSub));
    return true;
}

// Smallest pixel index whose centre (px * kSub + kHalf) is at or after `e`.
int64_t firstPixelFrom(int64_t e) { return -((kHalf - e) >> 8); }

// Rounds towards minus infinity; b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int clampToInt(int64_t v, int lo, int hi) {
    return static_cast<int>(std::clamp<int64_t>(v, lo, hi));
}

uint8_t to8(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

template <class Over>
void blendSpan(uint8_t* d, const uint8_t* texRow, const int32_t* colOffset, int n, const Over over) {
    for (int i = 0; i < n; ++i) over(d + 4 * i, load(texRow + colOffset[i]));
}

// Texel range [lo, hi] that one axis of the source rectangle covers, and the
// mapping from a 0..1 position across the quad to a texel on that axis.
struct SrcAxis {
    double start = 0, length = 0;
    int lo = 0, hi = 0;
    // Texel coordinate, before flooring, at f across the quad, and its rate of change.
    double at(double f, bool mirrored) const { return start + length * (mirrored ? 1.0 - f : f); }
    double rate(bool mirrored) const { return mirrored ? -length : length; }
    // lo >= 0, so truncation is floor here; the argument order keeps NaN out.
    int clamped(double v) const {
        return static_cast<int>(std::min(static_cast<double>(hi), std::max(static_cast<double>(lo), v)));
    }
};

// SDL clips the source rectangle to the texture and maps what is left onto
// the whole destination; so do we.
bool sourceAxis(float start, float length, int size, SrcAxis& out) {
    const double a = std::max(0.0, static_cast<double>(start));
    const double b = std::min(static_cast<double>(size), static_cast<double>(start) + static_cast<double>(length));
    if (!(b > a)) return false;
    out.start = a;
    out.length = b - a;
    out.lo = static_cast<int>(std::floor(a));
    out.hi = std::min(size - 1, static_cast<int>(std::ceil(b)) - 1);
    return out.lo <= out.hi;
}

// The pixels whose centres lie inside `r` (left and top edges in, right and
// bottom out), within `limits`. False for an empty or broken rectangle.
bool rectPixels(const Rect& r, int lx0, int ly0, int lx1, int ly1, int out[4]) {
    const double x = static_cast<double>(r.x), y = static_cast<double>(r.y), w = static_cast<double>(r.w),
                 h = static_cast<double>(r.h);
    int64_t x0, y0, x1, y1;
    if (!(w > 0 && h > 0) || !snap(x, kMaxCoord, x0) || !snap(y, kMaxCoord, y0) || !snap(x + w, kMaxCoord, x1) ||
        !snap(y + h, kMaxCoord, y1))
        return false;
    out[0] = clampToInt(firstPixelFrom(x0), lx0, lx1);
    out[1] = clampToInt(firstPixelFrom(y0), ly0, ly1);
    out[2] = clampToInt(firstPixelFrom(x1), lx0, lx1);
    out[3] = clampToInt(firstPixelFrom(y1), ly0, ly1);
    return out[0] < out[2] && out[1] < out[3];
}

} // namespace

void SoftwareRenderer::render(const DrawList& list, const TextureSource& textures, Image& target) {
    const int w = std::max(0, list.width), h = std::max(0, list.height);
    target.width = w;
    target.height = h;
    target.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const uint32_t clear = pack(to8(list.clearColor.r), to8(list.clearColor.g), to8(list.clearColor.b), to8(list.clearColor.a));
    if (!target.rgba.empty()) {
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        for (size_t i = 0; i < rowBytes; i += 4) store(&target.rgba[i], clear);
        for (size_t at = rowBytes; at < target.rgba.size(); at += rowBytes)
            std::memcpy(&target.rgba[at], target.rgba.data(), rowBytes);
    }

    clip_ = {0, 0, w, h};
    for (const DrawCmd& cmd : list.cmds) {
        switch (cmd.kind) {
        case DrawCmd::Kind::Quad:
            if (const Image* tex = textures.image(cmd.texture); tex && !tex->empty() &&
                tex->rgba.size() >= static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4)
                drawQuad(cmd, *tex, target);
            break;
        case DrawCmd::Kind::Fill:
            drawFill(cmd, target);
            break;
        case DrawCmd::Kind::Clip: {
            // A viewport of no area (or a broken one) hides everything until
            // the next reset.
            int b[4];
            clip_ = rectPixels(cmd.dst, 0, 0, w, h, b) ? PixelBox{b[0], b[1], b[2], b[3]} : PixelBox{};
            break;
        }
        case DrawCmd::Kind::ClipReset:
            clip_ = {0, 0, w, h};
            break;
        }
    }
}

void SoftwareRenderer::drawFill(const DrawCmd& cmd, Image& target) {
    int b[4];
    if (!rectPixels(cmd.dst, clip_.x0, clip_.y0, clip_.x1, clip_.y1, b)) return;
    const PixelBox box{b[0], b[1], b[2], b[3]};
    const uint32_t color = pack(to8(cmd.color.r), to8(cmd.color.g), to8(cmd.color.b), to8(cmd.color.a));
    if (channel(color, 3) == 0) return;
    for (int y = box.y0; y < box.y1; ++y) {
        uint8_t* d = &target.rgba[(static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(box.x0)) * 4];
        for (int x = box.x0; x < box.x1; ++x, d += 4) blendOver(d, color);
    }
}

void SoftwareRenderer::drawQuad(const DrawCmd& cmd, const Image& tex, Image& target) {
    const double dstX = static_cast<double>(cmd.dst.x), dstY = static_cast<double>(cmd.dst.y),
                 dstW = static_cast<double>(cmd.dst.w), dstH = static_cast<double>(cmd.dst.h);
    if (!(dstW > 0 && dstH > 0) || !std::isfinite(dstX) || !std::isfinite(dstY) || !std::isfinite(dstW) ||
        !std::isfinite(dstH) || !std::isfinite(cmd.angle))
        return;
    SrcAxis su, sv;
    if (!sourceAxis(cmd.src.x, cmd.src.w, tex.width, su) || !sourceAxis(cmd.src.y, cmd.src.h, tex.height, sv)) return;

    const Tint tint{to8(cmd.color.r), to8(cmd.color.g), to8(cmd.color.b), to8(cmd.color.a)};
    if (tint.a == 0) return;
    const uint32_t* table = tint.white() || tint.a != 255 ? nullptr : tintTable(tint.r, tint.g, tint.b);
    // Runs `f` with the blender for this quad's tint.
    auto withOver = [&](auto&& f) {
        if (tint.white()) f(PlainOver{});
        else if (table) f(TableTintedOver{table, tint});
        else f(TintedOver{tint});
    };

    // Clockwise on screen (y down): local (x, y) -> (x cos - y sin, x sin + y cos).
    double deg = std::fmod(static_cast<double>(cmd.angle), 360.0);
    if (deg < 0) deg += 360.0;
    double sn, cs;
    if (deg == 0) { sn = 0; cs = 1; }
    else if (deg == 90) { sn = 1; cs = 0; }
    else if (deg == 180) { sn = 0; cs = -1; }
    else if (deg == 270) { sn = -1; cs = 0; }
    else {
        const double rad = deg * 3.14159265358979323846 / 180.0;
        sn = std::sin(rad);
        cs = std::cos(rad);
    }
    const double hw = dstW * 0.5, hh = dstH * 0.5;
    const double cx = dstX + hw, cy = dstY + hh;
    // Corners in drawing order top-left, top-right, bottom-right, bottom-left
    // of the unrotated quad: clockwise on screen.
    const double lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
    int64_t px[4], py[4];
    const bool rotated = sn != 0 && cs != 0;
    const double limit = rotated ? kMaxRotatedCoord : kMaxCoord;
    for (int i = 0; i < 4; ++i)
        if (!snap(cx + lx[i] * cs - ly[i] * sn, limit, px[i]) || !snap(cy + lx[i] * sn + ly[i] * cs, limit, py[i]))
            return;

    const int stride = tex.width * 4;
    const uint8_t* texels = tex.rgba.data();

    // A quad whose snapped corners are axis-aligned (any multiple of 90
    // degrees, or a hair off one) is a rectangle of pixels where one texel
    // axis depends only on the column and the other only on the row.
    const bool axisAligned = (py[0] == py[1] && px[1] == px[2] && py[2] == py[3] && px[3] == px[0]) ||
                             (px[0] == px[1] && py[1] == py[2] && px[2] == px[3] && py[3] == py[0]);
    if (axisAligned) {
        // Quarter turns from where the quad's top edge points.
        int quarter;
        if (px[1] > px[0]) quarter = 0;
        else if (py[1] > py[0]) quarter = 1;
        else if (px[1] < px[0]) quarter = 2;
        else if (py[1] < py[0]) quarter = 3;
        else return; // snapped to nothing
        const int64_t ex0 = std::min(px[0], px[2]), ex1 = std::max(px[0], px[2]);
        const int64_t ey0 = std::min(py[0], py[2]), ey1 = std::max(py[0], py[2]);
        const PixelBox box{clampToInt(firstPixelFrom(ex0), clip_.x0, clip_.x1),
                           clampToInt(firstPixelFrom(ey0), clip_.y0, clip_.y1),
                           clampToInt(firstPixelFrom(ex1), clip_.x0, clip_.x1),
                           clampToInt(firstPixelFrom(ey1), clip_.y0, clip_.y1)};
        if (box.empty()) return;

        // fx, fy: 0..1 across the screen rectangle. Per quarter turn the
        // texture's u runs along fx, fy, 1-fx, 1-fy and v along fy, 1-fx,
        // 1-fy, fx; flips mirror them.
        const bool odd = quarter & 1;
        const SrcAxis& colAxis = odd ? sv : su;
        const SrcAxis& rowAxis = odd ? su : sv;
        const bool colMirror = odd ? ((quarter == 1) != cmd.flipY) : ((quarter == 2) != cmd.flipX);
        const bool rowMirror = odd ? ((quarter == 3) != cmd.flipX) : ((quarter == 2) != cmd.flipY);
        const int colScale = odd ? stride : 4, rowScale = odd ? 4 : stride;

        // Texel coordinate at a pixel centre X sub-pixel steps into the
        // rectangle: base + rate * X / span. X and rate are whole numbers for
        // whole-texel source rectangles, so a centre exactly on a texel
        // boundary lands exactly on it, as with an exact scale like x0.5.
        const int n = box.x1 - box.x0;
        colOffset_.resize(static_cast<size_t>(n));
        const double spanX = static_cast<double>(ex1 - ex0), spanY = static_cast<double>(ey1 - ey0);
        const double colBase = colAxis.at(0, colMirror), colRate = colAxis.rate(colMirror);
        const double rowBase = rowAxis.at(0, rowMirror), rowRate = rowAxis.rate(rowMirror);
        for (int i = 0; i < n; ++i) {
            const double x = static_cast<double>((box.x0 + i) * kSub + kHalf - ex0);
            colOffset_[static_cast<size_t>(i)] = colAxis.clamped(colBase + colRate * x / spanX) * colScale;
        }
        for (int y = box.y0; y < box.y1; ++y) {
            const double yy = static_cast<double>(y * kSub + kHalf - ey0);
            const uint8_t* texRow = texels + rowAxis.clamped(rowBase + rowRate * yy / spanY) * rowScale;
            uint8_t* d = &target.rgba[(static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(box.x0)) * 4];
            withOver([&](auto over) { blendSpan(d, texRow, colOffset_.data(), n, over); });
        }
        return;
    }

    // Any other angle: scan the bounding box with edge functions. A pixel
    // centre exactly on an edge belongs to the quad only on a top or left
    // edge, so quads sharing an edge never both draw a pixel.
    const int64_t minX = *std::min_element(px, px + 4), maxX = *std::max_element(px, px + 4);
    const int64_t minY = *std::min_element(py, py + 4), maxY = *std::max_element(py, py + 4);
    const PixelBox box{clampToInt(firstPixelFrom(minX), clip_.x0, clip_.x1),
                       clampToInt(firstPixelFrom(minY), clip_.y0, clip_.y1),
                       clampToInt(firstPixelFrom(maxX), clip_.x0, clip_.x1),
                       clampToInt(firstPixelFrom(maxY), clip_.y0, clip_.y1)};
    if (box.empty()) return;

    struct Edge {
        int64_t stepX = 0;  // change per pixel to the right
        int64_t stepY = 0;  // change per row down
        int64_t origin = 0; // value at the centre of pixel (box.x0, box.y0), plus the tie bias
    } edges[4];
    const int64_t ox = box.x0 * kSub + kHalf, oy = box.y0 * kSub + kHalf;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        const int64_t ex = px[j] - px[i], ey = py[j] - py[i];
        // Inside is E > 0 for this winding; "top" edges run right, "left" edges run up.
        const bool topLeft = ey < 0 || (ey == 0 && ex > 0);
        edges[i].stepX = -ey * kSub;
        edges[i].stepY = ex * kSub;
        edges[i].origin = ex * (oy - py[i]) - ey * (ox - px[i]) + (topLeft ? 1 : 0);
    }

    // Texture coordinates from the exact (unsnapped) quad; clamping in
    // SrcAxis absorbs the sub-pixel difference at the edges.
    const double ucol = cs / dstW, vcol = -sn / dstH; // per pixel to the right
    const double urow = sn / dstW, vrow = cs / dstH;  // per row down
    const double dx0 = (box.x0 + 0.5) - cx, dy0 = (box.y0 + 0.5) - cy;
    const double u00 = (dx0 * cs + dy0 * sn) / dstW + 0.5;
    const double v00 = (-dx0 * sn + dy0 * cs) / dstH + 0.5;

    const int64_t width = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        const int64_t row = y - box.y0;
        // The run of pixels in this row where every edge function is positive.
        int64_t first = 0, last = width;
        for (const Edge& edge : edges) {
            const int64_t e = edge.origin + edge.stepY * row;
            if (edge.stepX > 0) first = std::max(first, floorDiv(-e, edge.stepX) + 1);
            else if (edge.stepX < 0) last = std::min(last, -floorDiv(-e, -edge.stepX));
            else if (e <= 0) last = 0;
        }
        if (first >= last) continue;
        const double u0 = u00 + urow * static_cast<double>(row), v0 = v00 + vrow * static_cast<double>(row);
        // Texel coordinates along the run are linear in the column.
        const double tu = su.at(u0, cmd.flipX), du = su.rate(cmd.flipX) * ucol;
        const double tv = sv.at(v0, cmd.flipY), dv = sv.rate(cmd.flipY) * vcol;
        uint8_t* d = &target.rgba[(static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(box.x0)) * 4];
        withOver([&](auto over) {
            for (int64_t k = first; k < last; ++k) {
                const double col = static_cast<double>(k);
                const int tx = su.clamped(tu + du * col), ty = sv.clamped(tv + dv * col);
                over(d + 4 * k, load(texels + ty * stride + tx * 4));
            }
        });
    }
}

const uint32_t* SoftwareRenderer::tintTable(uint32_t r, uint32_t g, uint32_t b) {
    const uint32_t key = r | (g << 8) | (b << 16);
    for (const TintTable& t : tintTables_)
        if (t.key == key) return t.lut.data();
    // A frame uses a handful of tints (armour, block colours); keep the last few.
    constexpr size_t kKept = 8;
    TintTable& t = tintTables_.size() < kKept ? tintTables_.emplace_back() : tintTables_[nextTintTable_++ % kKept];
    t.key = key;
    for (uint32_t v = 0; v < 256; ++v) {
        t.lut[v] = div255(v * r) << shiftOf(0);
        t.lut[256 + v] = div255(v * g) << shiftOf(1);
        t.lut[512 + v] = div255(v * b) << shiftOf(2);
    }
    return t.lut.data();
}

} // namespace engine
