// The store under the faults a phone meets: the process killed in the middle
// of a save, and a disk that fills up. After either the store parses and
// holds the old values or the new ones, never a mixture, and a save that
// failed is made again once it can be.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const char* stem) {
    std::string name = stem;
    name += "-XXXXXX";
    std::string tmpl = (fs::temp_directory_path() / name).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text a round stores beside its number: long enough that a save takes
// several writes, so kills land inside them.
std::string payload(int32_t n) { return "round " + std::to_string(n) + " " + std::string(6000, 'x'); }

size_t linesWith(const std::string& needle) {
    size_t n = 0;
    for (const auto& l : Log::ring()) n += l.text.find(needle) != std::string::npos;
    return n;
}

// A child saves in a loop, each save one step on from what it found, and is
// killed at a random moment. STEEL_KILL_ROUNDS sets the number of kills
// (1000 for the long run; a few hundred by default).
TEST(PrefStoreFaults, AStoreKilledMidSaveHoldsTheOldOrTheNewValues) {
    const char* env = std::getenv("STEEL_KILL_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 300;
    const fs::path dir = freshFolder("steel-kill");
    std::mt19937 rng(20261225);
    int32_t last = 0;
    int advanced = 0, midSave = 0;
    // The temporary a save writes, as it was: a kill inside a save leaves a
    // new one (one left by an earlier kill does not count again).
    auto tempStamp = [&dir] {
        struct stat st {};
        if (::stat((dir / "prefs.json.tmp").c_str(), &st) != 0) return std::string();
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_size);
    };
    // An entry of a newer game's: every save writes it again, so no kill may lose it.
    const std::string future = R"({"float": 1.50, "at": [2, 1]})";
    std::ofstream(dir / "prefs.json") << R"({"version": 1, "values": {"Future": )" << future << "}}";
    for (int round = 0; round < rounds; ++round) {
        const std::string tempBefore = tempStamp();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            Log::setQuiet(true);
            PrefStore s;
            s.open(dir);
            // The store is open: from here on the kill lands among the saves.
            const char go = 1;
            (void)!::write(ready[1], &go, 1);
            for (int32_t n = s.getInt("n") + 1;; ++n) {
                s.setInt("n", n);
                s.setString("text", payload(n));
                s.save();
            }
        }
        ::close(ready[1]);
        char go = 0;
        const bool opened = ::read(ready[0], &go, 1) == 1;
        ::close(ready[0]);
        if (!opened) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            FAIL() << "the child did not open the store";
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 3000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string tempAfter = tempStamp();
        midSave += !tempAfter.empty() && tempAfter != tempBefore; // killed between writing and renaming

        Log::setQuiet(true);
        Log::clearRing();
        PrefStore check;
        ASSERT_TRUE(check.open(dir));
        Log::setQuiet(false);
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        ASSERT_FALSE(Log::contains("cannot read")) << readBytes(dir / "prefs.json");
        ASSERT_EQ(check.unreadEntries().count("Future"), 1u) << readBytes(dir / "prefs.json");
        ASSERT_EQ(check.unreadEntries().at("Future"), future);
        const int32_t n = check.getInt("n");
        ASSERT_GE(n, last) << "a value went back";
        if (n > 0) {
            ASSERT_EQ(check.getString("text"), payload(n)) << "the two values come from different saves";
        }
        advanced += n > last;
        last = n;
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_TRUE(e.path().filename() == "prefs.json" || e.path().filename() == "prefs.json.tmp")
                << e.path();
    }
    std::printf("[ kill test ] %d kills, %d in the middle of a save, %d with a newer store, %d saves in all\n",
                rounds, midSave, advanced, last);
    EXPECT_GT(advanced, 0) << "no kill came after a save: the test proves nothing";
    EXPECT_GT(midSave, 0) << "no kill came inside a save: the test proves nothing";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Two ways to run out of room: a real small file system (when this process
// may mount one) and a write cut short part way by the file size limit,
// which any process can set on itself.
class Room {
public:
    virtual ~Room() = default;
    virtual bool prepare(const fs::path& dir) = 0; // false: not possible here
    virtual void fill() = 0;
    virtual void free() = 0;
};

class SmallFileSystem : public Room {
public:
    bool prepare(const fs::path& dir) override {
        if (::mount("steel-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        dir_ = dir;
        return true;
    }
    void fill() override {
        std::ofstream f(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (f.write(block.data(), static_cast<std::streamsize>(block.size()))) f.flush();
    }
    void free() override { fs::remove(dir_ / "filler"); }
    ~SmallFileSystem() override {
        if (!dir_.empty()) ::umount2(dir_.c_str(), MNT_DETACH);
    }
private:
    fs::path dir_;
};

class WriteLimit : public Room {
public:
    bool prepare(const fs::path&) override { return ::getrlimit(RLIMIT_FSIZE, &saved_) == 0; }
    void fill() override {
        // Past 1000 bytes a write fails (EFBIG) instead of raising SIGXFSZ.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved_;
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    void free() override { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    ~WriteLimit() override {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, SIG_DFL);
    }
private:
    rlimit saved_{};
};

TEST(PrefStoreFaults, AFullDiskKeepsTheOldStoreLogsOnceAndSavesWhenThereIsRoom) {
    for (const bool mounted : {true, false}) {
        SCOPED_TRACE(mounted ? "a full small file system" : "a write cut short part way");
        const fs::path dir = freshFolder("steel-full");
        std::unique_ptr<Room> room;
        if (mounted) room = std::make_unique<SmallFileSystem>();
        else room = std::make_unique<WriteLimit>();
        if (!room->prepare(dir)) {
            std::printf("[ full disk ] cannot mount a small file system here; the write limit stands in\n");
            fs::remove_all(dir);
            continue;
        }
        Log::setQuiet(true);
        Log::clearRing();
        {
            PrefStore s;
            ASSERT_TRUE(s.open(dir));
            s.setString("text", "old");
            ASSERT_TRUE(s.save());
            const std::string old = readBytes(dir / "prefs.json");

            s.setString("text", payload(1));
            room->fill();
            EXPECT_FALSE(s.save());
            EXPECT_FALSE(s.save()) << "still no room";
            const std::string afterFail = readBytes(dir / "prefs.json");
            room->free();
            EXPECT_EQ(afterFail, old) << "the old store is untouched";
            EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp")) << "no half-written temporary left";
            EXPECT_EQ(linesWith("cannot save"), 1u) << "one line for the failure, not one per try";
            EXPECT_EQ(s.getString("text"), payload(1)) << "the new value waits in memory";

            EXPECT_TRUE(s.save());
            EXPECT_TRUE(Log::contains("saved \"" + (dir / "prefs.json").string() + "\" again"));
        }
        PrefStore next;
        next.open(dir);
        EXPECT_EQ(next.getString("text"), payload(1));
        Log::setQuiet(false);
        room.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace
