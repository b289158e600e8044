// The player's level files and the Workshop folder: every shipped level goes
// through a file and comes back the same, bad files are refused with their
// reason and never stop the others, and a save that fails keeps the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <zlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "../SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "game/editor/EditorDocument.h"
#include "game/editor/LevelFile.h"
#include "game/editor/Workshop.h"
#include "game/map/CellCode.h"

using namespace game;
using namespace game::editor;
namespace fs = std::filesystem;

namespace {

// Each test works in a temporary folder of its own, so files from one never show up in the list of
// another.
class LevelFiles : public testing_game::SceneTest {
protected:
    fs::path dir;
    void SetUp() override {
        SceneTest::SetUp();
        // mkdtemp() replaces the six X with a unique ending inside the buffer it is given, so the
        // template has to be a writable string, and dir is taken from it only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "steel-levels-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        // Refusals are expected in these tests and would clutter the output. Quiet lines still
        // reach the log's ring, where the tests look for them.
        engine::Log::setQuiet(true);
    }
    void TearDown() override {
        engine::Log::setQuiet(false);
        fs::remove_all(dir);
        SceneTest::TearDown();
    }
    void put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The stream iterators take each byte as it is, without skipping blanks, so two files can be
    // compared exactly.
    static std::vector<uint8_t> bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Made to show what a file could lose: a name with letters of several bytes and a change in
    // the last roster slot, 19. The rectangle leaves columns 0 to 2 and 21 to 25 open, so the
    // level breaks no rule and is not listed as a draft.
    static EditorLevel someLevel() {
        EditorDocument d(EditorLevel::blank());
        d.setTool(Tool::Rectangle);
        d.beginStroke({5, 3});
        d.moveStroke({9, 20});
        d.endStroke();
        d.setName("Крепость 要塞");
        Roster r = Roster::fallback();
        r.setGrade(19, 4);
        d.setRoster(r);
        return d.level();
    }
};

TEST_F(LevelFiles, EveryShippedLevelSavedAndReadBackHasItsCellsAndRoster) {
    for (int world = 1; world <= 5; ++world)
        for (int n = 1; n <= 35; ++n) {
            SCOPED_TRACE(std::to_string(world) + "-" + std::to_string(n));
            const auto shipped = EditorLevel::shipped(world, n);
            ASSERT_TRUE(shipped);
            // Through the editor, as the player would: opened, then saved.
            EditorDocument d(EditorLevel::blank());
            d.replaceLevel(*shipped);
            // The same file is written over in each round, so replacing an existing file is
            // exercised as well.
            ASSERT_TRUE(writeLevelFile(dir / "x.png", d.level()).ok());
            const LevelRead back = readLevelFile(dir / "x.png");
            ASSERT_TRUE(back.ok()) << back.detail;
            EXPECT_EQ(back.level->grid(), shipped->grid());
            EXPECT_EQ(back.level->roster(), shipped->roster());
            // Without this a lost roster could go unnoticed: level 1-1 has the fallback roster,
            // which is also what a file without one is given.
            EXPECT_FALSE(back.rosterMissing);
        }
    // The same level gives the same bytes; the name, roster and won flag travel.
    const EditorLevel l = someLevel();
    EXPECT_EQ(encodeLevelFile(l, true), encodeLevelFile(l, true));
    const auto bytes = encodeLevelFile(l, true);
    // The last argument is only the name the log uses for the file; nothing is read from disk
    // here.
    const LevelRead r = decodeLevelFile(bytes.data(), bytes.size(), "x");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.level, l);
    EXPECT_TRUE(r.won);
}

TEST_F(LevelFiles, BadFilesAreRefusedWithTheirReason) {
    const auto good = encodeLevelFile(someLevel());
    engine::Image big = engine::Image::filled(27, 26, {0, 0, 0, 255});
    engine::Image odd = engine::Image::filled(26, 26, {0, 0, 0, 255});
    // Four bytes make a pixel, so this is the green byte of pixel 100 and turns it from black to
    // (0, 7, 0). One wrong pixel is enough to refuse the picture.
    odd.rgba[4 * 100 + 1] = 7;
    // A roster chunk whose roster is not twenty digits: the same chunk, a digit made a 5.
    auto badRoster = good;
    // The digits stand uncompressed in the file, so they can be found and changed in place without
    // altering any length.
    const std::string digits = someLevel().roster().digits();
    auto at = std::search(badRoster.begin(), badRoster.end(), digits.begin(), digits.end());
    ASSERT_NE(at, badRoster.end());
    *at = '5';
    // ... and its check mended, so only the roster is wrong.
    {
        const auto chunk = std::search(badRoster.begin(), badRoster.end(), std::begin("iTXt"), std::end("iTXt") - 1);
        // A PNG chunk is a four-byte length with the high byte first, then its type, its data and
        // a checksum. The length therefore lies just before the type that was found.
        const uint32_t len = (uint32_t{chunk[-4]} << 24) | (uint32_t{chunk[-3]} << 16) | (uint32_t{chunk[-2]} << 8) | chunk[-1];
        // The checksum covers the type and the data but not the length, hence len + 4 bytes from
        // the type on.
        const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), &*chunk, len + 4));
        // Written high byte first, right after the data: k = 0 stores the top eight bits and k = 3
        // the lowest.
        for (int k = 0; k < 4; ++k) chunk[4 + len + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    }
    auto damagedChunk = good;
    // The signature is 8 bytes and the header chunk 25, so byte 50 falls in the chunk after them.
    // Its checksum is left as it was, so the file counts as no picture before its roster is ever
    // judged.
    damagedChunk[50] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        FileError want;
    };
    // The order of the checks shows here. The huge file is all zeros and so no picture either, yet
    // it must be told as too large: its size is looked at first. 64 x 64 is within the limits and
    // is refused for its shape, 4096 x 4096 for its bulk.
    const Case cases[] = {
        {"empty", {}, FileError::NotPicture},
        {"text", {'h', 'e', 'l', 'l', 'o'}, FileError::NotPicture},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 40), FileError::NotPicture},
        {"cut in the picture", std::vector<uint8_t>(good.begin(), good.end() - 30), FileError::NotPicture},
        {"27 x 26", engine::encodePng(big), FileError::WrongSize},
        {"4096 x 4096", engine::encodePng(engine::Image::filled(4096, 4096, {0, 0, 0, 255})), FileError::TooLarge},
        {"64 x 64", engine::encodePng(engine::Image::filled(64, 64, {0, 0, 0, 255})), FileError::WrongSize},
        {"a colour outside the key", engine::encodePng(odd), FileError::UnknownColours},
        {"a roster digit of 5", badRoster, FileError::BadRoster},
        {"the roster chunk damaged", damagedChunk, FileError::NotPicture},
        {"huge", std::vector<uint8_t>(kMaxLevelFileBytes + 1, 0), FileError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the refusal found below belongs to this one.
        engine::Log::clearRing();
        const LevelRead r = decodeLevelFile(c.bytes.data(), c.bytes.size(), c.what);
        // Compared by their codes, so a failure prints words and not bare enum numbers.
        EXPECT_EQ(fileErrorCode(r.error), std::string(fileErrorCode(c.want))) << r.detail;
        EXPECT_FALSE(r.level);
        EXPECT_TRUE(engine::Log::contains(std::string("level file \"") + c.what + "\" refused"));
    }
    // A plain picture in the key is a level with the first roster line.
    const auto plain = engine::encodePng(engine::Image::filled(26, 26, {0, 0, 0, 255}));
    // An all-black picture is all free ground, with no spawn and no base. Reading accepts it,
    // because a file is judged by its form and not by the layout rules.
    const LevelRead r = decodeLevelFile(plain.data(), plain.size(), "plain");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.rosterMissing);
    EXPECT_EQ(r.level->roster(), Roster::fallback());
    EXPECT_EQ(readLevelFile(dir / "none.png").error, FileError::Missing);
    // A folder is there but cannot be read as a file, so it is told apart from a path with nothing
    // at it.
    EXPECT_EQ(readLevelFile(dir).error, FileError::Unreadable);
}

TEST_F(LevelFiles, TheWorkshopListsEveryFileAndADamagedOneNeverStopsTheOthers) {
    Workshop shop(dir / "levels");
    EXPECT_TRUE(shop.refresh().empty()) << "no folder yet: no levels";
    std::string a, b, c;
    EditorLevel sound = someLevel();
    // The first save creates the folder, and the name chosen for the file comes back in the second
    // argument.
    ASSERT_TRUE(shop.saveNew(sound, a).ok());
    EditorLevel draft = sound;
    // Water across all of row 12 cuts the spawns off from the start. Such a level can still be
    // saved and is only marked as a draft.
    for (int col = 0; col < kSide; ++col) draft.paint({12, col}, Material::Water);
    ASSERT_TRUE(shop.saveNew(draft, b).ok());
    // Numbers go on from the files already there: the first level, the draft and then this copy
    // are 1, 2 and 3.
    ASSERT_TRUE(shop.copy(a, c).ok());
    EXPECT_EQ(a, "level-0001.png");
    EXPECT_EQ(c, "level-0003.png");
    // Strays: a damaged level, a text file named .png, a folder, a note.
    const fs::path f = dir / "levels";
    std::ofstream(f / "level-0000.png") << "garbage";
    fs::create_directories(f / "level-0004.png");
    std::ofstream(f / "notes.txt") << "not a level";
    auto cut = encodeLevelFile(sound);
    cut.resize(cut.size() / 2);
    std::ofstream(f / "level-0005.png", std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));

    const auto& list = shop.refresh();
    // Levels 0000 to 0005 in order of their file names. The folder called level-0004.png is listed
    // as unreadable, and notes.txt is left out for its ending.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].file, "level-0000.png");
    EXPECT_EQ(list[0].damage, FileError::NotPicture);
    EXPECT_EQ(list[1].name, sound.name());
    EXPECT_FALSE(list[1].draft);
    EXPECT_TRUE(list[2].draft);
    // A copy gets a number after its name, so the two can be told apart in the list.
    EXPECT_EQ(list[3].name, sound.name() + " 2");
    EXPECT_EQ(list[4].damage, FileError::Unreadable);
    EXPECT_EQ(list[5].damage, FileError::NotPicture);

    // Won, renamed (still won), edited (no longer won), deleted.
    ASSERT_TRUE(shop.markWon(a).ok());
    EXPECT_TRUE(shop.find(a)->won);
    ASSERT_TRUE(shop.rename(a, "Fort").ok());
    // Reads the folder again, so the name and the won flag checked below are those in the file.
    shop.refresh();
    EXPECT_EQ(shop.find(a)->name, "Fort");
    EXPECT_TRUE(shop.find(a)->won);
    EditorLevel edited = *shop.load(a).level;
    ASSERT_TRUE(shop.save(a, edited).ok());
    shop.refresh();
    EXPECT_TRUE(shop.find(a)->won) << "saved unchanged: still won";
    // The cell was free before, so this is a real change, and a win on the old layout no longer
    // counts.
    edited.paint({20, 20}, Material::Ice);
    ASSERT_TRUE(shop.save(a, edited).ok());
    EXPECT_FALSE(shop.find(a)->won);
    EXPECT_TRUE(shop.remove(b));
    EXPECT_FALSE(shop.find(b));
    EXPECT_FALSE(shop.remove("../x.png"));
    // A name that leads out of the folder is answered as if there were no such file.
    EXPECT_EQ(shop.load("../level-0001.png").error, FileError::Missing);
    // Six entries less the one removed; the damaged files stay in the list.
    EXPECT_EQ(shop.refresh().size(), 5u);
}

TEST_F(LevelFiles, ASaveOnAFullDiskKeepsTheFileBeforeIt) {
    const EditorLevel first = someLevel();
    ASSERT_TRUE(writeLevelFile(dir / "x.png", first).ok());
    const auto before = bytesOf(dir / "x.png");
    EditorLevel second = first;
    // The other name makes the new file differ from the old one, or the comparison of bytes below
    // would prove nothing.
    second.setName(std::string(40, 'n'));
    // Past 200 bytes a write fails (EFBIG) instead of raising SIGXFSZ.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards.
    rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::Log::clearRing();
    // The result is only stored here and judged later: the limit holds for the whole process, and
    // the test's own output could run into it too.
    const LevelWrite written = writeLevelFile(dir / "x.png", second);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(written.error, FileError::DiskFull) << written.detail;
    EXPECT_TRUE(engine::Log::contains("the file before it is kept"));
    EXPECT_EQ(bytesOf(dir / "x.png"), before);
    // The half-written file next to the old one has to go as well, or failed saves would leave
    // litter in the folder.
    EXPECT_FALSE(fs::exists(dir / "x.png.tmp"));
    // A folder that is not there is no full disk.
    EXPECT_EQ(writeLevelFile(dir / "no" / "x.png", second).error, FileError::SaveFailed);
    // The same level saves once the limit is lifted, so it was the limit that stopped it and not
    // the level.
    ASSERT_TRUE(writeLevelFile(dir / "x.png", second).ok());
    EXPECT_EQ(readLevelFile(dir / "x.png").level->name(), second.name());
}

} // namespace
