// The preference store as the player's data sees it: what goes in comes back
// next session, and a broken file or folder never costs what was saved.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <nlohmann/json.hpp>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A missing file leaves the stream closed and gives an empty string, not an error, so a caller
// that must tell the two apart checks that the file exists first. Binary mode keeps line ends as
// they are on disk, which the byte-for-byte comparisons rely on.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must already exist, which is why tests that plant a file create dir_ first. Old
// content is cut off before writing, and the stream closes on return, so the bytes are in place
// before a store opens the file.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Bare names in a sorted set make the comparison independent of the order in which the folder is
// walked. The folder must exist, because the iterator throws otherwise.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The effective user is asked for, since that is the one permission checks go by. On other
// platforms the answer is false, so the read-only folder test is not skipped there.
bool runningAsRoot() {
#if defined(__unix__) || defined(__APPLE__)
    return ::geteuid() == 0;
#else
    return false;
#endif
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared by all tests of the process, so two fixtures get different folders, while the
        // process id keeps parallel runs apart. The first fixture made in process 4242 by a test
        // called Foo would use steel-prefs-Foo-4242-0.
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("steel-prefs-" + std::string(info->name()) + "-" +
#if defined(__unix__) || defined(__APPLE__)
                 std::to_string(::getpid()) + "-" +
#endif
                 std::to_string(counter++));
        // A folder of the same name can be left from a run that was killed before TearDown, and
        // process ids come round again.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The path is set but the folder is not created. Tests that call open() straight away
        // thereby also cover a first start, where the store has no folder yet.
        dir_ = root_ / "prefs";
        Log::setQuiet(true);
        // The ring outlives a single test, so lines of an earlier one could satisfy or spoil a
        // Log::contains check here.
        Log::clearRing();
    }
    void TearDown() override {
        Log::setQuiet(false);
        std::error_code ec;
        // A test that stops early can leave the folder read-only, and entries of such a folder
        // cannot be deleted, so the permissions come back before the removal. Errors go into ec
        // because dir_ may not exist and cleanup must not throw.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    fs::path dir_;
};

} // namespace

TEST_F(PrefStoreTest, ValuesSurviveIntoTheNextSession) {
    {
        // The inner scope destroys this store before the second one opens, so what the second
        // reads can come from nowhere but the file.
        PrefStore s;
        ASSERT_TRUE(s.open(dir_));
        s.setInt("HiScore", 20000);
        s.setInt("Min", INT32_MIN);
        s.setInt("Max", INT32_MAX);
        s.setString("Sound", "01");
        s.setString("Empty", "");
        s.setInt("11", 3);         // level numbers are used as keys
        s.setString("355", "x");
        s.setString("Имя", "Танкист 坦克"); // keys and values are UTF-8
        // A key holds one type at a time and the later write decides which. Both directions are
        // tried here, integer to text and text to integer, and read back in the second session.
        s.setInt("WasInt", 5);
        s.setString("WasInt", "now text");
        s.setString("WasText", "old");
        s.setInt("WasText", -7);
        s.setInt("Gone", 1);
        s.deleteKey("Gone");
        EXPECT_TRUE(s.dirty());
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.dirty());
        EXPECT_EQ(s.file(), dir_ / "prefs.json");
    }
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.getInt("HiScore"), 20000);
    EXPECT_EQ(s.getInt("Min"), INT32_MIN);
    EXPECT_EQ(s.getInt("Max"), INT32_MAX);
    EXPECT_EQ(s.getString("Sound"), "01");
    EXPECT_TRUE(s.hasKey("Empty"));
    EXPECT_EQ(s.getString("Empty"), "");
    EXPECT_EQ(s.getInt("11"), 3);
    EXPECT_EQ(s.getString("355"), "x");
    EXPECT_EQ(s.getString("Имя"), "Танкист 坦克");
    EXPECT_EQ(s.getString("WasInt"), "now text");
    EXPECT_EQ(s.getInt("WasText"), -7);
    EXPECT_FALSE(s.hasKey("Gone"));
    EXPECT_FALSE(s.dirty());
    // The order matters: the mistyped reads further down are expected to log, so this check has to
    // come before them. It covers both sessions, as the ring was last cleared in SetUp.
    EXPECT_FALSE(Log::contains("prefs:")) << "a clean round trip logs nothing";
    // Read as the other type: the default, and a line naming the key.
    EXPECT_EQ(s.getInt("WasInt"), 0);
    EXPECT_EQ(s.getString("WasText"), "");
    EXPECT_TRUE(Log::contains("\"WasInt\" holds a string"));
    EXPECT_TRUE(Log::contains("\"WasText\" holds an integer"));
}

TEST_F(PrefStoreTest, FileIsSortedIndentedJson) {
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    s.setString("Sound", "01");
    s.setInt("HiScore", 20000);
    s.setInt("10", 1);
    ASSERT_TRUE(s.save());
    // Keys come out in byte order, not in the order they were set: "10", "HiScore", "Sound", and
    // likewise "values" before "version". The wrapper around a value names its type, which keeps
    // the text "01" distinct from the integer 1. Any change of layout, even the last newline,
    // fails this comparison.
    EXPECT_EQ(readBytes(dir_ / "prefs.json"),
              "{\n"
              "  \"values\": {\n"
              "    \"10\": {\n"
              "      \"int\": 1\n"
              "    },\n"
              "    \"HiScore\": {\n"
              "      \"int\": 20000\n"
              "    },\n"
              "    \"Sound\": {\n"
              "      \"string\": \"01\"\n"
              "    }\n"
              "  },\n"
              "  \"version\": 1\n"
              "}\n");
}

TEST_F(PrefStoreTest, MissingAndMistypedKeysReadAsDefaults) {
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    s.setInt("Number", 4);
    s.setString("Text", "4");
    EXPECT_EQ(s.getString("Nothing"), "");
    EXPECT_EQ(s.getInt("Nothing"), 0);
    EXPECT_FALSE(s.hasKey("Nothing"));
    // Conversion is refused in both directions: the integer 4 does not read as the text "4", nor
    // the text "4" as the integer 4.
    EXPECT_EQ(s.getString("Number"), "");
    EXPECT_EQ(s.getInt("Text"), 0) << "a string is never read as a number";
}

TEST_F(PrefStoreTest, OnlyRealChangesMakeTheStoreDirty) {
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_FALSE(s.dirty());
    // Saving with nothing to write counts as success, so a caller need not ask dirty() first.
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json")) << "nothing changed, nothing written";

    s.setInt("A", 1);
    s.setString("B", "b");
    ASSERT_TRUE(s.save());
    // The engine saves after every frame with a change: same values are no change.
    s.setInt("A", 1);
    s.setString("B", "b");
    s.deleteKey("Missing");
    EXPECT_FALSE(s.dirty());

    s.deleteAll();
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.save());
    // A second store reads the file, which shows that the reset reached the disk and not just the
    // memory of the first store.
    PrefStore again;
    ASSERT_TRUE(again.open(dir_));
    EXPECT_FALSE(again.hasKey("A"));
    EXPECT_FALSE(again.hasKey("B"));
}

TEST_F(PrefStoreTest, UnreadableStoreIsSetAsideAndGameStartsWithDefaults) {
    struct Case {
        const char* what;
        // A std::string with an explicit length is needed because the garbage case begins with a
        // zero byte; as a plain C string it would end there and lose the rest of its 9 bytes.
        std::string bytes;
        bool newer = false; // the menu says the progress is kept, not gone
    };
    // The largest version, 18446744073709551615, is 2^64 - 1. Read as a signed 64-bit number it
    // would become -1 and pass for an old store, so the case demands an unsigned comparison.
    // Version 0 is refused as well, but without being reported as newer.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xff\x13 tank\x01", 9)},
        {"truncated", "{\"version\": 1, \"values\": {\"HiScore\": {\"int\": 2"},
        {"top level is a list", "[{\"HiScore\": {\"int\": 20000}}]"},
        {"values is a list", "{\"version\": 1, \"values\": [1, 2]}"},
        {"no version", "{\"values\": {\"HiScore\": {\"int\": 20000}}}"},
        {"newer version", "{\"version\": 2, \"values\": {\"HiScore\": {\"int\": 20000}}}", true},
        {"newest version there can be", "{\"version\": 18446744073709551615, \"values\": {}}", true},
        {"version 0", "{\"version\": 0, \"values\": {\"HiScore\": {\"int\": 20000}}}"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder starts empty for each case, so that the first file set aside gets the number
        // 1 again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "prefs.json";
        const fs::path broken1 = dir_ / "prefs.json.broken-1";
        const fs::path broken2 = dir_ / "prefs.json.broken-2";

        writeBytes(file, c.bytes);
        // The cases share the same paths, so a line left from the previous case would satisfy the
        // checks below.
        Log::clearRing();
        PrefStore s;
        // Success here means that the folder can be used, not that the old values were read. The
        // save failure test shows the other result, where the folder itself is blocked.
        EXPECT_TRUE(s.open(dir_));
        EXPECT_FALSE(s.hasKey("HiScore"));
        EXPECT_EQ(s.getInt("HiScore"), 0);
        EXPECT_TRUE(Log::contains(file.string())) << "the log names the file";
        EXPECT_TRUE(Log::contains(broken1.string())) << "and where it went";
        ASSERT_TRUE(fs::exists(broken1));
        EXPECT_EQ(readBytes(broken1), c.bytes) << "the old bytes are kept as they were";
        EXPECT_EQ(s.foundNewerStore(), c.newer);

        // The game goes on and saves over a clean slot.
        s.setInt("HiScore", 100);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(readBytes(broken1), c.bytes);

        // A second breakage never overwrites the first one set aside.
        writeBytes(file, c.bytes + "#2");
        Log::clearRing();
        PrefStore t;
        EXPECT_TRUE(t.open(dir_));
        EXPECT_FALSE(t.hasKey("HiScore"));
        EXPECT_TRUE(Log::contains(broken2.string()));
        EXPECT_EQ(readBytes(broken1), c.bytes);
        EXPECT_EQ(readBytes(broken2), c.bytes + "#2");
    }
}

TEST_F(PrefStoreTest, BadEntryIsSkippedAndTheRestLoads) {
    fs::create_directories(dir_);
    const std::string text = R"({
  "version": 1,
  "values": {
    "HiScore": {"int": 20000},
    "Float": {"int": 1.5},
    "Huge": {"int": 5000000000},
    "Wrapped": {"int": "12"},
    "Plain": "01",
    "Both": {"int": 1, "string": "1"},
    "Nothing": {},
    "Bool": {"bool": true},
    "Sound": {"string": "01"},
    "Lang": {"string": 7}
  }
})";
    writeBytes(dir_ / "prefs.json", text);
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.getInt("HiScore"), 20000);
    EXPECT_EQ(s.getString("Sound"), "01");
    // These are refused for different reasons: 5000000000 is above the 32-bit limit of 2147483647,
    // "Both" names two types at once, "Lang" has a number where text belongs. "Sound" stands after
    // seven of them in the file, so its loading shows that a bad entry does not end the reading.
    for (const char* bad : {"Float", "Huge", "Wrapped", "Plain", "Both", "Nothing", "Bool", "Lang"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.hasKey(bad));
        EXPECT_TRUE(Log::contains(std::string("\"") + bad + "\""));
    }
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.broken-1")) << "a good file with bad entries stays";
    EXPECT_EQ(readBytes(dir_ / "prefs.json"), text);
}

// What a newer game may write: each entry's text goes back into the file as
// it stood, through every save, while the entries this version knows are
// read and written as ever.
TEST_F(PrefStoreTest, EntriesThisVersionCannotReadSurviveEverySave) {
    struct Case {
        const char* key;
        std::string text;
    };
    // Most of these texts would change if they were parsed and written out anew: 1.50 would become
    // 1.5, the escaped letter and the spacing could be spelt differently, and the members of
    // "Both" could be reordered. "Indented" has closing brackets and escaped quotes inside a
    // string, which must not be taken for the entry's end. "Deep" nests 50000 lists, where a
    // recursive reader would need a call for each level.
    const Case cases[] = {
        {"Float", R"({"int": 1.50})"},
        {"Huge", R"({"int": 5000000000})"},
        {"List", R"([3, 1, {"z": null, "a": "\u00e9"}])"},
        {"Both", R"({"string": "1", "int": 1})"},
        {"Float64", R"({"float":1e300,"unit":"s"})"},
        {"Plain", R"("01")"},
        {"Nothing", "{}"},
        {"Indented", "{\n      \"float\": 2.25,\n      \"note\": \"a \\\"quoted\\\" ] } word\"\n    }"},
        {"Deep", std::string(50000, '[') + std::string(50000, ']')},
        {"Заметка", R"({"text": "Танкист 坦克"})"},
    };
    fs::create_directories(dir_);
    // The file opens with a UTF-8 byte order mark, which must not make it unreadable. "written" is
    // a member beside "values" that the store does not know, and its 1.0e3 has to keep that
    // spelling too.
    std::string file = "\xEF\xBB\xBF{\n  \"version\": 1,\n  \"written\": {\"by\": \"2.0\", \"at\": 1.0e3},\n"
                       "  \"values\": {\n    \"HiScore\": {\"int\": 25000}";
    for (const auto& c : cases) file += std::string(",\n    \"") + c.key + "\": " + c.text;
    file += "\n  }\n}\n";
    writeBytes(dir_ / "prefs.json", file);

    // `member` stands whole in `bytes`: on a line of its own, a comma or the
    // end of its object after it.
    auto holds = [](const std::string& bytes, const std::string& member) {
        const size_t at = bytes.find("\n" + member);
        const size_t end = at + 1 + member.size();
        return at != std::string::npos && end < bytes.size() && (bytes[end] == ',' || bytes[end] == '\n');
    };
    // Call this after a save, since it compares the store in memory with the file on disk. An
    // unread entry has a kind of its own, yet to the game it looks absent: hasKey is false and
    // getInt gives the default.
    auto expectKept = [&](const PrefStore& s) {
        const std::string bytes = readBytes(dir_ / "prefs.json");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(s.kind(c.key), PrefKind::Unread);
            EXPECT_FALSE(s.hasKey(c.key));
            EXPECT_EQ(s.getInt(c.key), 0);
            const auto kept = s.unreadEntries().find(c.key);
            // Guards the dereference below. A failed ASSERT leaves just this lambda, and the test
            // itself goes on.
            ASSERT_NE(kept, s.unreadEntries().end());
            EXPECT_EQ(kept->second, c.text);
            EXPECT_TRUE(holds(bytes, std::string("    \"") + c.key + "\": " + c.text)) << "its own text is in the file";
        }
        EXPECT_TRUE(holds(bytes, "  \"written\": {\"by\": \"2.0\", \"at\": 1.0e3}"));
        EXPECT_TRUE(nlohmann::json::accept(bytes));
    };
    {
        PrefStore s;
        ASSERT_TRUE(s.open(dir_));
        EXPECT_EQ(s.getInt("HiScore"), 25000);
        for (const auto& c : cases) EXPECT_TRUE(Log::contains(std::string("\"") + c.key + "\"")) << c.key;
        // A real change is needed here, because a save without one writes nothing and the planted
        // file would then pass the checks untouched.
        s.setInt("HiScore", 30000);
        s.setString("Sound", "01");
        ASSERT_TRUE(s.save());
        expectKept(s);
    }
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.getInt("HiScore"), 30000);
    // Again a changed value, to force a second write. This time the entries were read from the
    // store's own output, so losses that build up from save to save would show.
    s.setString("Sound", "00");
    ASSERT_TRUE(s.save());
    expectKept(s);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.broken-1"));
}

// Setting or deleting an unread entry's key is the game's choice and wins; a
// scratch session puts the entries back; a reset empties the file of them too.
TEST_F(PrefStoreTest, UnreadEntriesGiveWayOnlyToTheGamesOwnChanges) {
    fs::create_directories(dir_);
    writeBytes(dir_ / "prefs.json", R"({"version": 1, "values": {
        "Float": {"int": 1.5}, "List": [1], "Bool": {"bool": true}, "Keep": {"float": 2.5}}})");
    {
        PrefStore s;
        ASSERT_TRUE(s.open(dir_));
        // Inside the scratch session one unread entry is deleted and another overwritten. Both
        // must come back as unread, and the store must not count as changed.
        s.beginScratch();
        s.deleteKey("Keep");
        s.setInt("Float", 3);
        s.endScratch();
        EXPECT_EQ(s.kind("Keep"), PrefKind::Unread);
        EXPECT_EQ(s.kind("Float"), PrefKind::Unread);
        EXPECT_FALSE(s.dirty());

        s.setString("Float", "x");
        s.setInt("Bool", 1);
        s.deleteKey("List");
        EXPECT_TRUE(s.dirty());
        ASSERT_TRUE(s.save());
    }
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.getString("Float"), "x");
    EXPECT_EQ(s.getInt("Bool"), 1);
    EXPECT_EQ(s.kind("List"), PrefKind::Missing);
    // Comparing the whole map checks two things at once: "Keep" has its exact text, and the three
    // keys changed above have left no unread entry behind.
    EXPECT_EQ(s.unreadEntries(), (std::map<std::string, std::string>{{"Keep", R"({"float": 2.5})"}}));
    s.deleteAll();
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(dir_ / "prefs.json"), "{\n  \"values\": {},\n  \"version\": 1\n}\n");
}

// Every save writes the unread entries again; past the limit the file is
// copied aside whole instead, so nothing is lost and saves stay small.
TEST_F(PrefStoreTest, UnreadEntriesPastTheLimitAreCopiedAsideWhole) {
    fs::create_directories(dir_);
    // The "Big" entry alone is over the limit: its wrapper adds 12 characters to the
    // kMaxUnreadBytes of filling. "Small" would fit, but it is dropped from memory along with it,
    // as the copy set aside holds them both.
    const std::string file = R"({"version": 1, "values": {"HiScore": {"int": 25000}, "Small": {"float": 1.5}, "Big": {"blob": ")" +
                             std::string(PrefStore::kMaxUnreadBytes, 'x') + "\"}}}";
    writeBytes(dir_ / "prefs.json", file);
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(s.getInt("HiScore"), 25000);
    EXPECT_TRUE(s.unreadEntries().empty());
    EXPECT_EQ(readBytes(dir_ / "prefs.json.broken-1"), file);
    EXPECT_TRUE(Log::contains((dir_ / "prefs.json.broken-1").string()));
    EXPECT_EQ(readBytes(dir_ / "prefs.json"), file) << "the file stays until a save replaces it";
    // Dirty straight after open(), though the game has set nothing: the file still holds entries
    // that the store has let go, so the next save has to replace it.
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(dir_ / "prefs.json"),
              "{\n  \"values\": {\n    \"HiScore\": {\n      \"int\": 25000\n    }\n  },\n  \"version\": 1\n}\n");
}

// "Sound": {"int": 0} reads as the default with one line per key, however
// often it is read, and stays in the file until the game sets it.
TEST_F(PrefStoreTest, AValueOfTheOtherTypeIsLoggedOnceAndKept) {
    fs::create_directories(dir_);
    writeBytes(dir_ / "prefs.json", R"({"version": 1, "values": {"Sound": {"int": 0}}})");
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(s.getString("Sound"), "");
    size_t lines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so three reads of the key must
    // still leave a count of 1.
    for (const auto& l : Log::ring()) lines += l.text.find("\"Sound\" holds an integer") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // Setting another key makes the save rewrite the file. "Sound" was planted on one line, so
    // finding it in the indented form below proves that it was written again with its integer
    // type.
    s.setInt("Other", 1);
    ASSERT_TRUE(s.save());
    EXPECT_NE(readBytes(dir_ / "prefs.json").find("\"Sound\": {\n      \"int\": 0\n    }"), std::string::npos);
}

TEST_F(PrefStoreTest, SaveFailureKeepsValuesInMemoryAndRetries) {
    // Paths are under the test's own root. `inTheWay` is a regular file that
    // blocks the folder, put there before open() or after it; removing it
    // clears the way again.
    struct Case {
        const char* what;
        const char* dir;
        const char* inTheWay;
        bool beforeOpen;
    };
    const Case cases[] = {
        {"folder is a regular file", "prefs", "prefs", true},
        {"parent is a regular file", "prefs/inner", "prefs", true},
        {"folder replaced by a file while running", "prefs", "prefs", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves a folder where this one needs a regular file, so the whole root
        // is rebuilt.
        fs::remove_all(root_);
        fs::create_directories(root_);
        const fs::path dir = root_ / c.dir;
        const fs::path blocker = root_ / c.inTheWay;
        if (c.beforeOpen) writeBytes(blocker, "in the way");
        Log::clearRing();
        PrefStore s;
        // Even after a failed open() the store must remember its folder, because the same object
        // is expected to save there once the way is clear.
        EXPECT_EQ(s.open(dir), !c.beforeOpen);
        if (c.beforeOpen) {
            EXPECT_TRUE(Log::contains("cannot use folder \"" + dir.string()));
        } else {
            // open() has created the folder by now, so it must go before a file can take its name.
            fs::remove_all(blocker);
            writeBytes(blocker, "in the way");
        }

        s.setInt("HiScore", 31337);
        s.setString("Lang", "Russian");
        Log::clearRing();
        EXPECT_FALSE(s.save());
        EXPECT_TRUE(Log::contains("cannot save \"" + (dir / "prefs.json").string() + "\""));
        EXPECT_TRUE(s.dirty());
        EXPECT_EQ(s.getInt("HiScore"), 31337);
        EXPECT_EQ(s.getString("Lang"), "Russian");
        s.setInt("HiScore", 31338); // play goes on; the next frame tries again
        EXPECT_FALSE(s.save());

        // Once the way is clear, the next save goes through with everything.
        fs::remove(blocker);
        // The folder does not exist at this point, so the save has to create it, and for
        // "prefs/inner" its parent as well.
        EXPECT_TRUE(s.save());
        EXPECT_FALSE(s.dirty());
        PrefStore again;
        ASSERT_TRUE(again.open(dir));
        // 31338 is the value set between the two failed saves, so the retry writes the latest
        // state and not the one from the first attempt.
        EXPECT_EQ(again.getInt("HiScore"), 31338);
        EXPECT_EQ(again.getString("Lang"), "Russian");
    }
}

TEST_F(PrefStoreTest, SaveFailsInReadOnlyFolder) {
    if (runningAsRoot()) GTEST_SKIP() << "permissions do not bind root; the file-in-the-way cases cover this";
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    s.setInt("HiScore", 1);
    ASSERT_TRUE(s.save());
    // This replaces the permissions instead of adding to them. The folder can still be listed and
    // its files read, but nothing can be created, renamed or deleted in it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    s.setInt("HiScore", 2);
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.getInt("HiScore"), 2);
    EXPECT_TRUE(Log::contains("cannot save"));
    fs::permissions(dir_, fs::perms::owner_all);
    PrefStore old;
    // The first store still holds the unsaved 2, so the 1 read here comes from the file that the
    // failed save left in place.
    ASSERT_TRUE(old.open(dir_));
    EXPECT_EQ(old.getInt("HiScore"), 1) << "the old file is untouched";
    EXPECT_TRUE(s.save());
}

TEST_F(PrefStoreTest, NoTemporaryFilesAreLeftBehind) {
    fs::create_directories(dir_);
    writeBytes(dir_ / "prefs.json.tmp", "{\"half\": "); // a crash in the middle of a save
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    EXPECT_EQ(listing(dir_), std::set<std::string>{}) << "even before the first save";
    for (int i = 0; i < 3; ++i) {
        // The number differs from round to round, so the saves have something to write and a
        // leftover could appear.
        s.setInt("Frame", i);
        ASSERT_TRUE(s.save());
    }
    EXPECT_EQ(listing(dir_), (std::set<std::string>{"prefs.json"}));
}

// A scratch session (the menu's demonstration) writes nothing and leaves the
// values, and an unsaved change made before it, as they were.
TEST_F(PrefStoreTest, AScratchSessionLeavesTheStoreAsItWas) {
    PrefStore s;
    ASSERT_TRUE(s.open(dir_));
    s.setInt("PassedLevelsInt", 5);
    s.setString("Sound", "01");
    ASSERT_TRUE(s.save());
    // Taken after the save and before HiScore is set, so the bytes would differ if either that
    // pending change or a scratch change got into the file.
    const std::string before = readBytes(dir_ / "prefs.json");
    s.setInt("HiScore", 30000); // not saved yet when the session begins

    s.beginScratch();
    EXPECT_TRUE(s.inScratch());
    // The three calls cover the ways a store can change: a value replaced, a key added and a key
    // removed. Each has to be undone by endScratch().
    s.setInt("PassedLevelsInt", 6);
    s.setInt("11", 1);
    s.deleteKey("Sound");
    EXPECT_EQ(s.getInt("PassedLevelsInt"), 6) << "inside, the game reads its own changes";
    EXPECT_TRUE(s.save());
    EXPECT_EQ(readBytes(dir_ / "prefs.json"), before) << "nothing reaches the file";
    s.endScratch();

    EXPECT_FALSE(s.inScratch());
    EXPECT_EQ(s.getInt("PassedLevelsInt"), 5);
    EXPECT_FALSE(s.hasKey("11"));
    EXPECT_EQ(s.getString("Sound"), "01");
    EXPECT_EQ(s.getInt("HiScore"), 30000);
    EXPECT_TRUE(s.dirty()) << "the change from before still waits to be saved";
    ASSERT_TRUE(s.save());
    PrefStore again;
    ASSERT_TRUE(again.open(dir_));
    // The pending HiScore reaches the file with the first save after the session, while
    // PassedLevelsInt is still 5 and not the 6 set inside it.
    EXPECT_EQ(again.getInt("HiScore"), 30000);
    EXPECT_EQ(again.getInt("PassedLevelsInt"), 5);
}
