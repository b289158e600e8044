// The screens' fixed labels: the main menu's (with the rating plea chosen by
// the device language), the game scene's (settings states, world name, the
// sound setting applied, a missing big-buttons setting settled as on) and the
// rewarded offer's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIText.h"
#include "game/localisation/ADSLocalisation.h"
#include "game/localisation/GameLocalisation.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/MenuLocalisation.h"
#include "game/match/GameLevelProgress.h"

using engine::Ref;
using engine::UIText;
using game::Localisation;

namespace {

// Every key reads as itself in brackets, so a label shows which key filled it.
class BracketReader : public engine::AssetReader {
public:
    // Only the English path answers, so another device language falls back to these bracketed
    // texts. That keeps the expected table labels the same whatever language a case picks.
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        if (p != "Localisation/English.xml") return std::nullopt;
        std::string xml = "<strings>";
        for (const char* k : {"Sound", "Vibro", "On", "Off", "bigButtons", "Menu", "Resume", "PlayAgain",
                              "SelectLevel", "CloseGame", "SelectAnotherWorld", "ExitToMenu", "Yes", "No",
                              "ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4", "Passed", "Score",
                              "SelectCartridge", "WatchADS"})
            xml += std::string("<s name=\"") + k + "\">[" + k + "]</s>";
        xml += "</strings>";
        return std::vector<uint8_t>(xml.begin(), xml.end());
    }
};

// Settings, volume, level progress and the string table outlive a world, so one case's values
// would reach the next unless fresh put them back.
class ScreenTextTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world;
    void SetUp() override { fresh(); }
    // A fresh process and scene, for each case of a table.
    void fresh() {
        engine::Assets::setReader(std::make_shared<BracketReader>());
        engine::Log::setQuiet(true);
        Localisation::reset();
        engine::PrefStore::instance().deleteAll();
        engine::AudioListener::volume = 1;
        game::GameLevelProgress::resetToProcessStart();
        // This assignment destroys the old world, so component pointers and labels taken before
        // fresh must not be used after it.
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The world goes first, while the reader, the settings and the string table are still in
        // place.
        world.reset();
        engine::Application::setLanguageOverride("");
        engine::PrefStore::instance().deleteAll();
        engine::AudioListener::volume = 1;
        engine::Log::setQuiet(false);
        Localisation::reset();
        engine::Assets::setReader(nullptr);
    }
    // A label with its authored text.
    Ref<UIText> label(const std::string& name) {
        // The word "authored" is a marker: a label that still shows it after startAll was left
        // alone by the component under test.
        return world->createObject(name)->addComponent<UIText>("authored");
    }
    // One frame runs the components' starts, where the labels are filled. Everything a case needs,
    // from stored settings to wired labels, has to be in place before this call.
    void startAll() { world->runFrame(1.0 / 60); }
};

TEST_F(ScreenTextTest, MainMenuLabelsAndTheRatingPlea) {
    struct Case {
        const char* device;
        const char* plea;
    };
    // Three languages get the Russian plea. The table read here is the English one in each case,
    // so the choice must come from the device language and not from the loaded file.
    const Case cases[] = {
        {"Russian", game::MenuLocalisation::kRateRussian},
        {"Belarusian", game::MenuLocalisation::kRateRussian},
        {"Ukrainian", game::MenuLocalisation::kRateRussian},
        {"English", game::MenuLocalisation::kRateEnglish},
        {"German", game::MenuLocalisation::kRateEnglish},
        {"ChineseSimplified", game::MenuLocalisation::kRateEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        fresh();
        // The call to fresh leaves the override alone, so each case sets its own; TearDown clears
        // the last one.
        engine::Application::setLanguageOverride(c.device);
        auto* m = world->createObject("Menu")->addComponent<game::MenuLocalisation>();
        // Pairs a pointer to each field with its expected text, so the same list first wires the
        // labels and then checks them. YesBtn and NoBtn are expected to keep their authored text.
        const std::vector<std::pair<Ref<UIText>*, const char*>> expected = {
            {&m->Sound, "[Sound]"},   {&m->Vibro, "[Vibro]"}, {&m->Passed, "[Passed]"},
            {&m->Score, "[Score]"},   {&m->ChooseCartridge, "[SelectCartridge]"},
            {&m->closeGame, "[CloseGame]"}, {&m->Yes, "[Yes]"}, {&m->No, "[No]"},
            {&m->RateMenu, c.plea},   {&m->YesBtn, "authored"}, {&m->NoBtn, "authored"},
        };
        for (auto& [field, text] : expected) *field = label("l");
        startAll();
        for (auto& [field, text] : expected) EXPECT_EQ(field->get()->text, text);
    }
}

TEST_F(ScreenTextTest, GameSceneLabelsFollowTheStoredSettingsAndTheWorld) {
    struct Case {
        const char* sound;   // stored values; null: never stored
        const char* vibro;
        const char* buttons;
        const char* world;
        const char* soundLabel;
        float volume;
        const char* vibroLabel;
        const char* buttonsLabel;
        const char* buttonsStored;
        const char* worldLabel;
    };
    // A stored "00" reads as Off and "01" as On; a setting not stored reads as On. Buttons stored
    // as "" also reads as On and is rewritten as "01". World 1 is titled ClassicLevels, and the
    // later worlds tried here take the bonus one lower, so "5" gives [Bonus4]. World 0, an empty
    // text and "12" leave the title as authored.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "1", "[Sound]: [On]", 1, "[Vibro]: [On]", "[bigButtons]: [On]", "01", "[ClassicLevels]"},
        {"00", "00", "00", "0", "[Sound]: [Off]", 0, "[Vibro]: [Off]", "[bigButtons]: [Off]", "00", "authored"},
        {"01", "00", "01", "2", "[Sound]: [On]", 1, "[Vibro]: [Off]", "[bigButtons]: [On]", "01", "[Bonus1]"},
        {"01", "01", "00", "5", "[Sound]: [On]", 1, "[Vibro]: [On]", "[bigButtons]: [Off]", "00", "[Bonus4]"},
        {"00", "01", "", "3", "[Sound]: [Off]", 0, "[Vibro]: [On]", "[bigButtons]: [On]", "01", "[Bonus2]"},
        {nullptr, nullptr, nullptr, "", "[Sound]: [On]", 1, "[Vibro]: [On]", "[bigButtons]: [On]", "01", "authored"},
        {nullptr, nullptr, nullptr, "12", "[Sound]: [On]", 1, "[Vibro]: [On]", "[bigButtons]: [On]", "01", "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("world \"") + c.world + "\"");
        fresh();
        auto& prefs = engine::PrefStore::instance();
        if (c.sound) prefs.setString("Sound", c.sound);
        if (c.vibro) prefs.setString("Vibro", c.vibro);
        if (c.buttons) prefs.setString("Buttons", c.buttons);
        // "12" names no world: the match then has none, and the title stays.
        game::GameLevelProgress::match().at.currWorld = game::WorldNo::fromText(c.world).value_or(game::WorldNo{});
        auto* g = world->createObject("Game")->addComponent<game::GameLocalisation>();
        // The PlayAgain key fills two labels: PlayAgain as it stands, and PlayAgainSure with a
        // question mark added after the translated text.
        const std::vector<std::pair<Ref<UIText>*, std::string>> expected = {
            {&g->Sound, c.soundLabel}, {&g->Vibro, c.vibroLabel}, {&g->bigButtons, c.buttonsLabel},
            {&g->currWorld, c.worldLabel}, {&g->Menu, "[Menu]"}, {&g->Continue, "[Resume]"},
            {&g->PlayAgain, "[PlayAgain]"}, {&g->SelectLevel, "[SelectLevel]"}, {&g->CloseGame, "[CloseGame]"},
            {&g->changeWorld, "[SelectAnotherWorld]"}, {&g->AreUSure, "[ExitToMenu]"}, {&g->Yes, "[Yes]"},
            {&g->No, "[No]"}, {&g->PlayAgainSure, "[PlayAgain]?"}, {&g->YesPlayAgain, "[Yes]"},
            {&g->NoPlayAgain, "[No]"},
        };
        for (auto& [field, text] : expected) *field = label("l");
        startAll();
        for (auto& [field, text] : expected) EXPECT_EQ(field->get()->text, text);
        // The volume was put back to 1 by fresh, so a 0 here shows that the start applied the
        // stored "00".
        EXPECT_EQ(engine::AudioListener::volume, c.volume);
        // The start writes "01" when the value was absent or empty, and leaves a stored "00" or
        // "01" as it was.
        EXPECT_EQ(prefs.getString("Buttons"), c.buttonsStored);
        // Only the big-buttons setting is ever written here.
        EXPECT_EQ(prefs.hasKey("Sound"), c.sound != nullptr);
        EXPECT_EQ(prefs.hasKey("Vibro"), c.vibro != nullptr);
    }
}

TEST_F(ScreenTextTest, RewardedOfferAndLabelsLeftUnset) {
    auto* a = world->createObject("Offer")->addComponent<game::ADSLocalisation>();
    a->adsYesBtn = label("yes");
    a->adsNoBtn = label("no");
    a->adsMenu = label("question");
    // Screens whose labels were not wired in the scene start without harm.
    world->createObject("Menu")->addComponent<game::MenuLocalisation>();
    world->createObject("Game")->addComponent<game::GameLocalisation>();
    world->createObject("Offer2")->addComponent<game::ADSLocalisation>();
    // Starts the wired offer together with three components that have no labels, so a start that
    // reached through an unset label would break this test.
    startAll();
    EXPECT_EQ(a->adsYesBtn->text, "[Yes]");
    EXPECT_EQ(a->adsNoBtn->text, "[No]");
    EXPECT_EQ(a->adsMenu->text, "[WatchADS]");
}

} // namespace
