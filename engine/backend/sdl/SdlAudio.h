#pragma once
// The sound card through SDL2_mixer. Install it with SdlMixerDevice::tryOpen()
// at start-up; without a sound card the game goes on with the null device.
// Before SDL_Quit, put the null device back (Audio::setDevice(nullptr)) so the
// mixer closes while SDL is still up.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    SdlMixerDevice() = default;
    ~SdlMixerDevice() override;
    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    // 44100 Hz stereo, 1024-frame buffer, 32 channels. False (see error())
    // when there is no usable sound card.
    bool open() override;
    Chunk loadChunk(const std::vector<uint8_t>& bytes) override;
    double chunkSeconds(Chunk chunk) const override;
    Channel play(Chunk chunk, bool loop, float volume) override;
    void pause(Channel channel) override;
    void resume(Channel channel) override;
    void stop(Channel channel) override;
    void setVolume(Channel channel, float volume) override;
    bool isPlaying(Channel channel) const override;

    const std::string& error() const { return error_; }

    // Opens the sound card and makes it Audio's device. Without one, logs one
    // info line, installs the null device and returns false.
    static bool tryOpen();

private:
    // The mixer channel a ticket still owns, or -1 when it went stale.
    int owned(Channel channel) const;
    void close();

    bool open_ = false;
    bool ownsSubsystem_ = false;
    bool mixInit_ = false;
    std::string error_;
    std::vector<Mix_Chunk*> chunks_;
    // Ticket of the playback last started on each mixer channel.
    std::vector<Channel> owner_;
    int64_t nextTicket_ = 1;
};

} // namespace engine
