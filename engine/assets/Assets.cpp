/*
 * Loads files, texts and images by asset path through one reader and one decoder, which are shared
 * by the whole process and have to be installed before the first load. A path is checked, the
 * reader fetches the whole file into memory, and an image then passes a header check before the
 * decoder sees it. Failures come back as nullopt. FolderAssetReader is the reader for plain
 * folders, built on readRegularFile.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A static inside a function exists from its first use, so a reader can be installed during static
// initialisation too. Nothing locks the slot: install the reader before other threads start
// loading.
std::shared_ptr<AssetReader>& readerSlot() {
    static std::shared_ptr<AssetReader> r;
    return r;
}
std::shared_ptr<ImageDecoder>& decoderSlot() {
    static std::shared_ptr<ImageDecoder> d;
    return d;
}
// Paths come from game data and scripts: refuse anything that could climb out
// of the asset folder.
bool safePath(const std::string& p) {
    // The test for ".." looks at the text, not at path parts, so a harmless "a..b" is refused as
    // well. A NUL would cut the path short at c_str(), and the file opened would not be the one
    // named here.
    if (p.empty() || p[0] == '/' || p[0] == '\\') return false;
    if (p.find("..") != std::string::npos) return false;
    if (p.find('\0') != std::string::npos) return false;
    return true;
}
} // namespace

// out holds the file only when the result is Ok; otherwise it is empty. A file of exactly maxBytes
// is accepted.
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    struct stat st {};
    // ENOTDIR means that a parent in the path is a plain file, so nothing can exist below it: that
    // counts as missing.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    if (!S_ISREG(st.st_mode)) return FileRead::NotRegular;
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return FileRead::TooLarge;
    // O_NONBLOCK: should the name have become a pipe since the stat, opening
    // it does not wait for a writer; fstat below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
    FileRead result = FileRead::Ok;
    // Asks again through the descriptor, because the name may point to something else since the
    // first stat.
    if (::fstat(fd, &st) != 0) result = FileRead::Failed;
    else if (!S_ISREG(st.st_mode)) result = FileRead::NotRegular;
    else {
        // Only a hint for the allocation: the loop reads until end of file, whatever size was
        // reported.
        out.reserve(static_cast<size_t>(st.st_size));
        uint8_t buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal can interrupt a read before any data arrives; that is no error, so try
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = FileRead::Failed;
                break;
            }
            if (n == 0) break;
            // Tested before the insert, so out never grows past the cap. With a cap of 100000, two
            // full reads of 65536 would make 131072, and the second is refused.
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                result = FileRead::TooLarge;
                break;
            }
            out.insert(out.end(), buf, buf + n);
        }
    }
    ::close(fd);
    if (result != FileRead::Ok) out.clear();
    return result;
}

std::optional<std::vector<uint8_t>> FolderAssetReader::readPath(const std::string& fullPath, const std::string& name,
                                                                  FileRead& how) {
    std::vector<uint8_t> data;
    how = readRegularFile(fullPath, Assets::kMaxFileBytes, data);
    // Missing is left without a log line, since loadText and loadImage try several names and
    // expect some to be absent.
    switch (how) {
    case FileRead::Ok: return data;
    case FileRead::Missing: break;
    case FileRead::NotRegular: Log::error("asset \"" + name + "\" refused: not a regular file"); break;
    case FileRead::TooLarge:
        Log::error("asset \"" + name + "\" refused: larger than " + std::to_string(Assets::kMaxFileBytes >> 20) +
                   " MB");
        break;
    case FileRead::Failed: Log::error("asset \"" + name + "\" cannot be read"); break;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> FolderAssetReader::read(const std::string& relativePath) {
    FileRead how;
    return readPath(root_ + "/" + relativePath, relativePath, how);
}

void Assets::setReader(std::shared_ptr<AssetReader> reader) { readerSlot() = std::move(reader); }
void Assets::setDecoder(std::shared_ptr<ImageDecoder> decoder) { decoderSlot() = std::move(decoder); }
// Null until a reader is installed. The slot keeps ownership, so the pointer should not be held
// across a setReader call.
AssetReader* Assets::reader() { return readerSlot().get(); }

std::optional<std::vector<uint8_t>> Assets::readFile(const std::string& path) {
    if (!safePath(path)) {
        Log::error("asset path refused: \"" + path + "\"");
        return std::nullopt;
    }
    if (!readerSlot()) {
        Log::error("no asset reader installed (reading \"" + path + "\")");
        return std::nullopt;
    }
    // The reader's answer is passed on as it is; unlike loadText, this adds no log line for a
    // missing file.
    return readerSlot()->read(path);
}

std::optional<std::string> Assets::loadText(const std::string& path) {
    if (!safePath(path)) {
        Log::error("asset path refused: \"" + path + "\"");
        return std::nullopt;
    }
    // The first name that can be read wins. The bare path goes first, so
    // "Localisation/English.xml" works with its extension already in place.
    for (const char* ext : {"", ".xml", ".txt", ".json"}) {
        if (!readerSlot()) break;
        if (auto bytes = readerSlot()->read(path + ext))
            return std::string(bytes->begin(), bytes->end());
    }
    Log::error("text asset missing: \"" + path + "\"");
    return std::nullopt;
}

bool Assets::pngSize(const std::vector<uint8_t>& b, int& w, int& h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. Hence the offsets 12, 16 and 20 below.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[static_cast<size_t>(i)] != sig[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    // PNG stores numbers with the high byte first: 00 00 05 00 is 1280. Each byte is widened to
    // unsigned before the shift, as a high byte of 0x80 or more would not fit in a signed int.
    auto be32 = [&](size_t o) {
        return (uint32_t(b[o]) << 24) | (uint32_t(b[o + 1]) << 16) | (uint32_t(b[o + 2]) << 8) | uint32_t(b[o + 3]);
    };
    const uint32_t uw = be32(16), uh = be32(20);
    // Sizes past int range still count as a PNG: they are refused as too large.
    w = uw > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uw);
    h = uh > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(uh);
    return true;
}

std::optional<Image> Assets::decodeImage(const std::vector<uint8_t>& bytes, const std::string& name, int maxSide) {
    // A caller can lower the limit but not raise it above kMaxImageSide.
    maxSide = std::min(maxSide, kMaxImageSide);
    int w = 0, h = 0;
    // Our pictures are PNG; anything else is refused before a decoder sees it,
    // so no other format's header can ask for gigabytes.
    if (!pngSize(bytes, w, h)) {
        Log::error("image \"" + name + "\" is broken or not an image: not a PNG file");
        return std::nullopt;
    }
    // Checked before decoding, so a hostile header cannot make us allocate gigabytes.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        Log::error("image \"" + name + "\" refused: " + std::to_string(w) + "x" + std::to_string(h) +
                   " is outside 1.." + std::to_string(maxSide));
        return std::nullopt;
    }
    if (!decoderSlot()) {
        Log::error("no image decoder installed (decoding \"" + name + "\")");
        return std::nullopt;
    }
    Image img;
    std::string err;
    // A decoder that reports success but leaves an empty picture counts as failed.
    if (!decoderSlot()->decode(bytes, img, err) || img.empty()) {
        Log::error("image \"" + name + "\" is broken or not an image: " + err);
        return std::nullopt;
    }
    // The first check used the header; this one holds the decoder's actual result to the same
    // limit.
    if (img.width > maxSide || img.height > maxSide) {
        Log::error("image \"" + name + "\" refused: too large");
        return std::nullopt;
    }
    return img;
}

std::optional<Image> Assets::loadImage(const std::string& path, int maxSide) {
    if (!safePath(path)) {
        Log::error("asset path refused: \"" + path + "\"");
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes;
    if (readerSlot()) {
        // Here the extension is tried first and the bare path second, the reverse of loadText.
        bytes = readerSlot()->read(path + ".png");
        if (!bytes) bytes = readerSlot()->read(path);
    }
    if (!bytes) {
        Log::error("image missing: \"" + path + "\"");
        return std::nullopt;
    }
    return decodeImage(*bytes, path, maxSide);
}

} // namespace engine
