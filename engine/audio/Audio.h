#pragma once
// Sound: clips, sound sources on scene objects, the global listener and the
// system that runs them.
//
// What the game sees of a sound (isPlaying, time) is kept here on the engine
// clock, World::time().unscaledTime, and never read back from the sound card:
// a one-shot stops "playing" when its duration has passed on that clock, and
// paused time does not count. So a run dumps the same bytes with a real
// device, SDL's dummy driver or no device at all; the device only follows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"

namespace engine {

// The sound card, or what stands in for it. Called on the main thread only.
// Every call must be harmless with a handle that failed (-1) or went stale.
class AudioDevice {
public:
    using Chunk = int;       // a loaded sound; -1 = none
    // One playback. A finished playback's ticket stays dead even when its
    // mixer channel is reused by another sound, so a late stop() from the old
    // owner cannot cut someone else's sound.
    using Channel = int64_t; // -1 = none

    virtual ~AudioDevice() = default;
    virtual bool open() = 0;
    virtual Chunk loadChunk(const std::vector<uint8_t>& bytes) = 0;
    // Seconds of sound in a loaded chunk; 0 when the device cannot tell.
    virtual double chunkSeconds(Chunk) const { return 0; }
    // volume 0..1
    virtual Channel play(Chunk chunk, bool loop, float volume) = 0;
    virtual void pause(Channel) = 0;
    virtual void resume(Channel) = 0;
    virtual void stop(Channel) = 0;
    virtual void setVolume(Channel, float volume) = 0;
    virtual bool isPlaying(Channel) const = 0;
};

// No sound card (headless runs, CI, a phone whose audio failed to open).
class NullAudioDevice final : public AudioDevice {
public:
    bool open() override { return true; }
    Chunk loadChunk(const std::vector<uint8_t>&) override { return -1; }
    Channel play(Chunk, bool, float) override { return -1; }
    void pause(Channel) override {}
    void resume(Channel) override {}
    void stop(Channel) override {}
    void setVolume(Channel, float) override {}
    bool isPlaying(Channel) const override { return false; }
};

struct WavInfo {
    int format = 0;        // 1 integer PCM, 3 float
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    size_t dataOffset = 0; // of the sample bytes in the file
    size_t dataBytes = 0;
    double seconds = 0;
};

// A sound asset, by path without extension ("sounds/shot" is
// assets/sounds/shot.wav, else .ogg). Holds the file's bytes so it can be
// handed to whatever device is installed, now or later.
class AudioClip {
public:
    enum class Format { Wav, Ogg };

    AudioClip(std::string path, std::string file, Format format, std::vector<uint8_t> bytes,
              double seconds);
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; } // with extension
    Format format() const { return format_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    double duration() const { return seconds_; }     // seconds

    // Header checks without a device. False, with the reason, when the bytes
    // are not a WAV we can play (RIFF/WAVE with fmt and data; PCM 8/16/24/32
    // or float 32, any rate and channel count).
    static bool parseWav(const std::vector<uint8_t>& bytes, WavInfo& out, std::string& error);
    // Ogg Vorbis or Opus: length from the stream header and the last page's
    // granule position. False when the bytes are not an Ogg stream; true with
    // seconds = 0 when the length cannot be told from the headers.
    static bool parseOgg(const std::vector<uint8_t>& bytes, double& seconds, std::string& error);

private:
    friend class Audio;
    std::string path_, file_;
    Format format_;
    std::vector<uint8_t> bytes_;
    double seconds_;
    mutable AudioDevice::Chunk chunk_ = -1;
    mutable uint64_t chunkDevice_ = 0; // Audio::deviceGeneration() the chunk belongs to
};

class Audio {
public:
    // Null installs a NullAudioDevice (the default). Playbacks on the old
    // device are abandoned; sources pick the new one up at their next play.
    static void setDevice(std::shared_ptr<AudioDevice> device);
    static AudioDevice& device();
    // Changes whenever the device is replaced.
    static uint64_t deviceGeneration();

    // Cached by path, failures too, so a missing sound is reported once.
    // Null, with a log line naming the path and the reason, when missing or
    // broken; its sources then stay silent and never count as playing.
    static std::shared_ptr<const AudioClip> clip(const std::string& path);
    static void clearClips();
    // The clip's chunk on the current device, loaded on first use.
    static AudioDevice::Chunk chunkOf(const AudioClip& clip);

private:
    static std::shared_ptr<AudioClip> load(const std::string& path);
};

// The ears of the scene: process-wide, read and written by name.
struct AudioListener {
    static inline float volume = 1;   // 0..1, scales every source
    // Holds every source that does not ignore it; clearing it lets them go on
    // where they were. A source paused on its own stays paused.
    static inline bool pause = false;
};

class AudioSystem;

// A sound on a scene object. Fields are set in the template or scene. It
// stops whenever it stops being live (object deactivated or destroyed,
// component disabled).
class SoundSource : public Component {
public:
    std::string clip;               // asset path without extension
    bool loop = false;              // the device takes it at play(); our clock reads it live
    float volume = 1;               // 0..1
    bool playOnAwake = false;       // plays each time it becomes live
    bool ignoreListenerPause = false;

    SoundSource() = default;
    explicit SoundSource(std::string clipPath, bool looping = false)
        : clip(std::move(clipPath)), loop(looping) {}
    ~SoundSource() override;

    // From the start, also when already playing or paused. Silent (and not
    // playing) when the component is not live or the clip cannot be loaded.
    void play();
    // Holds it where it is; only while playing.
    void pause();
    void unPause();
    void stop();
    // Started and neither stopped, ended nor paused on its own. A source held
    // by AudioListener::pause still counts as playing.
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_ && !ended(); }
    // Seconds into the clip (wrapped for a loop); 0 when stopped.
    double time() const;
    // Duration of the clip of the current playback; 0 when none.
    double clipLength() const { return playing_ ? duration_ : 0; }

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class AudioSystem;
    double clock() const;
    double rawTime(double clock) const;
    bool held() const;
    bool ended() const;
    // Brings the logical state up to the clock: ends a finished one-shot,
    // starts or closes the running stretch as pause and listener pause say.
    void settle();
    // Makes the device follow the logical state.
    void syncDevice();
    void finish();

    AudioSystem* system_ = nullptr;
    std::shared_ptr<const AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    bool running_ = false;  // a running stretch is open since since_
    double elapsed_ = 0;    // seconds played before since_
    double since_ = 0;
    double duration_ = 0;
    uint64_t playSerial_ = 0;

    // What the device was last told.
    AudioDevice::Channel channel_ = -1;
    uint64_t channelSerial_ = 0; // playSerial_ the channel was started for
    uint64_t channelDevice_ = 0;
    bool channelPaused_ = false;
    float channelVolume_ = -1;
};

struct PlayingInfo {
    std::string name;  // object
    std::string tag;
    std::string clip;
    bool loop = false;
    double time = 0;   // seconds into the clip
};

class AudioSystem : public System {
public:
    explicit AudioSystem(World&) {}
    ~AudioSystem() override;

    // Settles every source at the frame's clock: after lateUpdate, and again
    // after the end-of-frame work so a change made there counts at this
    // frame's time too, not the next one's.
    void afterLateUpdate(World&) override;
    void frameEnd(World&) override;

    // Playing sources (isPlaying), in creation order: the runner's dump
    // section "audio".
    std::vector<PlayingInfo> playing() const;
    // [{"name","tag","clip","loop","time"}...] in that key order, time
    // rounded to milliseconds.
    nlohmann::ordered_json dumpJson() const;

private:
    friend class SoundSource;
    void add(SoundSource* s);
    void remove(SoundSource* s);

    std::vector<SoundSource*> sources_; // live ones, by serial
};

} // namespace engine
