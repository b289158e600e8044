/*
 * Keeps each sound source's playing state on the engine clock and makes the installed audio device
 * follow it. Calls such as play and pause change the logical state first; syncDevice then compares
 * it with what the device was last told and sends the difference. AudioSystem repeats settle and
 * syncDevice for its live sources at two points of the frame, which ends finished one-shots and
 * applies the listener's pause and volume. Clips are cached by path, and a generation counter
 * raised by setDevice marks chunks and channels of an earlier device as stale.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Clocks are sums of frame times: sixty frames of 1/60 s must end a 1 s clip
// whatever the rounding.
constexpr double kClockSlack = 1e-6;
// Length assumed for an Ogg stream whose headers do not tell it.
constexpr double kUnknownLength = 1.0;

struct DeviceSlot {
    std::shared_ptr<AudioDevice> device = std::make_shared<NullAudioDevice>();
};
DeviceSlot& slot() {
    static DeviceSlot s;
    return s;
}
// Beside the slot, constant-initialised: every sound source asks it every
// frame, and a function-local static is a guard test per call.
uint64_t gDeviceGeneration = 1;

std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& clipCache() {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

bool isNullDevice(AudioDevice& d) { return dynamic_cast<NullAudioDevice*>(&d) != nullptr; }

} // namespace

std::shared_ptr<AudioClip> Audio::load(const std::string& path) {
    for (const char* ext : {".wav", ".ogg"}) {
        const std::string file = path + ext;
        auto bytes = Assets::readFile(file);
        if (!bytes) continue;
        std::string error;
        if (ext[1] == 'w') {
            WavInfo info;
            if (!AudioClip::parseWav(*bytes, info, error)) {
                Log::error("sound \"" + file + "\": " + error + "; it stays silent");
                return nullptr;
            }
            return std::make_shared<AudioClip>(path, file, AudioClip::Format::Wav, std::move(*bytes),
                                               info.seconds);
        }
        double seconds = 0;
        if (!AudioClip::parseOgg(*bytes, seconds, error)) {
            Log::error("sound \"" + file + "\": " + error + "; it stays silent");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(path, file, AudioClip::Format::Ogg, std::move(*bytes),
                                                seconds);
        // The headers gave no length, so the device loads the clip and is asked. With the null
        // device the chunk is -1 and the clip counts as 1 s. The answer stays with the clip, also
        // after a change of device.
        if (seconds <= 0) {
            const AudioDevice::Chunk chunk = Audio::chunkOf(*clip);
            const double told = chunk >= 0 ? Audio::device().chunkSeconds(chunk) : 0;
            clip->seconds_ = told > 0 ? told : kUnknownLength;
            if (told <= 0)
                Log::info("sound \"" + file + "\": length unknown, counted as 1 s");
        }
        return clip;
    }
    Log::error("sound \"" + path + "\": no .wav or .ogg file; it stays silent");
    return nullptr;
}

// ---- device and clips ---------------------------------------------------------

void Audio::setDevice(std::shared_ptr<AudioDevice> device) {
    DeviceSlot& s = slot();
    s.device = device ? std::move(device) : std::make_shared<NullAudioDevice>();
    // Chunk and channel numbers mean something only on the device that gave them; the new
    // generation keeps sources from using old numbers on the new device.
    ++gDeviceGeneration;
}

AudioDevice& Audio::device() { return *slot().device; }
uint64_t Audio::deviceGeneration() { return gDeviceGeneration; }

std::shared_ptr<const AudioClip> Audio::clip(const std::string& path) {
    auto& cache = clipCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> c = load(path);
    cache.emplace(path, c);
    return c;
}

// Sources share ownership of the clip they started, so a running playback keeps its bytes; the
// next play loads the path again.
void Audio::clearClips() { clipCache().clear(); }

AudioDevice::Chunk Audio::chunkOf(const AudioClip& clip) {
    const uint64_t gen = deviceGeneration();
    if (clip.chunkDevice_ != gen) {
        // Marked before the load, so a refusal (-1) is remembered too and is neither retried nor
        // logged again on this device.
        clip.chunkDevice_ = gen;
        clip.chunk_ = device().loadChunk(clip.bytes());
        if (clip.chunk_ < 0 && !isNullDevice(device()))
            Log::error("sound \"" + clip.file() + "\": the sound device cannot load it; it stays silent");
    }
    return clip.chunk_;
}

// ---- sound sources --------------------------------------------------------------

SoundSource::~SoundSource() {
    if (system_) system_->remove(this);
    // A channel from an earlier device is left alone, since its number could belong to another
    // playback on the present one.
    if (channel_ >= 0 && channelDevice_ == Audio::deviceGeneration()) Audio::device().stop(channel_);
}

void SoundSource::engineEnable() {
    // system_ must be set before play, which does nothing without it.
    system_ = &gameObject()->world().system<AudioSystem>();
    system_->add(this);
    if (playOnAwake) play();
}

void SoundSource::engineDisable() {
    stop();
    if (system_) system_->remove(this);
    system_ = nullptr;
}

double SoundSource::clock() const {
    return gameObject() ? gameObject()->world().time().unscaledTime : 0;
}

// Example: with elapsed_ 2, since_ 10 and now 10.5 a running source is at 2.5 s; a held one stays
// at 2. Loops are not wrapped here.
double SoundSource::rawTime(double now) const { return elapsed_ + (running_ ? now - since_ : 0); }

bool SoundSource::held() const { return paused_ || (AudioListener::pause && !ignoreListenerPause); }

// Worked out from the clock on each call, so isPlaying and time are right even before settle has
// cleared playing_.
bool SoundSource::ended() const {
    return playing_ && !loop && rawTime(clock()) + kClockSlack >= duration_;
}

void SoundSource::play() {
    if (!system_) return; // not live: nothing may sound
    auto c = Audio::clip(clip);
    if (!c) {
        stop();
        return;
    }
    clip_ = std::move(c);
    duration_ = clip_->duration();
    playing_ = true;
    paused_ = false;
    running_ = false;
    elapsed_ = 0;
    // The new serial is how syncDevice tells a restart from the playback it already started, even
    // with the same clip.
    ++playSerial_;
    settle();
    syncDevice();
}

void SoundSource::pause() {
    // Settling first lets a one-shot that has already run out end instead of being paused; the
    // second settle closes the running stretch at this moment.
    settle();
    if (!playing_ || paused_) return;
    paused_ = true;
    settle();
    syncDevice();
}

void SoundSource::unPause() {
    settle();
    if (!playing_ || !paused_) return;
    paused_ = false;
    settle();
    syncDevice();
}

void SoundSource::stop() {
    finish();
    syncDevice();
}

// Clears only the logical state. The device is told at the next syncDevice, which sees playing_
// false and stops the channel.
void SoundSource::finish() {
    playing_ = paused_ = running_ = false;
    elapsed_ = 0;
    duration_ = 0;
}

bool SoundSource::isPlaying() const { return playing_ && !paused_ && !ended(); }

double SoundSource::time() const {
    if (!playing_ || ended()) return 0;
    const double raw = rawTime(clock());
    if (!loop) return std::min(raw, duration_);
    if (duration_ <= 0) return 0;
    // Example: a 2 s loop at raw time 5 gives 1. At 3.9999999 the remainder is within the slack of
    // the end and counts as 0, the start of the next round.
    const double t = std::fmod(raw, duration_);
    return duration_ - t < kClockSlack ? 0 : t;
}

// Example: played at 10 and paused at 12, elapsed_ becomes 2; released at 20, since_ becomes 20,
// so at 21 the source is 3 s in.
void SoundSource::settle() {
    if (!playing_) return;
    const double now = clock();
    const double raw = rawTime(now);
    if (!loop && raw + kClockSlack >= duration_) {
        finish();
        return;
    }
    const bool run = !held();
    if (running_ && !run) {
        elapsed_ = raw;
        running_ = false;
    } else if (!running_ && run) {
        since_ = now;
        running_ = true;
    }
}

void SoundSource::syncDevice() {
    const uint64_t gen = Audio::deviceGeneration();
    if (channelDevice_ != gen) { // the device was replaced: its playbacks are gone
        channelDevice_ = gen;
        channel_ = -1;
        // No started playback has serial 0, because play raises playSerial_ first, so a source
        // still playing is started on the new device below.
        channelSerial_ = 0;
    }
    if (!playing_) { // most sources most frames
        if (channel_ >= 0) Audio::device().stop(channel_);
        channel_ = -1;
        return;
    }
    AudioDevice& dev = Audio::device();
    const bool hold = held();
    const float vol = clamp01(volume) * clamp01(AudioListener::volume);
    if (channelSerial_ != playSerial_) {
        if (channel_ >= 0) dev.stop(channel_);
        channel_ = -1;
        // Held from the start, nothing has played yet: start it once released.
        if (hold) return;
        const AudioDevice::Chunk chunk = clip_ ? Audio::chunkOf(*clip_) : -1;
        channel_ = chunk >= 0 ? dev.play(chunk, loop, vol) : -1;
        // Recorded even when the start failed, so a silent source does not try again every frame.
        channelSerial_ = playSerial_;
        channelPaused_ = false;
        channelVolume_ = vol;
        return;
    }
    if (channel_ < 0) return;
    if (hold != channelPaused_) {
        if (hold) dev.pause(channel_);
        else dev.resume(channel_);
        channelPaused_ = hold;
    }
    if (vol != channelVolume_) {
        dev.setVolume(channel_, vol);
        channelVolume_ = vol;
    }
}

// ---- system -----------------------------------------------------------------------

AudioSystem::~AudioSystem() {
    // Sources may outlive the system; a null pointer keeps their destructor from calling into it.
    for (SoundSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::add(SoundSource* s) {
    // Kept sorted by serial, which gives playing() its order; a source already in the list is not
    // added twice.
    auto at = std::lower_bound(sources_.begin(), sources_.end(), s,
                               [](const SoundSource* a, const SoundSource* b) { return a->serial() < b->serial(); });
    if (at == sources_.end() || *at != s) sources_.insert(at, s);
}

void AudioSystem::remove(SoundSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::afterLateUpdate(World&) {
    // Ends finished one-shots, applies the listener's pause and volume.
    for (SoundSource* s : sources_) {
        s->settle();
        s->syncDevice();
    }
}

void AudioSystem::frameEnd(World& w) { afterLateUpdate(w); }

std::vector<PlayingInfo> AudioSystem::playing() const {
    std::vector<PlayingInfo> out;
    for (const SoundSource* s : sources_) {
        if (!s->isPlaying()) continue;
        const GameObject* o = s->gameObject();
        // The path comes from the clip that was started, as the clip field may have been changed
        // since.
        out.push_back({o->name(), o->tag(), s->clip_ ? s->clip_->path() : s->clip, s->loop, s->time()});
    }
    return out;
}

nlohmann::ordered_json AudioSystem::dumpJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PlayingInfo& p : playing()) {
        nlohmann::ordered_json e;
        e["name"] = p.name;
        e["tag"] = p.tag;
        e["clip"] = p.clip;
        e["loop"] = p.loop;
        e["time"] = std::round(p.time * 1000) / 1000;
        list.push_back(std::move(e));
    }
    return list;
}

} // namespace engine
