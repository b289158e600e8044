#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define STEEL_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace engine {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr int kCompressionLevel = 6;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    if (pb <= pc) return static_cast<uint8_t>(b);
    return static_cast<uint8_t>(c);
}

// Filters one row with each of the five filter types and keeps the one with
// the smallest sum of absolute (signed) bytes, the first on a tie: a fixed
// rule, so the output never depends on anything but the pixels.
void filterRow(const uint8_t* row, const uint8_t* up, size_t n, std::array<std::vector<uint8_t>, 5>& trial,
               std::vector<uint8_t>& out) {
    uint64_t cost[5] = {};
    auto take = [&](int f, size_t i, int v) {
        trial[static_cast<size_t>(f)][i] = static_cast<uint8_t>(v);
        cost[f] += static_cast<uint64_t>(std::abs(static_cast<int8_t>(static_cast<uint8_t>(v))));
    };
    for (size_t i = 0; i < n; ++i) {
        const int x = row[i];
        const int a = i >= kBytesPerPixel ? row[i - kBytesPerPixel] : 0;
        const int b = up[i];
        const int c = i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
        take(0, i, x);
        take(1, i, x - a);
        take(2, i, x - b);
        take(3, i, x - ((a + b) >> 1));
        take(4, i, x - paeth(a, b, c));
    }
    size_t best = 0;
    for (size_t f = 1; f < 5; ++f)
        if (cost[f] < cost[best]) best = f;
    out.push_back(static_cast<uint8_t>(best));
    out.insert(out.end(), trial[best].begin(), trial[best].end());
}

std::vector<uint8_t> encode(const Image& image) {
    if (image.empty() || image.width > 0x7fffffff / kBytesPerPixel) return {};
    const size_t rowBytes = static_cast<size_t>(image.width) * kBytesPerPixel;
    if (image.rgba.size() < rowBytes * static_cast<size_t>(image.height)) return {};

    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(image.height));
    std::array<std::vector<uint8_t>, 5> trial;
    for (auto& t : trial) t.resize(rowBytes);
    const std::vector<uint8_t> zeros(rowBytes); // PNG reads the row above the first as zeros
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + rowBytes * static_cast<size_t>(y);
        filterRow(row, y > 0 ? row - rowBytes : zeros.data(), rowBytes, trial, raw);
    }

    if (raw.size() > std::numeric_limits<uLong>::max()) return {};
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), kCompressionLevel) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(image.width));
    put32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filter set 0, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    // IDAT chunks are limited to 2^31-1 bytes; split only when needed.
    constexpr size_t kMaxChunk = 0x7fffffff;
    for (size_t at = 0; at < packed.size(); at += kMaxChunk)
        putChunk(png, "IDAT", packed.data() + at, std::min(kMaxChunk, packed.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
#ifdef STEEL_POSIX_FILES
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else ok = false;
    }
    // On disk before the rename, or a power cut could leave an empty file
    // under the final name.
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
#endif
}

} // namespace

std::vector<uint8_t> encodePng(const Image& image) {
    try {
        return encode(image);
    } catch (...) { // out of memory on a huge picture: report it as a failure
        return {};
    }
}

bool writePng(const std::string& path, const Image& image) {
    try {
        const std::vector<uint8_t> png = encode(image);
        if (png.empty() || path.empty()) return false;
        const std::string temp = path + ".tmp";
        std::error_code ec;
        if (!writeAll(temp, png)) {
            std::filesystem::remove(temp, ec);
            return false;
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace engine
