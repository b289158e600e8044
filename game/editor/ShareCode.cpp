/*
 * Turns a level into a short typed code and back. Encoding packs the roster, the name and the
 * paintable cells into bytes, deflates them, puts a length before and a CRC-32 after, and writes
 * the result five bits to a character. Decoding undoes these steps in reverse and stops at the
 * first one that fails, with an error for the player and a log line. Both directions share the
 * alphabet, the byte order, the list of paintable cells and the layout rules, so a change to one
 * side needs the same change on the other.
 */
#include "game/editor/ShareCode.h"

#include <zlib.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/editor/LevelRules.h"
#include "game/localisation/Localisation.h"

namespace game::editor {

namespace {

// A character's place in this string is its five-bit value, so the order is part of the format:
// moving a letter changes what existing codes mean.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view kPrefix = "SB";
// The bytes before the cells: roster origin, five bytes of grades, the name's length.
constexpr size_t kHead = 7;
// An upper bound: it counts the full field, although the fixed cells are not written.
constexpr size_t kMaxRaw = kHead + EditorLevel::kMaxNameBytes + kCells;

// Gives the five-bit value of a character, or -1 outside the alphabet. 'h' is folded to 'H' and
// gives 17; 'U' has no look-alike digit here and gives -1.
int digitOf(char ch) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch == 'O') return 0;
    if (ch == 'I' || ch == 'L') return 1;
    const auto at = kAlphabet.find(ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool skipped(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '-'; }

// The inner call with Z_NULL yields zlib's starting value for the sum.
uint32_t crcOf(const std::vector<uint8_t>& bytes, size_t n) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(n)));
}

// The paintable cells, in index order: the code carries only these.
const std::vector<Cell>& paintable() {
    // Built once, on first use. The code holds no coordinates, so a cell is known only by its
    // place in this list; a change to what isFixed covers would shift the cells of codes already
    // handed out.
    static const std::vector<Cell> cells = [] {
        std::vector<Cell> v;
        for (int i = 0; i < kCells; ++i)
            if (!isFixed({i / kSide, i % kSide})) v.push_back({i / kSide, i % kSide});
        return v;
    }();
    return cells;
}

// The result carries no level, so a caller has to test ok() before reading it. The position stays
// 0 unless the refusal concerns one character.
CodeRead refuse(CodeError e, const std::string& why, int position = 0) {
    engine::Log::error(std::string("share code refused (") + codeErrorCode(e) + "): " + why);
    CodeRead r;
    r.error = e;
    r.position = position;
    return r;
}

} // namespace

const char* codeErrorCode(CodeError e) {
    switch (e) {
    case CodeError::None: return "none";
    case CodeError::Empty: return "empty";
    case CodeError::NotACode: return "not-a-code";
    case CodeError::Newer: return "newer";
    case CodeError::BadCharacter: return "bad-character";
    case CodeError::Cut: return "cut";
    case CodeError::BadCheck: return "bad-check";
    case CodeError::Broken: return "broken";
    }
    return "unknown";
}

const char* codeErrorTextKey(CodeError e) {
    switch (e) {
    case CodeError::None: return "";
    case CodeError::Empty: return "EditorCodeEmpty";
    case CodeError::NotACode: return "EditorCodeNotACode";
    case CodeError::Newer: return "EditorCodeNewer";
    case CodeError::BadCharacter: return "EditorCodeBadCharacter";
    case CodeError::Cut: return "EditorCodeCut";
    case CodeError::BadCheck: return "EditorCodeBadCheck";
    case CodeError::Broken: return "EditorCodeBroken";
    }
    return "EditorCodeNotACode";
}

std::string codeErrorText(const CodeRead& read) {
    if (read.ok()) return "";
    std::string text = Localisation::GetString(codeErrorTextKey(read.error));
    // Texts without the placeholder pass through unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(read.position));
    return text;
}

std::optional<std::string> encodeShareCode(const EditorLevel& level) {
    // decodeShareCode applies the same rules at its end, so a code made from a draft could not be
    // loaded anyway.
    if (!checkLevel(level.grid()).empty()) {
        engine::Log::error("share code: the level \"" + level.name() + "\" breaks a layout rule and is not shared");
        return std::nullopt;
    }
    // The level's bytes: who the roster came from, the grades two bits each,
    // the name, then one byte a paintable cell (its material), deflated.
    std::vector<uint8_t> raw;
    const Roster& r = level.roster();
    raw.push_back(static_cast<uint8_t>(r.fromShipped() ? (r.world - 1) * Roster::kLinesPerWorld + r.line : 0));
    for (int b = 0; b < 5; ++b) {
        uint8_t v = 0;
        // Grades run from 1 to 4 and are stored less one, the first in the lowest bits. Grades 1,
        // 2, 3, 4 become 0, 1, 2, 3 and pack to 0 + 4 + 32 + 192 = 228.
        for (int k = 0; k < 4; ++k) v = static_cast<uint8_t>(v | ((r.grades[static_cast<size_t>(b * 4 + k)] - 1) << (2 * k)));
        raw.push_back(v);
    }
    // This is byte 6, after the origin and five grade bytes; the decoder finds the end of the name
    // by it.
    raw.push_back(static_cast<uint8_t>(level.name().size()));
    raw.insert(raw.end(), level.name().begin(), level.name().end());
    for (Cell c : paintable()) raw.push_back(static_cast<uint8_t>(*level.material(c)));

    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())) + 16);
    z_stream z{};
    // Raw deflate: zlib's own header and sum would repeat what our check
    // does. A 1 KB window holds the whole level, and spares the 256 KB of
    // zlib's default that cost more than the packing.
    if (deflateInit2(&z, 9, Z_DEFLATED, -10, 2, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    // The whole input goes through in one call, so any result but Z_STREAM_END means the output
    // did not fit and there is no complete code to give.
    const int rc = deflate(&z, Z_FINISH);
    const size_t n = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;

    // [length of the packed level, 2 bytes][packed level][CRC-32 of the version and all before, 4 bytes]
    std::vector<uint8_t> bytes{static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n & 0xFF)};
    bytes.insert(bytes.end(), packed.begin(), packed.begin() + static_cast<long>(n));
    // The version is summed but not added to the bytes, since the prefix already shows it. The
    // decoder has to put the same byte in front before it sums.
    std::vector<uint8_t> checked{static_cast<uint8_t>(kShareCodeVersion)};
    checked.insert(checked.end(), bytes.begin(), bytes.end());
    const uint32_t crc = crcOf(checked, checked.size());
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(crc >> s));

    std::string out = std::string(kPrefix) + std::to_string(kShareCodeVersion);
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        // Bits wait in the low end of acc until there are five; old ones drift off the top
        // unharmed, as the mask takes five at a time. The bytes 255, 0 give the values 31, 28, 0
        // ("ZW0") and leave one bit over.
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(acc >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // The leftover bits are filled up with zeros on the right, which the decoder checks. In the
    // example the last bit becomes a fourth character, "0".
    if (bits > 0) out += kAlphabet[(acc << (5 - bits)) & 31];
    return out;
}

CodeRead decodeShareCode(std::string_view text) {
    if (text.size() > kMaxShareCodeChars)
        return refuse(CodeError::NotACode, std::to_string(text.size()) + " characters, far more than any code");
    size_t at = 0;
    while (at < text.size() && skipped(text[at])) ++at;
    if (at == text.size()) return refuse(CodeError::Empty, "no code given");
    auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
    // The length test guards the three reads after it. Spaces and dashes are skipped before the
    // prefix but not inside it, so "SB-1" is refused.
    if (text.size() - at < 3 || upper(text[at]) != 'S' || upper(text[at + 1]) != 'B' || text[at + 2] < '0' ||
        text[at + 2] > '9')
        return refuse(CodeError::NotACode, "it does not begin with SB and a version");
    // Tested before the rest is read, so a code of a later format is reported as newer and not as
    // mistyped.
    if (text[at + 2] - '0' > kShareCodeVersion)
        return refuse(CodeError::Newer, std::string("version ") + text[at + 2] + ", this game reads up to " +
                                            std::to_string(kShareCodeVersion));
    if (text[at + 2] - '0' < 1) return refuse(CodeError::NotACode, "version 0 is no version");

    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = at + 3; i < text.size(); ++i) {
        if (skipped(text[i])) continue;
        const int d = digitOf(text[i]);
        // The position counts characters of the text as given, prefix and skipped ones included:
        // in "SB1-U" the U is number 5.
        if (d < 0)
            return refuse(CodeError::BadCharacter, "character " + std::to_string(i + 1) + " is outside the alphabet",
                          static_cast<int>(i + 1));
        acc = (acc << 5) | static_cast<uint32_t>(d);
        bits += 5;
        // One byte at a time is enough: at most 7 bits are waiting, and five more make 12.
        if (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc >> (bits - 8)));
            bits -= 8;
        }
    }
    // Two length bytes and four check bytes are the least a code can have, and the length is read
    // next.
    if (bytes.size() < 2 + 4) return refuse(CodeError::Cut, std::to_string(bytes.size()) + " bytes, too few for a code");
    const size_t n = (size_t{bytes[0]} << 8) | bytes[1];
    // Must pass before the check is read, as its last byte sits at index 5 + n.
    if (bytes.size() < 2 + n + 4)
        return refuse(CodeError::Cut, "it says " + std::to_string(n) + " bytes of level and holds " +
                                          std::to_string(bytes.size() - 6));
    std::vector<uint8_t> checked{static_cast<uint8_t>(kShareCodeVersion)};
    checked.insert(checked.end(), bytes.begin(), bytes.begin() + static_cast<long>(2 + n));
    const uint32_t want = (uint32_t{bytes[2 + n]} << 24) | (uint32_t{bytes[3 + n]} << 16) |
                          (uint32_t{bytes[4 + n]} << 8) | uint32_t{bytes[5 + n]};
    // Extra characters after the check are a mistyped code too: whole bytes
    // past it, or a character more than the last byte needs.
    const bool tail = bits >= 5 || (acc & ((1u << bits) - 1)) != 0;
    if (crcOf(checked, checked.size()) != want || bytes.size() != 2 + n + 4 || tail)
        return refuse(CodeError::BadCheck, "the check does not match");

    // Data that unpacks to more than this buffer holds does not reach Z_STREAM_END and is refused
    // as broken.
    std::vector<uint8_t> raw(kMaxRaw + 1);
    z_stream z{};
    // The window size must be at least the encoder's, and the minus sign again says that there is
    // no zlib header.
    if (inflateInit2(&z, -10) != Z_OK) return refuse(CodeError::Broken, "cannot unpack");
    z.next_in = bytes.data() + 2;
    z.avail_in = static_cast<uInt>(n);
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    const int rc = inflate(&z, Z_FINISH);
    const size_t got = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return refuse(CodeError::Broken, "the level does not unpack");
    raw.resize(got);
    // The first test guards the read of raw[6]. The exact length demanded by the second lets the
    // loop over the cells below read without a bound of its own.
    if (raw.size() < kHead || raw.size() != kHead + raw[6] + paintable().size())
        return refuse(CodeError::Broken, "the level's bytes have the wrong length");

    Roster roster;
    for (int b = 0; b < 5; ++b)
        for (int k = 0; k < 4; ++k)
            roster.grades[static_cast<size_t>(b * 4 + k)] = static_cast<uint8_t>(1 + ((raw[static_cast<size_t>(1 + b)] >> (2 * k)) & 3));
    if (raw[0] > Roster::kWorlds * Roster::kLinesPerWorld) return refuse(CodeError::Broken, "no such roster line");
    if (raw[0] > 0) {
        roster.world = 1 + (raw[0] - 1) / Roster::kLinesPerWorld;
        roster.line = 1 + (raw[0] - 1) % Roster::kLinesPerWorld;
    }
    const std::string name(raw.begin() + kHead, raw.begin() + static_cast<long>(kHead + raw[6]));
    // A name that cleaning would alter is refused, so the level does not load under a name other
    // than the one in the code.
    if (raw[6] > EditorLevel::kMaxNameBytes || cleanName(name) != name)
        return refuse(CodeError::Broken, "the name is not one line of text");
    // The fixed cells are not in the code; they come from the blank level, and the loop paints the
    // others over it.
    EditorLevel level = EditorLevel::blank();
    level.setRoster(roster);
    level.setName(name);
    size_t i = kHead + raw[6];
    for (Cell c : paintable()) {
        const uint8_t m = raw[i++];
        if (m >= kMaterials) return refuse(CodeError::Broken, "a cell of no material");
        level.paint(c, static_cast<Material>(m));
    }
    // A matching check says only that the text arrived whole. The cells may still leave a spawn
    // without a way to the start.
    if (!checkLevel(level.grid()).empty()) return refuse(CodeError::Broken, "the level breaks a layout rule");
    CodeRead out;
    out.level = std::move(level);
    return out;
}

} // namespace game::editor
