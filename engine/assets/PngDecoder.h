#pragma once
// PNG decoding for every picture the game reads, with libspng: a decoder made
// for hostile input. A file cut short anywhere, a chunk that claims more bytes
// than the file holds, or a bad checksum is refused at once, and no chunk or
// picture larger than the limits below is ever allocated.
#include "engine/assets/Assets.h"

namespace engine {

class PngDecoder : public ImageDecoder {
public:
    // One chunk (a picture's compressed data may span many); ours are a few KB.
    static constexpr size_t kMaxChunkBytes = size_t{8} << 20;
    // All ancillary chunks of one file together (text, colour profiles).
    static constexpr size_t kMaxChunkCacheBytes = size_t{16} << 20;

    bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) override;
};

} // namespace engine
