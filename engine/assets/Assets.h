#pragma once
// Assets by path ("Levels/12", "sprites/tanks/player_1_0", "Localisation/English.xml").
// Everything is read through one reader into memory and parsed from the
// buffer: on a phone the assets live inside the package, where plain file
// functions cannot see them. The SDL backend supplies a reader built on
// SDL_RWops; tests may use the plain-file one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class AssetReader {
public:
    virtual ~AssetReader() = default;
    // Whole file at `relativePath` under the asset root; nullopt if missing
    // or refused (then with a log line saying why).
    virtual std::optional<std::vector<uint8_t>> read(const std::string& relativePath) = 0;
};

// How reading one file from the file system went.
enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads `path` whole, if it is a regular file (a link to one is fine) of at
// most `maxBytes`. A named pipe or a device is never opened for reading, so it
// cannot block the game or feed it without end; a file that grows past the
// cap while being read is refused too.
FileRead readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);

// Reads from a folder of the file system (desktop, tests).
class FolderAssetReader : public AssetReader {
public:
    explicit FolderAssetReader(std::string root) : root_(std::move(root)) {}
    std::optional<std::vector<uint8_t>> read(const std::string& relativePath) override;
    // readRegularFile on `fullPath`, with a log line naming `name` for every
    // refusal; `how` tells a missing file from a refused one.
    static std::optional<std::vector<uint8_t>> readPath(const std::string& fullPath, const std::string& name,
                                                        FileRead& how);
private:
    std::string root_;
};

// Turns encoded bytes into an Image. The engine installs PngDecoder.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) = 0;
};

class Assets {
public:
    static constexpr int kMaxImageSide = 4096;
    // No asset comes near this (the largest, a font, is 1.5 MB); past it a
    // file is bad input, not something to hold in memory.
    static constexpr size_t kMaxFileBytes = size_t{32} << 20;

    static void setReader(std::shared_ptr<AssetReader> reader);
    static void setDecoder(std::shared_ptr<ImageDecoder> decoder);
    static AssetReader* reader();
    static const std::string& root() { return root_; }
    static void setRoot(std::string r) { root_ = std::move(r); }

    // Raw bytes of a file with its extension ("fonts/DejaVuSans.ttf").
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path);
    // Text asset by path without extension: tries .xml, .txt, .json.
    static std::optional<std::string> loadText(const std::string& path);
    // Image by path without extension (.png). nullopt, with a log line naming
    // the path and the reason, when missing, wider or taller than `maxSide`,
    // truncated or not an image.
    static std::optional<Image> loadImage(const std::string& path, int maxSide = kMaxImageSide);
    // Decode bytes already in memory (same checks).
    static std::optional<Image> decodeImage(const std::vector<uint8_t>& bytes, const std::string& name,
                                            int maxSide = kMaxImageSide);
    // Reads width and height from a PNG header without decoding; false if the
    // bytes are not a PNG.
    static bool pngSize(const std::vector<uint8_t>& bytes, int& w, int& h);
private:
    static inline std::string root_;
};

} // namespace engine
