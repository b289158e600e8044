#include "engine/backend/sdl/SdlAudio.h"

#include <cmath>
#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A ticket is (serial << 8) | mixer channel: the channel can be read back, and
// the serial tells a playback apart from a later one on the same channel.
constexpr int kChannelBits = 8;
static_assert(SdlMixerDevice::kChannels <= (1 << kChannelBits));

int mixVolume(float v) {
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<int>(std::lround(c * MIX_MAX_VOLUME));
}
} // namespace

SdlMixerDevice::~SdlMixerDevice() { close(); }

bool SdlMixerDevice::open() {
    if (open_) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    mixInit_ = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::info(std::string("sound: no OGG decoder (") + Mix_GetError() + "), WAV only");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = Mix_GetError();
        close();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, -1);
    open_ = true;
    return true;
}

void SdlMixerDevice::close() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_)
            if (c) Mix_FreeChunk(c);
        chunks_.clear();
        owner_.clear();
        Mix_CloseAudio();
        open_ = false;
    }
    if (mixInit_) {
        Mix_Quit();
        mixInit_ = false;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

AudioDevice::Chunk SdlMixerDevice::loadChunk(const std::vector<uint8_t>& bytes) {
    if (!open_ || bytes.empty()) return -1;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decodes into its own buffer. We close the stream ourselves: the mixer
    // forgets to on some refusals.
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!c) {
        Log::error(std::string("sound: mixer cannot decode a clip: ") + Mix_GetError());
        return -1;
    }
    chunks_.push_back(c);
    return static_cast<Chunk>(chunks_.size() - 1);
}

double SdlMixerDevice::chunkSeconds(Chunk chunk) const {
    if (chunk < 0 || static_cast<size_t>(chunk) >= chunks_.size()) return 0;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0 || freq <= 0 || channels <= 0) return 0;
    const double frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
    return chunks_[static_cast<size_t>(chunk)]->alen / frameBytes / freq;
}

AudioDevice::Channel SdlMixerDevice::play(Chunk chunk, bool loop, float volume) {
    if (!open_ || chunk < 0 || static_cast<size_t>(chunk) >= chunks_.size()) return -1;
    // Pick the channel ourselves so its volume is set before the first sample.
    // A paused channel counts as playing, so a held sound keeps its channel.
    int ch = -1;
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) == 0) {
            ch = i;
            break;
        }
    if (ch < 0) return -1; // every channel busy: this one stays silent
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, chunks_[static_cast<size_t>(chunk)], loop ? -1 : 0) < 0) return -1;
    const Channel ticket = (nextTicket_++ << kChannelBits) | ch;
    owner_[static_cast<size_t>(ch)] = ticket;
    return ticket;
}

int SdlMixerDevice::owned(Channel channel) const {
    if (!open_ || channel < 0) return -1;
    const int ch = static_cast<int>(channel & ((1 << kChannelBits) - 1));
    if (ch >= kChannels || owner_[static_cast<size_t>(ch)] != channel) return -1;
    return ch;
}

void SdlMixerDevice::pause(Channel channel) {
    if (int ch = owned(channel); ch >= 0) Mix_Pause(ch);
}

void SdlMixerDevice::resume(Channel channel) {
    if (int ch = owned(channel); ch >= 0) Mix_Resume(ch);
}

void SdlMixerDevice::stop(Channel channel) {
    if (int ch = owned(channel); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[static_cast<size_t>(ch)] = -1;
    }
}

void SdlMixerDevice::setVolume(Channel channel, float volume) {
    if (int ch = owned(channel); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlMixerDevice::isPlaying(Channel channel) const {
    const int ch = owned(channel);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool SdlMixerDevice::tryOpen() {
    // Once is enough: a second mixer over the open one would close it on exit.
    if (auto* open = dynamic_cast<SdlMixerDevice*>(&Audio::device()); open && open->open_) return true;
    auto dev = std::make_shared<SdlMixerDevice>();
    if (dev->open()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::info(std::string("sound: mixer open on \"") + (driver ? driver : "?") + "\"");
        Audio::setDevice(std::move(dev));
        return true;
    }
    Log::info("sound: no sound device (" + dev->error() + "), playing silently");
    Audio::setDevice(nullptr);
    return false;
}

} // namespace engine
