#pragma once
// Pixel arithmetic of the software renderer: SDL's "blend" mode and colour
// modulation on 8-bit RGBA, rounded the way a GPU rounds. Only the software
// renderer includes this.
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::blend {

// round(v / 255) for v in 0..65025.
inline uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Pixels are handled as 32-bit words holding the R, G, B, A bytes in memory
// order, whatever the machine's byte order: one load and one store each.
constexpr int shiftOf(int channel) {
    return std::endian::native == std::endian::little ? channel * 8 : (3 - channel) * 8;
}
inline uint32_t channel(uint32_t p, int c) { return (p >> shiftOf(c)) & 255u; }
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << shiftOf(0)) | (g << shiftOf(1)) | (b << shiftOf(2)) | (a << shiftOf(3));
}
inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool white() const { return (r & g & b & a) == 255; }
};

// Source-over with straight alpha, as SDL's blend mode: rgb = s*a + d*(1-a),
// alpha = a + dA*(1-a).
inline void blendOver(uint8_t* d, uint32_t s) {
    const uint32_t a = channel(s, 3);
    if (a == 255) {
        store(d, s);
        return;
    }
    if (a == 0) return;
    const uint32_t t = load(d), ia = 255 - a;
    if constexpr (std::endian::native == std::endian::little) {
        // Two channels per multiply (R and B, G and A), each lane at most
        // 65407, so no lane carries into the next. The source alpha lane is
        // set to 255 so the alpha comes out as a + dA*(1-a).
        uint32_t rb = (s & 0x00ff00ffu) * a + (t & 0x00ff00ffu) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t ga = (((s >> 8) & 0xffu) | 0x00ff0000u) * a + ((t >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
        ga = (ga + ((ga >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
        store(d, rb | ga);
    } else {
        store(d, pack(div255(channel(s, 0) * a + channel(t, 0) * ia), div255(channel(s, 1) * a + channel(t, 1) * ia),
                      div255(channel(s, 2) * a + channel(t, 2) * ia), a + div255(channel(t, 3) * ia)));
    }
}

// With a tint the GPU multiplies texel and tint in floating point and blends
// the unrounded product; one rounding at the end gives the same bytes.
// Colours here are scaled by 255^3 and alpha by 255^2; no sum exceeds 255^4.
inline void blendTinted(uint8_t* d, uint32_t s, const Tint& k) {
    const uint32_t a2 = channel(s, 3) * k.a; // alpha * 255^2
    if (a2 == 0) return;
    constexpr uint32_t kOne2 = 255u * 255u;
    constexpr uint32_t kOne3 = kOne2 * 255u;
    const uint32_t r = channel(s, 0) * k.r, g = channel(s, 1) * k.g, b = channel(s, 2) * k.b;
    if (a2 == kOne2) {
        if constexpr (std::endian::native == std::endian::little) {
            // R and B rounded together in two 16-bit lanes, as in blendOver.
            uint32_t rb = (r | (b << 16)) + 0x00800080u;
            rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            store(d, rb | (div255(g) << 8) | 0xff000000u);
        } else {
            store(d, pack(div255(r), div255(g), div255(b), 255));
        }
        return;
    }
    const uint32_t t = load(d), ia = (kOne2 - a2) * 255u;
    // Rounded divisions by 255^3 and 255^2 as multiply and shift: the
    // compiler turned the plain ones into divide instructions, ten times
    // slower. The constants were checked against exact division for every
    // value these sums can reach (up to 255^4 + 255^3/2).
    auto round3 = [](uint64_t v) { return static_cast<uint32_t>(((v + kOne3 / 2) * 271605921u) >> 52); };
    auto round2 = [](uint64_t v) { return static_cast<uint32_t>(((v + kOne2 / 2) * 16909061u) >> 40); };
    store(d, pack(round3(uint64_t{r} * a2 + channel(t, 0) * ia), round3(uint64_t{g} * a2 + channel(t, 1) * ia),
                  round3(uint64_t{b} * a2 + channel(t, 2) * ia), round2(uint64_t{a2} * 255u + channel(t, 3) * (kOne2 - a2))));
}

// The three ways a texel goes onto the target.
struct PlainOver {
    void operator()(uint8_t* d, uint32_t s) const { blendOver(d, s); }
};
struct TintedOver {
    Tint k;
    void operator()(uint8_t* d, uint32_t s) const { blendTinted(d, s, k); }
};
// An opaque tint through per-channel tables of round(texel * tint / 255),
// already shifted into place: opaque texels, the bulk of a tinted sprite,
// then take three lookups instead of three multiplies and roundings.
struct TableTintedOver {
    const uint32_t* table;
    Tint k;
    void operator()(uint8_t* d, uint32_t s) const {
        if (channel(s, 3) == 255)
            store(d, table[channel(s, 0)] | table[256 + channel(s, 1)] | table[512 + channel(s, 2)] | (255u << shiftOf(3)));
        else
            blendTinted(d, s, k);
    }
};

} // namespace engine::blend
