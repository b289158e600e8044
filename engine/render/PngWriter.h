#pragma once
// Our PNG encoder for screenshots: 8-bit RGBA, deterministic (the filters are
// chosen by a fixed rule, zlib at a fixed level), so the same picture always
// gives the same bytes and screenshot files can be compared by hash.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// The row filter: one of PNG's five for every row, or the one of the five
// that makes each row's bytes smallest (tries all five on every row).
enum class PngFilter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4, EachRowBest = 5 };

struct PngSettings {
    // Screenshots are for tests and docs, and a 1080p frame should cost well
    // under 30 ms, not 150: Up is a plain vectorised subtraction that turns
    // the field's flat ground and repeated tiles into runs of zeros, and
    // zlib's fastest level packs those at five times the speed of the old
    // setting for files twice as big (about 150 KB against 70 KB for a frame
    // of a level; bench/png_bench.cpp has the figures).
    PngFilter filter = PngFilter::Up;
    int level = 1; // zlib 0..9
    // The smallest files this encoder makes, at about five times the time:
    // for pictures that are committed rather than thrown away.
    static PngSettings smallest() { return {PngFilter::EachRowBest, 6}; }
};

// The PNG file for `image` (rows top first, as Image stores them); empty if
// the image is empty or cannot be encoded.
std::vector<uint8_t> encodePng(const Image& image, const PngSettings& settings = {});

// Writes the file through a temporary beside it and a rename, so a crash
// leaves the old file or the new one, never half of one. False on any error;
// never throws.
bool writePng(const std::string& path, const Image& image, const PngSettings& settings = {});

} // namespace engine
