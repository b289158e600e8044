// The splash and the main menu: the language and picture chosen by the
// device, the stored progress read once per process and shown, the settings
// with their stored keys, the exit confirmation and the back key, the world
// choice.
#include "FrontendFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/ui/Button.h"
#include "game/frontend/SplashLoad.h"
#include "tests/game/WorldText.h"

namespace frontend_test {

using game::GameLevelProgress;
using game::InitializeMenu;
using game::Languages;
using game::Localisation;

// The share is out of 175 levels and its number takes at most four characters, point included: 1
// level is 0.571, shown as 0.57, and 100 levels are 57.14, shown as 57.1. Whole results carry no
// decimals.
TEST(PassedShare, FormattedAsTheMenuShowsIt) {
    struct Case {
        int passed;
        const char* text;
    };
    for (const Case& c : {Case{0, "0%"}, Case{1, "0.57%"}, Case{3, "1.71%"}, Case{10, "5.71%"}, Case{35, "20%"},
                          Case{100, "57.1%"}, Case{175, "100%"}}) {
        SCOPED_TRACE(c.passed);
        EXPECT_EQ(InitializeMenu::passedShare(c.passed), c.text);
    }
    // Scores up to 20000 show the fixed "20 000", written with a space; from 20001 on the score
    // itself is printed without one.
    for (auto [score, text] : {std::pair{0, "20 000"}, std::pair{20000, "20 000"}, std::pair{20001, "20001"},
                               std::pair{123400, "123400"}})
        EXPECT_EQ(InitializeMenu::hiScoreText(score), text) << score;
}

// Table and picture are chosen separately: Ukrainian has its own table but shares the Russian
// picture, and a language without a table falls back to English with the English picture.
TEST_F(FrontendTest, SplashPicksTheTableAndThePictureByDeviceAndOpensTheMenuAfterThreeSeconds) {
    struct Case {
        const char* device;
        Languages table;
        bool russianPicture;
    };
    const Case cases[] = {
        {"Russian", Languages::Russian, true},       {"Belarusian", Languages::Russian, true},
        {"Ukrainian", Languages::Ukrainian, true},   {"German", Languages::German, false},
        {"Chinese", Languages::Chinese, false},      {"English", Languages::English, false},
        {"Klingon", Languages::English, false},      {"Unknown", Languages::English, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each device language needs a new process state, as the language settled for the previous
        // case would otherwise carry over.
        freshProcess();
        engine::Application::setLanguageOverride(c.device);
        open(0);
        EXPECT_EQ(Localisation::CurrentLanguage, c.table);
        EXPECT_EQ(active("RuSplash"), c.russianPicture);
        EXPECT_EQ(active("EngSplash"), !c.russianPicture);
        // open already ran two frames, so this check falls at about 2.93 s and the next at about
        // 3.13 s, either side of the three seconds.
        seconds(2.9);
        EXPECT_EQ(world->sceneIndex(), 0);
        seconds(0.2);
        EXPECT_EQ(world->sceneIndex(), 1);
    }
    // The Belarusian table is the Russian file.
    freshProcess();
    engine::Application::setLanguageOverride("Belarusian");
    open(0);
    EXPECT_EQ(Localisation::GetString("Yes"), "Да");
}

TEST_F(FrontendTest, FirstMenuStartStoresTheSettingsAndShowsAFreshInstall) {
    open(1);
    auto& prefs = engine::PrefStore::instance();
    // The fixture emptied the store, so these values were written by the menu itself on its first
    // start.
    EXPECT_EQ(prefs.getString("Sound"), "01");
    EXPECT_EQ(prefs.getString("Vibro"), "01");
    EXPECT_EQ(text("PassedPercent"), "0%");
    EXPECT_EQ(text("Hiscore"), "20 000");
    EXPECT_TRUE(active("PassedLabel") && active("PassedPercent") && active("ScoreLabel") && active("Hiscore"));
    EXPECT_FALSE(active("NewerStoreNote"));
    EXPECT_EQ(text("SoundButtonState"), "On");
    EXPECT_EQ(text("VibroButtonState"), "On");
    EXPECT_EQ(engine::AudioListener::volume, 1);
    // Labels from the table, none left as a key.
    EXPECT_EQ(text("PassedLabel"), "Passed");
    EXPECT_EQ(text("ScoreLabel"), "High score");
    EXPECT_EQ(text("ChooseCartridge"), "Choose a cartridge");
    EXPECT_EQ(text("1Name"), "Classic levels");
    EXPECT_EQ(text("5Name"), "Bonus world 4");
    EXPECT_FALSE(engine::Application::allowedOrientations().portrait);
    EXPECT_TRUE(engine::Application::allowedOrientations().landscapeLeft);
    EXPECT_TRUE(engine::Application::allowedOrientations().landscapeRight);
    EXPECT_EQ(InitializeMenu::Aspect, engine::Application::aspect());
}

TEST_F(FrontendTest, StoredProgressIsReadOncePerProcess) {
    auto& prefs = engine::PrefStore::instance();
    // Written before the menu opens, because that is when the process takes its progress and
    // settings from the store.
    prefs.setInt("PassedLevelsInt", 3);
    prefs.setInt("HiScore", 25300);
    prefs.setString("Sound", "00");
    prefs.setString("Vibro", "00");
    open(1);
    EXPECT_EQ(text("PassedPercent"), "1.71%");
    EXPECT_EQ(text("Hiscore"), "25300");
    EXPECT_EQ(text("SoundButtonState"), "Off");
    EXPECT_EQ(text("VibroButtonState"), "Off");
    EXPECT_EQ(engine::AudioListener::volume, 0);
    EXPECT_EQ(GameLevelProgress::match().passedLevels, 3);
    EXPECT_EQ(GameLevelProgress::match().gameHiScore, 25300);

    // The game counts on in memory; the menu shows that, not the store.
    GameLevelProgress::match().passedLevelsPrefs = 10;
    // Memory and store now disagree on purpose: 10 of 175 gives 5.71%, while reading the store
    // again would give 100%.
    prefs.setInt("PassedLevelsInt", 175);
    reopen(1);
    EXPECT_EQ(text("PassedPercent"), "5.71%");

    // A new process reads the store again; a damaged count is kept in range.
    freshProcess(true);
    // The store was kept but the process state was reset, so this count is read. 900 is cut to
    // 175, both in the share and in the match's own count.
    prefs.setInt("PassedLevelsInt", 900);
    open(1);
    EXPECT_EQ(text("PassedPercent"), "100%");
    EXPECT_EQ(GameLevelProgress::match().passedLevels, 175);
}

// A store as a newer game may leave it, or damaged: the menu starts, saves,
// and what it cannot read is in the file as it was; a setting of the wrong
// type reads as on and is replaced only when the player switches it.
TEST_F(FrontendTest, TheMenuKeepsWhatItCannotReadThroughItsFirstSave) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("menu_unread_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Kept as a string so that the saved file can be searched for exactly this text, spacing
    // included.
    const std::string future = R"({"float": 0.75, "fadeIn": [0, 1]})";
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the store opens it.
    std::ofstream(dir / "prefs.json") << R"({"version": 1, "values": {"HiScore": {"int": 25300},
        "Sound": {"int": 0}, "Vibro": {"bool": false}, "MusicVolume": )" << future << "}}";
    auto& prefs = engine::PrefStore::instance();
    ASSERT_TRUE(prefs.open(dir));
    open(1);
    ASSERT_TRUE(prefs.save());
    // Reads the file anew on every call, since it is saved twice and checked after each save.
    auto file = [&dir] {
        std::ifstream in(dir / "prefs.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(file().find("\"MusicVolume\": " + future), std::string::npos) << file();
    // The integer is a kind the store knows, so it comes back in the store's own layout over
    // several lines. The bool and MusicVolume entries must reappear with the text they came with.
    EXPECT_NE(file().find("\"Sound\": {\n      \"int\": 0\n    }"), std::string::npos) << file();
    EXPECT_NE(file().find("\"Vibro\": {\"bool\": false}"), std::string::npos) << file();
    EXPECT_EQ(text("Hiscore"), "25300");
    // Both read as on although the file holds 0 and false: a value of the wrong type counts as
    // missing, not as off.
    EXPECT_EQ(text("SoundButtonState"), "On");
    EXPECT_EQ(text("VibroButtonState"), "On");
    EXPECT_TRUE(engine::Log::contains("\"Sound\" holds an integer"));

    // The switch starts from the "On" shown, so one click gives off, and only now does the string
    // "00" take the integer's place.
    find("SoundButton")->getComponent<engine::Button>()->invokeClick();
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(prefs.getString("Sound"), "00");
    EXPECT_NE(file().find("\"Sound\": {\n      \"string\": \"00\"\n    }"), std::string::npos) << file();
    // The second save must carry the unread entry along as well, not just the first.
    EXPECT_NE(file().find("\"MusicVolume\": " + future), std::string::npos) << file();
    prefs.deleteAll();
    std::filesystem::remove_all(dir);
}

// A store written by a newer game is set aside; the menu says the progress is
// kept there rather than show a fresh store's share and score.
TEST_F(FrontendTest, AStoreFromANewerGameIsNamedWhereTheProgressShows) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("menu_newer_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Version 2, where the store in the test above is version 1; this alone makes it a newer
    // game's file.
    std::ofstream(dir / "prefs.json") << R"({"version": 2, "values": {"HiScore": {"int": 25300}}})";
    auto& prefs = engine::PrefStore::instance();
    ASSERT_TRUE(prefs.open(dir));
    open(1);
    // The 25300 in the file must not be shown, nor a fresh install's 0% and "20 000" in its place,
    // which would look like lost progress.
    for (const char* shown : {"PassedLabel", "PassedPercent", "ScoreLabel", "Hiscore"}) EXPECT_FALSE(active(shown)) << shown;
    EXPECT_TRUE(active("NewerStoreNote"));
    EXPECT_EQ(text("NewerStoreNote"), "Progress from a newer version of the game is kept aside");
    // The player's file still exists under another name, so the progress is not overwritten by the
    // store the menu now uses.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.broken-1"));
    prefs.deleteAll();
    std::filesystem::remove_all(dir);
}

// No frame runs between a click and its checks: label, volume and stored value must all change
// within the click itself.
TEST_F(FrontendTest, SettingTogglesFlipLabelVolumeAndStore) {
    open(1);
    auto& prefs = engine::PrefStore::instance();
    find("SoundButton")->getComponent<engine::Button>()->invokeClick();
    EXPECT_EQ(prefs.getString("Sound"), "00");
    EXPECT_EQ(text("SoundButtonState"), "Off");
    EXPECT_EQ(engine::AudioListener::volume, 0);
    // The second click has to lead back to the starting state, which shows a toggle and not a
    // one-way switch.
    find("SoundButton")->getComponent<engine::Button>()->invokeClick();
    EXPECT_EQ(prefs.getString("Sound"), "01");
    EXPECT_EQ(engine::AudioListener::volume, 1);
    find("VibroButton")->getComponent<engine::Button>()->invokeClick();
    EXPECT_EQ(prefs.getString("Vibro"), "00");
    EXPECT_EQ(text("VibroButtonState"), "Off");
}

// The confirmation and the pair Exit and Qcoin take turns: opening one hides the other, and
// returning swaps them back. Both the back key and the Exit button lead here, and only
// ButtonExitGame asks the world to quit.
TEST_F(FrontendTest, ExitNeedsTheConfirmationAndTheBackKeyOpensIt) {
    open(1);
    EXPECT_FALSE(active("ExitFromGame"));
    tap(engine::Key::Escape);
    frames(2);
    EXPECT_TRUE(active("ExitFromGame"));
    EXPECT_FALSE(active("Exit"));
    EXPECT_FALSE(active("Qcoin"));
    EXPECT_FALSE(world->quitRequested()) << "the back key alone never quits";
    find("ButtonReturnToGame")->getComponent<engine::Button>()->invokeClick();
    EXPECT_FALSE(active("ExitFromGame"));
    EXPECT_TRUE(active("Exit"));
    EXPECT_TRUE(active("Qcoin"));
    find("Exit")->getComponent<engine::Button>()->invokeClick();
    EXPECT_TRUE(active("ExitFromGame"));
    find("ButtonExitGame")->getComponent<engine::Button>()->invokeClick();
    EXPECT_TRUE(world->quitRequested());
}

// A frame lasts about 0.004 s here, so roughly one in five runs a physics step. A key press looked
// for only in that step could come and go unseen.
TEST_F(FrontendTest, BackKeyIsSeenOnAFrameWithoutAPhysicsStep) {
    open(1);
    // 240 frames a second: most frames run no 0.02 s step.
    engine::Input::beginFrame();
    engine::Input::keyEvent(engine::Key::Escape, true);
    world->runFrame(1.0 / 240);
    engine::Input::keyEvent(engine::Key::Escape, false);
    // Eight frames are about 0.033 s, long enough for at least one physics step, so the dialog has
    // had both kinds of update by the time it is checked.
    frames(8, 1.0 / 240);
    EXPECT_TRUE(active("ExitFromGame"));
}

TEST_F(FrontendTest, ACartridgeStartsTheGameSceneForItsWorld) {
    open(1);
    // Left true, it would carry into the game scene as if a level had been picked, so the click on
    // a cartridge has to clear it.
    GameLevelProgress::match().LevelSelected = true; // left over from a level played earlier
    find("4")->getComponent<engine::Button>()->invokeClick();
    // The scene change is checked after one frame. The fixture's scene 2 is nearly empty, so what
    // is tested is the request and the state handed over.
    frames(1);
    EXPECT_EQ(world->sceneIndex(), 2);
    EXPECT_EQ(GameLevelProgress::match().at.currWorld.text(), "4");
    EXPECT_FALSE(GameLevelProgress::match().LevelSelected) << "the game scene opens on the world's level grid";
}

// The time scale belongs to the world and not to a scene, so a pause would last through the scene
// change if the menu did not set it back to 1.
TEST_F(FrontendTest, TheMenuIsNeverPaused) {
    world->time().timeScale = 0; // the in-game grid was open and paused
    open(1);
    EXPECT_EQ(world->time().timeScale, 1);
}

} // namespace frontend_test
