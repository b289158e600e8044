#pragma once
// Our PNG encoder for screenshots: 8-bit RGBA, deterministic (per-row filter
// chosen by a fixed rule, zlib level 6), so the same picture always gives the
// same bytes and screenshot files can be compared by hash.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// The PNG file for `image` (rows top first, as Image stores them); empty if
// the image is empty or cannot be encoded.
std::vector<uint8_t> encodePng(const Image& image);

// Writes the file through a temporary beside it and a rename, so a crash
// leaves the old file or the new one, never half of one. False on any error;
// never throws.
bool writePng(const std::string& path, const Image& image);

} // namespace engine
