/*
 * Encodes an Image to PNG bytes in memory and can put them on disk. encode() filters one row at a
 * time and feeds it to a single Packer, then wraps the compressed stream in chunks. Rows must go
 * in from top to bottom with the last one flagged, because that flag ends the zlib stream, and
 * take() may only follow it. An empty vector is the one sign of failure that encode() gives, and
 * both public functions turn exceptions into failures too.
 */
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
// Selects the descriptor version of writeAll, which can fsync; a standard stream has no such call.
#define STEEL_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace engine {

namespace {

constexpr int kBytesPerPixel = 4;

// Most significant byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length field counts the data alone, while the CRC covers type and data but not the length,
// so `start` is taken after the length is written.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; a
// decoder applies the same order, so changing it would corrupt pictures.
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
void filterRowBest(const uint8_t* row, const uint8_t* up, size_t n, std::array<std::vector<uint8_t>, 5>& trial,
                   uint8_t* out) {
    uint64_t cost[5] = {};
    auto take = [&](int f, size_t i, int v) {
        trial[static_cast<size_t>(f)][i] = static_cast<uint8_t>(v);
        // Differences wrap around a byte, so 255 stands for -1 and costs 1, and 200 costs 56.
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
    out[0] = static_cast<uint8_t>(best);
    std::copy(trial[best].begin(), trial[best].end(), out + 1);
}

// One filter for every row: a straight loop the compiler vectorises.
void filterRowFixed(PngFilter filter, const uint8_t* __restrict row, const uint8_t* __restrict up, size_t n,
                    uint8_t* __restrict out) {
    out[0] = static_cast<uint8_t>(filter);
    uint8_t* o = out + 1;
    // The first pixel has no left neighbour, which counts as zero, so the first `lead` bytes are
    // handled apart from the main loops.
    const size_t lead = std::min<size_t>(kBytesPerPixel, n);
    switch (filter) {
    case PngFilter::None: std::copy(row, row + n, o); break;
    case PngFilter::Sub:
        std::copy(row, row + lead, o);
        for (size_t i = lead; i < n; ++i) o[i] = static_cast<uint8_t>(row[i] - row[i - kBytesPerPixel]);
        break;
    case PngFilter::Up:
        for (size_t i = 0; i < n; ++i) o[i] = static_cast<uint8_t>(row[i] - up[i]);
        break;
    case PngFilter::Average:
        for (size_t i = 0; i < lead; ++i) o[i] = static_cast<uint8_t>(row[i] - (up[i] >> 1));
        for (size_t i = lead; i < n; ++i)
            o[i] = static_cast<uint8_t>(row[i] - ((row[i - kBytesPerPixel] + up[i]) >> 1));
        break;
    case PngFilter::Paeth:
        for (size_t i = 0; i < lead; ++i) o[i] = static_cast<uint8_t>(row[i] - up[i]); // paeth(0, b, 0) = b
        for (size_t i = lead; i < n; ++i)
            o[i] = static_cast<uint8_t>(row[i] - paeth(row[i - kBytesPerPixel], up[i], up[i - kBytesPerPixel]));
        break;
    case PngFilter::EachRowBest: break; // not a filter of its own; handled by the caller
    }
}

// zlib's stream over one filtered row at a time: the whole filtered picture
// (8 MB at 1080p) is never held, and the output grows as needed.
class Packer {
public:
    explicit Packer(int level) : ok_(deflateInit(&z_, level) == Z_OK) {}
    ~Packer() { deflateEnd(&z_); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    // Returns true once zlib has taken the whole block or, for the last one, has finished the
    // stream. A stream error clears ok_, so later calls fail at once.
    bool add(const uint8_t* data, size_t size, bool last) {
        if (!ok_ || size > std::numeric_limits<uInt>::max()) return false;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            if (z_.avail_out == 0) {
                // The buffer starts at 64 KiB and doubles. Resizing may move it, so next_out is
                // worked out again from the bytes written so far.
                out_.resize(std::max<size_t>(out_.size() * 2, size_t{1} << 16));
                z_.next_out = out_.data() + z_.total_out;
                z_.avail_out = static_cast<uInt>(std::min<size_t>(out_.size() - z_.total_out,
                                                                  std::numeric_limits<uInt>::max()));
            }
            const int rc = deflate(&z_, flush);
            if (rc == Z_STREAM_ERROR) return ok_ = false;
            // A full output buffer may mean zlib still holds data back, so a normal block is done
            // only with room left over. Z_BUF_ERROR needs no case of its own: it just says that no
            // progress was possible in this round.
            if (last ? rc == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0)) return true;
        }
    }
    std::vector<uint8_t> take() {
        // Cuts off the unused tail of the buffer and moves the rest out, so this works once per
        // Packer.
        out_.resize(z_.total_out);
        return std::move(out_);
    }

private:
    z_stream z_{};
    bool ok_;
    std::vector<uint8_t> out_;
};

std::vector<uint8_t> encode(const Image& image, const PngSettings& settings) {
    // The width limit keeps a row plus its filter byte below 2^31, so its size fits zlib's uInt.
    if (image.empty() || image.width > 0x7fffffff / kBytesPerPixel) return {};
    const size_t rowBytes = static_cast<size_t>(image.width) * kBytesPerPixel;
    // Nothing ties rgba to width and height, so a short buffer is refused before row pointers are
    // formed from it.
    if (image.rgba.size() < rowBytes * static_cast<size_t>(image.height)) return {};

    Packer packer(std::clamp(settings.level, 0, 9));
    // One byte more than the pixels: the filter number leads each row.
    std::vector<uint8_t> line(rowBytes + 1);
    std::array<std::vector<uint8_t>, 5> trial;
    if (settings.filter == PngFilter::EachRowBest)
        for (auto& t : trial) t.resize(rowBytes);
    const std::vector<uint8_t> zeros(rowBytes); // PNG reads the row above the first as zeros
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.rgba.data() + rowBytes * static_cast<size_t>(y);
        // Filters predict from the unfiltered row above, which is why results go to `line` and the
        // image stays untouched.
        const uint8_t* up = y > 0 ? row - rowBytes : zeros.data();
        if (settings.filter == PngFilter::EachRowBest) filterRowBest(row, up, rowBytes, trial, line.data());
        else filterRowFixed(settings.filter, row, up, rowBytes, line.data());
        if (!packer.add(line.data(), line.size(), y + 1 == image.height)) return {};
    }
    const std::vector<uint8_t> packed = packer.take();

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
    // With size 0 putChunk never reads the null pointer, and the CRC covers just the type.
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
#ifdef STEEL_POSIX_FILES
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    // write() may accept fewer bytes than asked for, so the loop carries on from where it stopped.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else ok = false;
    }
    // On disk before the rename, or a power cut could leave an empty file
    // under the final name.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when `ok` is already false.
    return ::close(fd) == 0 && ok;
#else
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
#endif
}

} // namespace

std::vector<uint8_t> encodePng(const Image& image, const PngSettings& settings) {
    try {
        return encode(image, settings);
    } catch (...) { // out of memory on a huge picture: report it as a failure
        return {};
    }
}

bool writePng(const std::string& path, const Image& image, const PngSettings& settings) {
    try {
        const std::vector<uint8_t> png = encode(image, settings);
        // Encoding comes before any file is opened, so a picture that cannot be encoded leaves the
        // disk as it was.
        if (png.empty() || path.empty()) return false;
        // Being in the same directory keeps the rename within one file system.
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
