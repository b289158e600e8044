#include "engine/assets/PngDecoder.h"

#include <memory>

#include <spng.h>

namespace engine {

bool PngDecoder::decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    const auto fail = [&](int rc) {
        error = spng_strerror(rc);
        return false;
    };
    // Ancillary chunks with a bad checksum are dropped by default; a damaged
    // file is one we would rather refuse whole.
    if (int rc = spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR)) return fail(rc);
    if (int rc = spng_set_image_limits(ctx.get(), Assets::kMaxImageSide, Assets::kMaxImageSide)) return fail(rc);
    if (int rc = spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes)) return fail(rc);
    if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return fail(rc);
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr)) return fail(rc);
    size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return fail(rc);
    std::vector<uint8_t> rgba(size);
    // tRNS becomes alpha, as a colour-keyed picture is meant to look; no gamma
    // correction, so a pixel's bytes are the ones the file holds.
    if (int rc = spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return fail(rc);
    out.width = static_cast<int>(ihdr.width);
    out.height = static_cast<int>(ihdr.height);
    out.rgba = std::move(rgba);
    return true;
}

} // namespace engine
