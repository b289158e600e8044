// Sound file headers, read without a sound card: the logical length of every
// playback comes from here, so it must not depend on the device.
#include <cstring>

#include "engine/audio/Audio.h"

namespace engine {

namespace {

// Little-endian, with no bounds check: the caller makes sure that the bytes exist. The same holds
// for u32 and u64.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint64_t u64(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint64_t>(u32(b, at)) | (static_cast<uint64_t>(u32(b, at + 4)) << 32);
}
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

} // namespace

AudioClip::AudioClip(std::string path, std::string file, Format format, std::vector<uint8_t> bytes,
                     double seconds)
    : path_(std::move(path)), file_(std::move(file)), format_(format), bytes_(std::move(bytes)),
      seconds_(seconds) {}

bool AudioClip::parseWav(const std::vector<uint8_t>& b, WavInfo& out, std::string& error) {
    out = WavInfo{};
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    // Each chunk is a 4-byte tag, a 4-byte length and a body. fmt and data are accepted in either
    // order, other chunks are skipped, and the walk ends once both are found.
    while (pos + 8 <= b.size() && !(haveFmt && haveData)) {
        const uint32_t len = u32(b, pos + 4);
        const size_t body = pos + 8;
        const size_t room = b.size() - body;
        if (tagAt(b, pos, "fmt ")) {
            if (len < 16 || room < 16) {
                error = "fmt chunk too short";
                return false;
            }
            out.format = u16(b, body);
            out.channels = u16(b, body + 2);
            // A rate too large for int turns negative here and fails the range check below.
            out.sampleRate = static_cast<int>(u32(b, body + 4));
            out.bitsPerSample = u16(b, body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (out.format == kExtensible && len >= 40 && room >= 40) out.format = u16(b, body + 24);
            haveFmt = true;
        } else if (tagAt(b, pos, "data")) {
            out.dataOffset = body;
            // Writers that stream often leave the size open (0xFFFFFFFF):
            // take what is there.
            out.dataBytes = len <= room ? len : room;
            haveData = true;
        }
        // A chunk that claims more than is left must be the last; going on would put pos past the
        // end.
        if (len > room) break;
        // Example: a chunk at 12 with length 5 has its body at 20, and the next chunk starts at
        // 26, after one pad byte.
        pos = body + len + (len & 1u); // chunks are padded to even sizes
    }
    if (!haveFmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    const int bits = out.bitsPerSample;
    const bool pcm = out.format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = out.format == kFloat && bits == 32;
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(out.format) + " with " +
                std::to_string(bits) + " bits";
        return false;
    }
    if (out.channels < 1 || out.channels > 8) {
        error = "bad channel count " + std::to_string(out.channels);
        return false;
    }
    if (out.sampleRate < 1 || out.sampleRate > 384000) {
        error = "bad sample rate " + std::to_string(out.sampleRate);
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(out.channels) * static_cast<size_t>(bits / 8);
    // The whole-number division drops an incomplete last frame. Example: 16-bit stereo has 4-byte
    // frames, so 176400 bytes at 44100 Hz are 44100 frames, or 1 s. The checks above keep both
    // divisors from being zero.
    out.seconds = static_cast<double>(out.dataBytes / frameBytes) / out.sampleRate;
    return true;
}

bool AudioClip::parseOgg(const std::vector<uint8_t>& b, double& seconds, std::string& error) {
    seconds = 0;
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader || !tagAt(b, 0, "OggS") || b[4] != 0) {
        error = "not an Ogg stream";
        return false;
    }
    const uint32_t serial = u32(b, 14);
    const size_t segments = b[26];
    // The first packet follows the fixed header and a table with one byte per segment: with 30
    // segments it starts at 57.
    const size_t packet = kPageHeader + segments;
    if (packet > b.size()) {
        error = "first Ogg page truncated";
        return false;
    }
    // Granule positions count samples at the stream's rate (Opus: always
    // 48 kHz, less the pre-skip).
    double rate = 0, skip = 0;
    if (tagAt(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
        rate = u32(b, packet + 12);
    } else if (tagAt(b, packet, "OpusHead") && packet + 12 <= b.size()) {
        rate = 48000;
        skip = u16(b, packet + 10);
    }
    // Success with seconds still 0 makes Audio::load ask the device for the length.
    if (rate <= 0) return true; // some other codec: length unknown
    // Searches backwards, so the first match is the last usable page. It starts 27 bytes before
    // the end, leaving room for a whole header: in a file of 100 bytes the first i is 73.
    for (size_t i = b.size() - kPageHeader + 1; i-- > 0;) {
        if (b[i] != 'O' || !tagAt(b, i, "OggS") || b[i + 4] != 0) continue;
        const uint64_t granule = u64(b, i + 6);
        // Skips pages of other streams in the file and pages on which no packet ends, marked by a
        // granule of all ones; an earlier page then gives the length.
        if (u32(b, i + 14) != serial || granule == ~uint64_t{0}) continue;
        const double samples = static_cast<double>(granule) - skip;
        // Example: an Opus granule of 96312 with a pre-skip of 312 leaves 96000 samples, or 2 s at
        // 48 kHz. A granule not above the skip gives 0, the same as an unknown length.
        seconds = samples > 0 ? samples / rate : 0;
        return true;
    }
    return true;
}

} // namespace engine
