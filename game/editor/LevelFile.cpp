/*
 * Turns a level into PNG bytes and back, and does the file reading and writing around that. A file
 * on disk is read under a size cap and handed to the same decoder that takes bytes from memory,
 * which settles the picture before it looks at the roster text. Refusals on the way in go through
 * one helper that logs and returns the error. The writer puts the text ahead of the picture,
 * because the reader's search for it ends where the picture data begins.
 */
#include "game/editor/LevelFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SafeWrite.h"

namespace game::editor {

namespace {

// The encoder writes this and levelText looks for it byte for byte: with another keyword here,
// files saved before would read as having no roster.
constexpr std::string_view kKeyword = "steel-bastion-level";
constexpr int kFormatVersion = 1;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t get32(const uint8_t* p) {
    // Most significant byte first, as PNG stores its numbers: 0, 0, 1, 2 reads as 258. Widening
    // before the shift keeps a first byte of 0x80 or more out of int's sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The text of our iTXt chunk: nothing when the file has none; "" with
// `damaged` set when it has one that cannot be read.
std::optional<std::string> levelText(const uint8_t* data, size_t size, bool& damaged) {
    damaged = false;
    // Chunks start after the 8-byte signature. Each takes 12 bytes besides its body: length, type
    // and checksum, 4 apiece.
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t len = get32(data + at);
        // The loop condition keeps size - at - 12 from wrapping below zero. Past this test the
        // body and its checksum lie inside the buffer, which the reads below rely on.
        if (len > size - at - 12) return std::nullopt; // cut short: the decoder says so
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) return std::nullopt;
        // The length must exceed the keyword's 19 bytes, since the byte after them is read to tell
        // this keyword from a longer one.
        if (std::memcmp(type, "iTXt", 4) == 0 && len > kKeyword.size() &&
            std::memcmp(body, kKeyword.data(), kKeyword.size()) == 0 && body[kKeyword.size()] == 0) {
            const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), type, len + 4));
            // keyword \0, compression flag, method, language \0, translated keyword \0, text
            size_t p = kKeyword.size() + 1;
            // The checksum covers type and body, hence len + 4 above. A non-zero flag means
            // compressed text, which is reported as damaged rather than unpacked.
            if (crc != get32(body + len) || p + 2 > len || body[p] != 0) {
                damaged = true;
                return std::string();
            }
            p += 2;
            // One pass for the language and one for the translated keyword, both ended by a zero.
            // For the encoder's chunk, where both are empty, p goes from 22 to 24, the first byte
            // of the text.
            for (int field = 0; field < 2; ++field) {
                while (p < len && body[p] != 0) ++p;
                if (p >= len) {
                    damaged = true;
                    return std::string();
                }
                ++p;
            }
            return std::string(reinterpret_cast<const char*>(body + p), len - p);
        }
        at += 12 + len;
    }
    return std::nullopt;
}

// The log line is built before detail is moved into the result. The level stays empty, so a caller
// has to test ok() before using it.
LevelRead refuse(FileError e, const std::string& name, std::string detail) {
    engine::Log::error("editor: level file \"" + name + "\" refused (" + fileErrorCode(e) + "): " + detail);
    LevelRead r;
    r.error = e;
    r.detail = std::move(detail);
    return r;
}

} // namespace

const char* fileErrorCode(FileError e) {
    switch (e) {
    case FileError::None: return "none";
    case FileError::Missing: return "missing";
    case FileError::Unreadable: return "unreadable";
    case FileError::TooLarge: return "too-large";
    case FileError::NotPicture: return "not-a-picture";
    case FileError::WrongSize: return "wrong-size";
    case FileError::UnknownColours: return "unknown-colours";
    case FileError::BadRoster: return "bad-roster";
    case FileError::SaveFailed: return "save-failed";
    case FileError::DiskFull: return "disk-full";
    }
    return "unknown";
}

const char* fileErrorTextKey(FileError e) {
    switch (e) {
    case FileError::None: return "";
    case FileError::Missing: return "EditorFileMissing";
    case FileError::Unreadable: return "EditorFileUnreadable";
    case FileError::TooLarge: return "EditorFileTooLarge";
    case FileError::NotPicture: return "EditorFileNotPicture";
    case FileError::WrongSize: return "EditorFileWrongSize";
    case FileError::UnknownColours: return "EditorFileUnknownColours";
    case FileError::BadRoster: return "EditorFileBadRoster";
    case FileError::SaveFailed: return "EditorSaveFailed";
    case FileError::DiskFull: return "EditorSaveDiskFull";
    }
    return "EditorFileNotPicture";
}

LevelRead decodeLevelFile(const uint8_t* data, size_t size, const std::string& name) {
    if (size > kMaxLevelFileBytes)
        return refuse(FileError::TooLarge, name,
                      std::to_string(size) + " bytes, a level file has at most " + std::to_string(kMaxLevelFileBytes));
    const std::vector<uint8_t> bytes(data, data + size);
    int w = 0, h = 0;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0 || !engine::Assets::pngSize(bytes, w, h))
        return refuse(FileError::NotPicture, name, "not a PNG file");
    // The dimensions are judged before decodeImage runs, so a picture of huge dimensions is turned
    // away without being unpacked.
    if (w != kSide || h != kSide)
        return refuse(FileError::WrongSize, name,
                      std::to_string(w) + " x " + std::to_string(h) + " pixels, a level is 26 x 26");
    const auto image = engine::Assets::decodeImage(bytes, name, kSide);
    if (!image || image->width != kSide || image->height != kSide)
        return refuse(FileError::NotPicture, name, "the picture cannot be decoded (cut short or damaged)");

    Grid g(kSide, kSide);
    int unknown = 0;
    engine::Color32 first{};
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const engine::Color32 px = image->pixel32(c, r);
            const auto code = codeOfColour(px.r, px.g, px.b);
            // The first unknown colour is kept for the log, and the scan runs on so the message
            // can give the full count.
            if (!code && unknown++ == 0) first = px;
            g(r, c) = code.value_or(0);
        }
    if (unknown > 0)
        return refuse(FileError::UnknownColours, name,
                      std::to_string(unknown) + " pixels of colours outside the key, the first (" +
                          std::to_string(first.r) + ", " + std::to_string(first.g) + ", " + std::to_string(first.b) +
                          ")");

    LevelRead out;
    bool damaged = false;
    const auto text = levelText(data, size, damaged);
    if (damaged) return refuse(FileError::BadRoster, name, "the level's chunk is damaged");
    Roster roster;
    std::string levelName;
    if (!text) {
        out.rosterMissing = true;
        roster = Roster::fallback();
        engine::Log::info("editor: level file \"" + name + "\" has no roster; it plays with the first roster line");
    } else {
        std::istringstream in(*text);
        std::string line;
        bool haveRoster = false;
        int fromWorld = 0, fromLine = 0;
        while (std::getline(in, line)) {
            const auto space = line.find(' ');
            // Split at the first space, so "name Two Rivers" keeps "Two Rivers" whole. Without a
            // space the whole line is the key and the value is empty.
            const std::string key = line.substr(0, space);
            const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
            if (key == "roster") {
                const auto r = Roster::fromDigits(value);
                if (!r) return refuse(FileError::BadRoster, name, "the roster \"" + value + "\" is not 20 digits 1-4");
                // Just the grades are taken here; world and line wait until after the loop, so a
                // "from" line may stand before or after this one. When a key comes twice, the
                // later line wins.
                roster.grades = r->grades;
                haveRoster = true;
            } else if (key == "from") {
                std::istringstream v(value);
                v >> fromWorld >> fromLine;
            } else if (key == "name") {
                levelName = value;
            } else if (key == "won") {
                out.won = value == "1";
            }
            // Other keys are a newer version's: read what we know.
        }
        if (!haveRoster) return refuse(FileError::BadRoster, name, "the level's chunk holds no roster");
        if (fromWorld >= 1 && fromWorld <= Roster::kWorlds && fromLine >= 1 && fromLine <= Roster::kLinesPerWorld) {
            roster.world = fromWorld;
            roster.line = fromLine;
        }
    }
    // Cells go in as the picture shows them, even where the fixed layout differs; judging or
    // restoring those is left to the caller.
    out.level = EditorLevel::fromGrid(g, roster, levelName);
    return out;
}

LevelRead readLevelFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    const std::string name = path.string();
    switch (engine::readRegularFile(name, kMaxLevelFileBytes, bytes)) {
    case engine::FileRead::Ok: break;
    case engine::FileRead::Missing: return refuse(FileError::Missing, name, "no such file");
    case engine::FileRead::NotRegular: return refuse(FileError::Unreadable, name, "not a regular file");
    case engine::FileRead::TooLarge:
        return refuse(FileError::TooLarge, name, "past " + std::to_string(kMaxLevelFileBytes) + " bytes");
    // strerror runs while the argument is built, before refuse logs, because logging may change
    // errno.
    case engine::FileRead::Failed: return refuse(FileError::Unreadable, name, std::strerror(errno));
    }
    return decodeLevelFile(bytes.data(), bytes.size(), name);
}

std::vector<uint8_t> encodeLevelFile(const EditorLevel& level, bool won) {
    // The picture's rows, top first, each behind its filter byte (0, none):
    // a field's rows are runs of a few colours that deflate packs well as they are.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(kSide) * (1 + kSide * 4));
    // PNG stores the top row first and the grid's row 0 is the bottom, so the rows go out from 25
    // down to 0.
    for (int r = kSide - 1; r >= 0; --r) {
        raw.push_back(0);
        for (int c = 0; c < kSide; ++c) {
            const engine::Color32 k = colourOf(level.code({r, c}));
            raw.insert(raw.end(), {k.r, k.g, k.b, 255});
        }
    }
    // A window of 1 KB is plenty for 2.7 KB of rows, and keeps zlib from
    // allocating (and the system from mapping) the 256 KB of its default,
    // which cost ten times the packing itself.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())) + 64);
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 10, 2, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    // One call has to take in all the rows and finish the stream. Anything but Z_STREAM_END means
    // it did not, and no bytes are given back; rc is kept until the stream has been released.
    const int rc = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return {};

    // One "key value" pair per line, as decodeLevelFile splits them. This relies on the name being
    // a single line: a line break in it would start a new pair.
    std::string text = "version " + std::to_string(kFormatVersion) + "\nroster " + level.roster().digits() + "\n";
    if (level.roster().fromShipped())
        text += "from " + std::to_string(level.roster().world) + " " + std::to_string(level.roster().line) + "\n";
    if (won) text += "won 1\n";
    text += "name " + level.name() + "\n";

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& body) {
        put32(out, static_cast<uint32_t>(body.size()));
        // An index and not a pointer, since the inserts may move the buffer. It lies after the
        // length, which PNG leaves out of the checksum.
        const size_t from = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        put32(out, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), out.data() + from,
                                               static_cast<uInt>(out.size() - from))));
    };
    // 26 x 26, 8 bits, RGBA, no interlace.
    chunk("IHDR", {0, 0, 0, kSide, 0, 0, 0, kSide, 8, 6, 0, 0, 0});
    // Before the picture, so a reader that stops at the picture data has seen
    // it, and the decoder checks its sum: keyword, \0, not compressed,
    // method, no language \0, no translation \0, the text.
    std::vector<uint8_t> itxt(kKeyword.begin(), kKeyword.end());
    itxt.insert(itxt.end(), {0, 0, 0, 0, 0});
    itxt.insert(itxt.end(), text.begin(), text.end());
    chunk("iTXt", itxt);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

LevelWrite writeLevelFile(const std::filesystem::path& path, const EditorLevel& level, bool won) {
    const std::vector<uint8_t> bytes = encodeLevelFile(level, won);
    LevelWrite out;
    std::string reason;
    int err = 0;
    if (!engine::writeFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                 reason, &err)) {
        // A file too big for the quota is a full disk to the player too.
        bool full = err == ENOSPC || err == EFBIG;
#ifdef EDQUOT
        full = full || err == EDQUOT;
#endif
        out.error = full ? FileError::DiskFull : FileError::SaveFailed;
        out.detail = reason;
        engine::Log::error("editor: cannot save the level \"" + path.string() + "\" (" + fileErrorCode(out.error) +
                           "): " + reason + "; the file before it is kept");
        return out;
    }
    // Reached only after a good write. The hook may be unset, so it is tested before the call.
    if (const auto& persist = engine::PrefStore::instance().afterWrite()) persist();
    return out;
}

} // namespace game::editor
