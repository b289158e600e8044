// Sound sources on a real world: what the game sees (isPlaying, time) runs on
// the engine clock, and the device only follows it.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Runs sound sources in small worlds stepped at a fixed 60 frames a second and checks what the
// game reads back against the frame count. makeWav and makeVorbis build sound files in memory with
// exactly known lengths, MemoryReader serves them, and RecordingDevice takes the sound card's
// place and lists the calls it gets. The asset reader, audio device, listener settings and log are
// shared by the whole process, so the Audio_ fixture sets them before a test and puts them back
// afterwards. The last test plays one scenario without and then with SDL's mixer and compares the
// dumps.
constexpr double kDt = 1.0 / 60;

// Low byte first, as RIFF and Ogg store numbers: 0x1234 becomes 34 12. Bits above the sixteenth
// are dropped, which put32 relies on for neither half since it splits the value itself.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 comes out as 78 56 34 12.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter tag must be padded by the caller,
// as "fmt " is with its space.
void putTag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// The defaults describe 4000 frames of one byte each, half a second; a test changes just the
// fields its case is about.
struct WavSpec {
    int rate = 8000;
    int channels = 1;
    int bits = 8;
    double seconds = 0.5;
    uint16_t format = 1;
    bool extensible = false;
    bool oddChunkFirst = false; // an odd-sized chunk before fmt, to test padding
    bool openDataSize = false;  // data size left at 0xFFFFFFFF, as streaming writers do
};

// Writes the header chunks in file order, then silence as sample data. The values are not checked,
// so a spec can ask for a header that parseWav has to refuse.
std::vector<uint8_t> makeWav(const WavSpec& s) {
    // Rounded down to whole frames: 0.25 s at 44100 Hz gives 11025, and with 4 bytes a frame 44100
    // bytes of data.
    const uint32_t frames = static_cast<uint32_t>(s.seconds * s.rate);
    // Integer division: 12-bit mono gives 1 byte a frame. With no channels it is 0, and the data
    // chunk is then empty.
    const uint32_t frameBytes = static_cast<uint32_t>(s.channels * s.bits / 8);
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 0); // the RIFF size is not trusted by anyone; leave it wrong
    putTag(b, "WAVE");
    if (s.oddChunkFirst) {
        putTag(b, "LIST");
        // The size says 3 though four bytes follow: RIFF chunks start at even offsets and the
        // padding byte is not counted. A parser that skips just 3 bytes would look for the next
        // tag one byte early.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    putTag(b, "fmt ");
    // The extensible form is the 16 basic bytes, a 2-byte extension size and the 22 bytes of the
    // extension: 40.
    put32(b, s.extensible ? 40 : 16);
    // 0xFFFE says that the real format stands further on, in the sub-format, where s.format is
    // written instead.
    put16(b, s.extensible ? 0xFFFE : s.format);
    put16(b, static_cast<uint32_t>(s.channels));
    put32(b, static_cast<uint32_t>(s.rate));
    put32(b, static_cast<uint32_t>(s.rate) * frameBytes);
    put16(b, frameBytes);
    put16(b, static_cast<uint32_t>(s.bits));
    if (s.extensible) {
        // 22 bytes follow: 2 for the valid bits, 4 for the channel mask and 16 for the sub-format
        // GUID.
        put16(b, 22);
        put16(b, static_cast<uint32_t>(s.bits));
        put32(b, 0);
        put16(b, s.format); // sub-format GUID, first two bytes
        b.insert(b.end(), 14, 0);
    }
    putTag(b, "data");
    put32(b, s.openDataSize ? 0xFFFFFFFFu : frames * frameBytes);
    // Silence in both widths: 8-bit WAV samples are unsigned with their middle at 128, 16-bit ones
    // are signed with theirs at 0.
    b.insert(b.end(), frames * frameBytes, s.bits == 8 ? 128 : 0);
    return b;
}

// One Ogg page header (no CRC: nobody here checks it) followed by `body`.
void oggPage(std::vector<uint8_t>& b, uint64_t granule, uint32_t serial, const std::vector<uint8_t>& body) {
    putTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    put32(b, static_cast<uint32_t>(granule));
    put32(b, static_cast<uint32_t>(granule >> 32));
    put32(b, serial);
    // Page sequence number and checksum, both left at zero.
    put32(b, 0);
    put32(b, 0);
    b.push_back(1);
    // The page has a one-entry segment table, so body must stay under 255 bytes: an entry of 255
    // means that the packet goes on, and a larger size would not fit the byte.
    b.push_back(static_cast<uint8_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// The length in seconds is lastGranule / rate, as the granule of a Vorbis page counts samples:
// 66150 at 22050 Hz is 3 s.
std::vector<uint8_t> makeVorbis(uint32_t rate, uint64_t lastGranule) {
    // Start of a Vorbis identification header: packet type 1, the codec name, four bytes of
    // version and 2 channels. The rate goes right behind it at offset 12, and zeros fill the
    // packet up to its 30 bytes.
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    put32(id, rate);
    id.resize(30, 0);
    std::vector<uint8_t> b;
    oggPage(b, 0, 7, id);
    // Half the final granule, so a length taken from the first audio page would come out at half.
    oggPage(b, lastGranule / 2, 7, std::vector<uint8_t>(40, 0x55));
    // For the three-second clip 999999 lies above the true 66150; taking the largest granule of
    // any stream would give about 45 s.
    oggPage(b, 999999, 8, std::vector<uint8_t>(10, 0)); // another stream's page: ignored
    oggPage(b, lastGranule, 7, std::vector<uint8_t>(40, 0x55));
    return b;
}

// Paths must match a key exactly, and an unknown one gives nullopt. The fixture keeps a pointer to
// the reader, so a test can add files after it has been installed.
class MemoryReader : public AssetReader {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::optional<std::vector<uint8_t>> read(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// Writes down what the sound card is told.
class RecordingDevice : public AudioDevice {
public:
    std::vector<std::string> calls;
    bool open() override { return true; }
    // Ignores the bytes and gives a new number to each load, from 0. The "chunk 0" in the expected
    // calls therefore also shows that sources with the same clip share one load.
    Chunk loadChunk(const std::vector<uint8_t>&) override { return nextChunk_++; }
    Channel play(Chunk chunk, bool loop, float volume) override {
        // Channels count up from 1 and are not reused, so the number in a recorded call tells
        // which start it belongs to.
        const Channel c = nextChannel_++;
        calls.push_back("play " + std::to_string(c) + " chunk " + std::to_string(chunk) +
                        (loop ? " loop" : "") + " vol " + vol(volume));
        return c;
    }
    void pause(Channel c) override { calls.push_back("pause " + std::to_string(c)); }
    void resume(Channel c) override { calls.push_back("resume " + std::to_string(c)); }
    void stop(Channel c) override { calls.push_back("stop " + std::to_string(c)); }
    void setVolume(Channel c, float v) override {
        calls.push_back("volume " + std::to_string(c) + " " + vol(v));
    }
    // False even while a source sounds. Tests on this device still expect sources to be playing,
    // so that state cannot come from the card.
    bool isPlaying(Channel) const override { return false; }
    // Empties the list as well, so the next comparison covers just the calls made since this one.
    std::vector<std::string> take() {
        auto out = calls;
        calls.clear();
        return out;
    }
private:
    // Whole percent, rounded: 0.25 becomes "25". Adding a half first keeps a float that lands just
    // below a whole number from being cut to the one beneath.
    static std::string vol(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
    Chunk nextChunk_ = 0;
    Channel nextChannel_ = 1;
};

using V = std::vector<std::string>;

// Lets a test act from inside a frame, during update. The function can be swapped between frames,
// and an empty one is skipped.
struct OnUpdate : Behaviour {
    std::function<void()> run;
    void update() override {
        if (run) run();
    }
};

// The world belongs to the test, but the reader, device, listener and log settings outlive it,
// which is why TearDown undoes what SetUp and the tests change.
class Audio_ : public ::testing::Test {
protected:
    std::shared_ptr<MemoryReader> reader = std::make_shared<MemoryReader>();
    World world;

    void SetUp() override {
        reader->files["sounds/half.wav"] = makeWav({}); // 0.5 s: 30 frames
        // A valid RIFF/WAVE start with no chunks behind it, so the file is found but parsing ends
        // without a fmt chunk.
        reader->files["sounds/broken.wav"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        reader->files["sounds/stream.ogg"] = makeVorbis(22050, 22050 * 3); // 3 s
        // One complete Ogg page whose four-byte body begins with another codec's mark in place of
        // the Vorbis header, so no sample rate can be read from it.
        reader->files["sounds/odd.ogg"] = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 'f', 'L', 'a', 'C'};
        // The reader is in place before the clip store is cleared, so lookups made by the test
        // read these files and not clips left from an earlier one.
        Assets::setReader(reader);
        Audio::clearClips();
        Audio::setDevice(nullptr);
        AudioListener::pause = false;
        AudioListener::volume = 1;
        Log::clearRing();
        Log::setQuiet(true);
    }
    void TearDown() override {
        Audio::setDevice(nullptr);
        Audio::clearClips();
        AudioListener::pause = false;
        AudioListener::volume = 1;
        Log::setQuiet(false);
        Assets::setReader(nullptr);
    }

    // The clip is named without an extension, which the lookup adds. The world owns the object, so
    // the pointer is good only until that object is destroyed.
    SoundSource* source(const std::string& name, const std::string& clip = "sounds/half", bool loop = false) {
        GameObject* o = world.createObject(name);
        auto* s = o->addComponent<SoundSource>(clip, loop);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kDt);
    }
};

enum class Act { None, Play, Pause, UnPause, Stop };
// Steps must be in ascending order of frame, since the clock does not go back. Two steps may share
// a frame, to check the state before and after an act.
struct Step {
    int frame;        // after this many frames have run in all
    Act act;
    bool playing;     // then isPlaying() is this
    int timeFrames;   // and time() is this many frames
};
struct Timeline {
    const char* name;
    bool loop;
    std::vector<Step> steps;
};

} // namespace

// All cases use the 30-frame clip. In "paused time does not count" the clip is held at 10 from
// frame 10 to 40, so its remaining 20 frames end at 60. The loop at frame 45 stands at 45 - 30 =
// 15, and at frame 90 it is back at 0.
TEST_F(Audio_, TimelinesOfPlayPauseUnPauseStopAndLoop) {
    const std::vector<Timeline> cases = {
        {"one-shot ends after its 30 frames", false,
         {{0, Act::Play, true, 0}, {15, Act::None, true, 15}, {29, Act::None, true, 29},
          {30, Act::None, false, 0}, {40, Act::UnPause, false, 0}}},
        {"paused time does not count", false,
         {{0, Act::Play, true, 0}, {10, Act::Pause, false, 10}, {40, Act::None, false, 10},
          {40, Act::UnPause, true, 10}, {55, Act::None, true, 25}, {60, Act::None, false, 0}}},
        {"play restarts a playing clip", false,
         {{0, Act::Play, true, 0}, {20, Act::Play, true, 0}, {45, Act::None, true, 25},
          {50, Act::None, false, 0}}},
        {"play restarts a paused clip", false,
         {{0, Act::Play, true, 0}, {10, Act::Pause, false, 10}, {20, Act::Play, true, 0},
          {30, Act::None, true, 10}}},
        {"stop forgets the position", false,
         {{0, Act::Play, true, 0}, {10, Act::Stop, false, 0}, {11, Act::UnPause, false, 0},
          {12, Act::Pause, false, 0}, {20, Act::None, false, 0}}},
        {"unPause without pause changes nothing", false,
         {{0, Act::Play, true, 0}, {10, Act::UnPause, true, 10}, {20, Act::None, true, 20}}},
        {"pause before play does nothing", false,
         {{0, Act::Pause, false, 0}, {5, Act::Play, true, 0}, {10, Act::None, true, 5}}},
        {"a loop wraps and keeps playing", true,
         {{0, Act::Play, true, 0}, {45, Act::None, true, 15}, {90, Act::None, true, 0},
          {100, Act::Pause, false, 10}, {200, Act::UnPause, true, 10}, {230, Act::Stop, false, 0}}},
    };
    for (const Timeline& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so frame numbers count from zero and no source of the
        // previous case is still there.
        World w;
        GameObject* o = w.createObject("s");
        auto* s = o->addComponent<SoundSource>("sounds/half", c.loop);
        int ran = 0;
        for (const Step& st : c.steps) {
            // ran carries over from step to step: after a step at 10, one at 40 runs 30 more
            // frames, and another at 40 runs none.
            for (; ran < st.frame; ++ran) w.runFrame(kDt);
            switch (st.act) {
                case Act::None: break;
                case Act::Play: s->play(); break;
                case Act::Pause: s->pause(); break;
                case Act::UnPause: s->unPause(); break;
                case Act::Stop: s->stop(); break;
            }
            SCOPED_TRACE("at frame " + std::to_string(st.frame));
            // Read straight after the act with no frame in between, so play, pause and stop must
            // show at once and not at the next update.
            EXPECT_EQ(s->isPlaying(), st.playing);
            EXPECT_NEAR(s->time(), st.timeFrames * kDt, 1e-9);
        }
    }
}

TEST_F(Audio_, ListenerPauseHoldsAllButIgnoringSourcesAndTheDeviceFollows) {
    auto dev = std::make_shared<RecordingDevice>();
    Audio::setDevice(dev);
    // The first three sources loop, so none of them runs out of its 30 frames while the test is
    // counting.
    SoundSource* plain = source("plain", "sounds/half", true);
    SoundSource* menu = source("menu", "sounds/half", true);
    menu->ignoreListenerPause = true;
    SoundSource* own = source("own", "sounds/half", true);
    plain->play();
    menu->play();
    own->play();
    frames(5);
    own->pause();
    frames(5);
    // Three starts and the one pause in the order they were made; frames in which nothing changes
    // tell the device nothing.
    EXPECT_EQ(dev->take(), (V{"play 1 chunk 0 loop vol 100", "play 2 chunk 0 loop vol 100",
                              "play 3 chunk 0 loop vol 100", "pause 3"}));

    // The pause menu sets the listener's pause from a click, inside a frame:
    // it takes hold at that frame's clock.
    auto* pauser = world.createObject("pauser")->addComponent<OnUpdate>();
    pauser->run = [] { AudioListener::pause = true; };
    frames(10);
    SoundSource* late = source("late");
    late->play(); // played under the pause: waits, from the top, for the release
    frames(5);
    EXPECT_TRUE(plain->isPlaying()); // held by the listener, not paused on its own
    // 10 frames before the pause, plus the one in which pauser sets it: the clock has already
    // moved on when update runs.
    EXPECT_NEAR(plain->time(), 11 * kDt, 1e-9);
    // 5 + 5 + 10 + 5 frames, still under 30, so the loop has not wrapped.
    EXPECT_NEAR(menu->time(), 25 * kDt, 1e-9);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_NEAR(own->time(), 5 * kDt, 1e-9);
    EXPECT_NEAR(late->time(), 0, 1e-9);
    // One call for 25 frames' worth of state: menu ignores the pause, own was paused on the device
    // before, and late has not been handed to it yet.
    EXPECT_EQ(dev->take(), (V{"pause 1"}));

    pauser->run = [] { AudioListener::pause = false; };
    frames(6);
    // The release also happens inside a frame, so of these 6 frames 5 count: 11 + 5 for plain and
    // 0 + 5 for late.
    EXPECT_NEAR(plain->time(), 16 * kDt, 1e-9);
    EXPECT_NEAR(late->time(), 5 * kDt, 1e-9);
    EXPECT_FALSE(own->isPlaying()); // paused on its own: stays paused
    // plain goes on in its old channel, while late gets its first play call only now and with it
    // channel 4.
    EXPECT_EQ(dev->take(), (V{"resume 1", "play 4 chunk 0 vol 100"}));

    // Global volume scales every source's own volume, held ones too.
    menu->volume = 0.5f;
    AudioListener::volume = 0.5f;
    frames(1);
    // menu gets 0.5 * 0.5 = 0.25, the others 1 * 0.5. Channel 3 is told too although own is
    // paused, so it will resume at the right level.
    EXPECT_EQ(dev->take(), (V{"volume 1 50", "volume 2 25", "volume 3 50", "volume 4 50"}));
}

TEST_F(Audio_, BecomingNotLiveStopsAndPlayOnAwakeStartsAgain) {
    struct Case {
        const char* name;
        // off and on get the parent, the object and its sources, and use whichever their case
        // needs. Both must leave the sources as live as they were before off.
        std::function<void(GameObject* parent, GameObject* self, const std::vector<SoundSource*>& s)> off, on;
    };
    const std::vector<Case> cases = {
        {"object deactivated", [](auto, GameObject* o, auto&) { o->setActive(false); },
         [](auto, GameObject* o, auto&) { o->setActive(true); }},
        {"parent deactivated", [](GameObject* p, auto, auto&) { p->setActive(false); },
         [](GameObject* p, auto, auto&) { p->setActive(true); }},
        {"components disabled", [](auto, auto, auto& ss) { for (auto* s : ss) s->setEnabled(false); },
         [](auto, auto, auto& ss) { for (auto* s : ss) s->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dev = std::make_shared<RecordingDevice>();
        Audio::setDevice(dev);
        World w;
        GameObject* parent = w.createObject("parent");
        // A child of parent, so the second case reaches the sources without touching their own
        // object.
        GameObject* self = w.createObject("self", parent);
        auto* plain = self->addComponent<SoundSource>("sounds/half", true);
        auto* awake = self->addComponent<SoundSource>("sounds/half", true);
        awake->playOnAwake = true; // too late for this life: set after it became live
        plain->play();
        for (int i = 0; i < 10; ++i) w.runFrame(kDt);
        c.off(parent, self, {plain, awake});
        EXPECT_FALSE(plain->isPlaying());
        plain->play(); // not live: refused
        c.on(parent, self, {plain, awake});
        EXPECT_FALSE(plain->isPlaying()); // stopped, not paused: nothing resumes it
        EXPECT_TRUE(awake->isPlaying());  // playOnAwake: plays each time it becomes live
        EXPECT_NEAR(awake->time(), 0, 1e-9);
        // Just awake is left in the list; plain neither kept its place nor got in through the
        // refused play.
        EXPECT_EQ(w.system<AudioSystem>().playing().size(), 1u);
        const V calls = dev->take();
        ASSERT_FALSE(calls.empty());
        // The first two calls are compared: plain's start and the stop that follows when it is no
        // longer live. What awake sends afterwards is left open.
        EXPECT_EQ(calls[0], "play 1 chunk 0 loop vol 100");
        EXPECT_EQ(calls[1], "stop 1");
    }
    // Destroyed objects are stopped at the end of the frame.
    auto dev = std::make_shared<RecordingDevice>();
    Audio::setDevice(dev);
    SoundSource* s = source("doomed");
    s->play();
    world.destroy(s->gameObject());
    frames(1);
    // The play call is there although the object was destroyed before its first frame ran, and the
    // stop comes with that frame.
    EXPECT_EQ(dev->take(), (V{"play 1 chunk 0 vol 100", "stop 1"}));
    EXPECT_TRUE(world.system<AudioSystem>().playing().empty());
}

// Each clip is played twice with a frame between, and the log must hold one line for it. The first
// and third names match no file; the second finds a .wav, so its message carries the full file
// name.
TEST_F(Audio_, MissingOrBrokenClipsLogOnceAndStaySilent) {
    struct Case {
        const char* clip;
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"sounds/nothing", "sound \"sounds/nothing\": no .wav or .ogg file"},
        {"sounds/broken", "sound \"sounds/broken.wav\": no fmt chunk"},
        {"../outside", "sound \"../outside\": no .wav or .ogg file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Lines from the previous clip must not be counted for this one.
        Log::clearRing();
        SoundSource* s = source("s", c.clip);
        s->play();
        frames(1);
        s->play();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0);
        int lines = 0;
        // Adds 1 for a ring line that contains the text and 0 otherwise, so other messages do not
        // disturb the count.
        for (const auto& l : Log::ring()) lines += l.text.find(c.logLine) != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    EXPECT_TRUE(world.system<AudioSystem>().playing().empty());
}

TEST_F(Audio_, OggLengthComesFromItsHeadersOrCountsAsOneSecond) {
    auto stream = Audio::clip("sounds/stream");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->format(), AudioClip::Format::Ogg);
    // The last page of the clip's own stream has granule 66150, and 66150 / 22050 is exactly 3.
    EXPECT_DOUBLE_EQ(stream->duration(), 3.0);
    auto odd = Audio::clip("sounds/odd"); // an Ogg stream of a codec we cannot measure
    // An unknown length still gives a usable clip with a nominal second, unlike a broken WAV,
    // which stays silent.
    ASSERT_TRUE(odd);
    EXPECT_DOUBLE_EQ(odd->duration(), 1.0);
    EXPECT_TRUE(Log::contains("sounds/odd.ogg\": length unknown"));
    // The .wav wins over an .ogg of the same name.
    reader->files["sounds/half.ogg"] = makeVorbis(8000, 8000);
    // This is the first lookup of the name in this test, so both files are there when the choice
    // is made.
    EXPECT_EQ(Audio::clip("sounds/half")->file(), "sounds/half.wav");
}

// Needs no fixture: parseWav works on the bytes it is given, without reader, device or world.
TEST(AudioClip, WavHeaders) {
    struct Case {
        const char* name;
        WavSpec wav;
        bool ok;
        double seconds;
        const char* error;
    };
    WavSpec cd;
    cd.rate = 44100;
    cd.channels = 2;
    cd.bits = 16;
    cd.seconds = 0.25;
    WavSpec ext = cd;
    ext.extensible = true;
    WavSpec padded;
    padded.oddChunkFirst = true;
    // Copied from padded, so this case has the odd chunk as well. The declared data size is
    // useless here; 0.5 s can only come from the 4000 bytes actually present.
    WavSpec open = padded;
    open.openDataSize = true;
    WavSpec twelve;
    twelve.bits = 12;
    WavSpec adpcm;
    adpcm.format = 2;
    // 16 bits is accepted for format 1, so the refusal in this case is down to the format alone.
    adpcm.bits = 16;
    WavSpec noChannels;
    noChannels.channels = 0;
    const std::vector<Case> cases = {
        {"8-bit mono 8 kHz", WavSpec{}, true, 0.5, ""},
        {"16-bit stereo 44.1 kHz", cd, true, 0.25, ""},
        {"extensible header", ext, true, 0.25, ""},
        {"odd chunk padded before fmt", padded, true, 0.5, ""},
        {"open data size", open, true, 0.5, ""},
        {"12-bit samples", twelve, false, 0, "unsupported sample format 1 with 12 bits"},
        {"compressed", adpcm, false, 0, "unsupported sample format 2 with 16 bits"},
        {"no channels", noChannels, false, 0, "bad channel count 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavInfo info;
        std::string error;
        EXPECT_EQ(AudioClip::parseWav(makeWav(c.wav), info, error), c.ok);
        // A case is judged by its length when it should parse and by its message when it should
        // not; the other field is a filler.
        if (c.ok) EXPECT_NEAR(info.seconds, c.seconds, 1e-12);
        else EXPECT_EQ(error, c.error);
    }
    // Cut short in the fmt chunk, and not a WAV at all.
    auto cut = makeWav({});
    // 12 bytes of RIFF header and 8 of chunk header leave 4 of the 16 bytes that the fmt chunk
    // promises.
    cut.resize(24);
    WavInfo info;
    std::string error;
    EXPECT_FALSE(AudioClip::parseWav(cut, info, error));
    EXPECT_EQ(error, "fmt chunk too short");
    EXPECT_FALSE(AudioClip::parseWav(makeVorbis(8000, 8000), info, error));
    EXPECT_EQ(error, "not a RIFF/WAVE file");
}

// The sources are started in the reverse of their creation order, so a list kept in starting order
// would fail.
TEST_F(Audio_, DumpListsPlayingSourcesInCreationOrder) {
    SoundSource* a = source("Sound - PlayerMove", "sounds/half", true);
    a->gameObject()->setTag("PlayerMove");
    SoundSource* b = source("Sound - BulletFired");
    SoundSource* c = source("SMove", "sounds/stream");
    c->gameObject()->setTag("SMove");
    c->play();
    b->play();
    a->play();
    frames(40);
    // b ended at frame 30, so this starts it afresh. After two more frames it stands at 2/60,
    // dumped as 0.033, while the looping a is at 42 - 30 = 12 frames, or 0.2.
    b->play();
    frames(2);
    c->pause(); // paused sources are not playing
    const std::string want =
        R"([{"name":"Sound - PlayerMove","tag":"PlayerMove","clip":"sounds/half","loop":true,"time":0.2},)"
        R"({"name":"Sound - BulletFired","tag":"Untagged","clip":"sounds/half","loop":false,"time":0.033}])";
    EXPECT_EQ(world.system<AudioSystem>().dumpJson().dump(), want);
    const auto list = world.system<AudioSystem>().playing();
    ASSERT_EQ(list.size(), 2u);
    // The list keeps the full precision; rounding to three decimals happens in the dump.
    EXPECT_NEAR(list[0].time, 12 * kDt, 1e-9);
}

namespace {
// A little of everything, dumped every frame.
std::string scenarioDumps() {
    World w;
    auto* motor = w.createObject("motor")->addComponent<SoundSource>("sounds/half", true);
    auto* shot = w.createObject("shot")->addComponent<SoundSource>("sounds/half");
    auto* menu = w.createObject("menu")->addComponent<SoundSource>("sounds/stream");
    menu->ignoreListenerPause = true;
    std::string out;
    for (int f = 0; f < 120; ++f) {
        if (f == 0) motor->play();
        // Restarts shot at 0, 25, 50, 75 and 100, before its 30 frames are over, except that the
        // listener's pause holds it from frame 60 to 90.
        if (f % 25 == 0) shot->play();
        if (f == 40) motor->pause();
        if (f == 50) motor->unPause();
        if (f == 60) {
            AudioListener::pause = true;
            menu->play();
        }
        if (f == 90) AudioListener::pause = false;
        w.runFrame(kDt);
        out += w.system<AudioSystem>().dumpJson().dump() + "\n";
    }
    return out;
}
} // namespace

// With SDL's dummy driver (as in CI) the mixer opens; where even that is
// missing it must fall back to silence. Either way nothing breaks, and what
// the game sees is the same as with no device at all.
TEST_F(Audio_, SdlMixerOpensOrFallsBack) {
    // The last argument 0 keeps a driver that is already set. This has to come before tryOpen,
    // which is when SDL chooses one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Taken before the mixer is opened, with the device as SetUp left it, to serve as the
    // reference.
    const std::string silent = scenarioDumps();
    // Shows that the reference holds real entries, so the comparison below is not between two runs
    // of empty lists.
    EXPECT_NE(silent.find(R"("name":"menu")"), std::string::npos);
    const bool opened = SdlMixerDevice::tryOpen();
    EXPECT_TRUE(Log::contains("sound: "));
    EXPECT_EQ(scenarioDumps(), silent);
    SoundSource* s = source("s");
    s->play();
    frames(3);
    EXPECT_TRUE(s->isPlaying()); // the logical state does not care which device it is
    if (!opened) {
        EXPECT_NE(dynamic_cast<NullAudioDevice*>(&Audio::device()), nullptr);
        GTEST_SKIP() << "no audio driver at all here";
    }
    // A cast to a reference throws when the type is wrong, so the test fails here if tryOpen
    // reported success with another device in place.
    auto& dev = dynamic_cast<SdlMixerDevice&>(Audio::device());
    EXPECT_TRUE(SdlMixerDevice::tryOpen());
    EXPECT_EQ(&Audio::device(), &dev); // the open mixer is kept, not stacked
    WavSpec oneSecond;
    oneSecond.seconds = 1;
    const auto chunk = dev.loadChunk(makeWav(oneSecond));
    ASSERT_GE(chunk, 0);
    // Within 10 ms rather than exact, which leaves room for the mixer converting the samples to
    // its own output format.
    EXPECT_NEAR(dev.chunkSeconds(chunk), 1.0, 0.01);
    // A negative number means the load failed, here for four bytes that are no sound file.
    EXPECT_LT(dev.loadChunk({'n', 'o', 'p', 'e'}), 0);

    // A stale owner must not touch the sound that took over its mixer channel.
    s->stop();
    const auto first = dev.play(chunk, false, 1);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(dev.isPlaying(first));
    dev.stop(first);
    EXPECT_FALSE(dev.isPlaying(first));
    // Looped, so it cannot end by itself before the checks; if it stops, a call with the old
    // number did it.
    const auto second = dev.play(chunk, true, 1);
    ASSERT_GE(second, 0);
    // The low eight bits name the mixer channel and the bits above tell its owners apart, so first
    // and second differ as whole values.
    EXPECT_EQ(second & 0xFF, first & 0xFF); // same mixer channel, new owner
    dev.stop(first);
    dev.pause(first);
    EXPECT_TRUE(dev.isPlaying(second));
    EXPECT_FALSE(dev.isPlaying(first));
    dev.stop(second);
    EXPECT_FALSE(dev.isPlaying(second));
    Audio::setDevice(nullptr); // closes the mixer
}
