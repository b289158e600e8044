// The string tables: which file a device language reads, the fallbacks when a
// file is missing or broken, the lazy first load, the shipped files agreeing
// on their keys, and the two behaviours that translate scene texts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/LocalisedString.h"
#include "game/localisation/LocalisedUIText.h"

using game::Languages;
using game::Localisation;

namespace {

// Serves the files a test writes; the shipped assets only when asked to.
class TableReader : public engine::AssetReader {
public:
    std::map<std::string, std::string> files;
    bool shipped = false;
    engine::FolderAssetReader real{STEEL_SOURCE_ASSETS};
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        // A test's own text wins over the shipped file of the same path. An entry holding "" still
        // counts as found and gives zero bytes, unlike the nullopt of a missing file: the fallback
        // cases expect a logged error for the first and no error for the second.
        if (auto it = files.find(p); it != files.end())
            return std::vector<uint8_t>(it->second.begin(), it->second.end());
        return shipped ? real.read(p) : std::nullopt;
    }
};

const char* const kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- three strings are enough -->
<strings>
  <string name="Yes">Yes</string>
  <string name="No">No</string>
  <string name="Sound">Sound</string>
</strings>
)";

// Localisation, Assets and Log hold state that outlives a test, so the fixture clears it before
// and after each one. A test fills reader->files, sets CurrentLanguage, then lets a lookup or
// LoadLanguage fetch the table.
class LocalisationTest : public ::testing::Test {
protected:
    std::shared_ptr<TableReader> reader = std::make_shared<TableReader>();
    void SetUp() override {
        engine::Assets::setReader(reader);
        engine::Log::clearRing();
        engine::Log::setQuiet(true);
        Localisation::reset();
    }
    void TearDown() override {
        engine::Log::setQuiet(false);
        Localisation::reset();
        engine::Assets::setReader(nullptr);
    }
    // Looks at every line still in the ring, not just the latest, so a test looping over cases has
    // to clear the ring for each one or an earlier case's error would count again.
    static bool errorLogged() {
        for (const engine::LogLine& l : engine::Log::ring())
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }
};

TEST_F(LocalisationTest, DeviceLanguageChoosesTheTable) {
    struct Case {
        const char* device;
        Languages language;
        const char* yes; // the shipped file's "Yes", so the right file was read
    };
    // Belarusian shares the Russian table and plain Chinese the simplified one, while traditional
    // Chinese goes to English. So do Polish, Japanese and an empty name.
    const Case cases[] = {
        {"Russian", Languages::Russian, "Да"},
        {"Belarusian", Languages::Russian, "Да"},
        {"Ukrainian", Languages::Ukrainian, "Так"},
        {"Italian", Languages::Italian, "Sì"},
        {"Portuguese", Languages::Portuguese, "Sim"},
        {"Czech", Languages::Czech, "Ano"},
        {"German", Languages::German, "Ja"},
        {"Spanish", Languages::Spanish, "Sí"},
        {"French", Languages::French, "Oui"},
        {"Chinese", Languages::Chinese, "是"},
        {"ChineseSimplified", Languages::Chinese, "是"},
        {"ChineseTraditional", Languages::English, "Yes"},
        {"English", Languages::English, "Yes"},
        {"Polish", Languages::English, "Yes"},
        {"Japanese", Languages::English, "Yes"},
        {"", Languages::English, "Yes"},
    };
    reader->shipped = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Without the reset the table of the previous case would still be in memory, and GetString
        // would answer from it instead of loading the new language.
        Localisation::reset();
        Localisation::CurrentLanguage = Localisation::languageForDevice(c.device);
        EXPECT_EQ(Localisation::CurrentLanguage, c.language);
        // This lookup does the load. The language check before it cannot tell which file was read;
        // "Да" for Belarusian shows that it was the Russian one.
        EXPECT_EQ(Localisation::GetString("Yes"), c.yes);
    }
}

TEST_F(LocalisationTest, AMissingOrBrokenFileFallsBackToEnglish) {
    struct Case {
        const char* name;
        Languages language;
        const char* german; // German.xml, or null for none
        const char* yes;    // what "Yes" reads afterwards
        const char* log;    // a line that says what happened
        bool error;         // ... on the error channel
    };
    // Four of the broken files contain a readable "Ja", yet "Yes" is expected: one fault drops the
    // whole table, not just the faulty entry. With a key twice, neither "Ja" nor "Jawohl"
    // survives. A missing file is logged without being an error; a broken one is an error. In the
    // good file the element names t and s are accepted, and "J", "a" and " & gut" join into "Ja &
    // gut".
    const Case cases[] = {
        {"no file", Languages::German, nullptr, "Yes", "German.xml is missing", false},
        {"no language chosen", Languages::Undefined, nullptr, "Yes", "Undefined.xml is missing", false},
        {"not XML", Languages::German, "<strings><string name=\"Yes\">Ja</strings>", "Yes",
         "German.xml is not well-formed XML", true},
        {"empty file", Languages::German, "", "Yes", "German.xml is not well-formed XML", true},
        {"a string without a name", Languages::German,
         "<strings><string name=\"Yes\">Ja</string><string>Nein</string></strings>", "Yes",
         "without a \"name\"", true},
        {"a key twice", Languages::German,
         "<strings><string name=\"Yes\">Ja</string><string name=\"Yes\">Jawohl</string></strings>", "Yes",
         "\"Yes\" occurs twice", true},
        {"stray text in the root", Languages::German, "<strings>Ja<string name=\"Yes\">Ja</string></strings>",
         "Yes", "stray text", true},
        {"good file with notes, entities, nested markup", Languages::German,
         "<?xml version=\"1.0\"?><!-- de --><t><!-- x --><s name=\"Yes\">J<b>a</b> &amp; gut</s></t>",
         "Ja & gut", "LoadLanguage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Localisation::reset();
        engine::Log::clearRing();
        // Assigning the whole map also removes the German.xml of the previous case.
        reader->files = {{"Localisation/English.xml", kEnglish}};
        if (c.german) reader->files["Localisation/German.xml"] = c.german;
        Localisation::CurrentLanguage = c.language;
        EXPECT_EQ(Localisation::GetString("Yes"), c.yes);
        // A fallback counts as loaded, so this flag alone does not tell which file was used.
        EXPECT_TRUE(Localisation::LanguageLoaded);
        EXPECT_TRUE(engine::Log::contains(c.log));
        EXPECT_EQ(errorLogged(), c.error);
    }
}

TEST_F(LocalisationTest, WithNoUsableTableEveryTextIsUnknownAndTheErrorIsLoggedOnce) {
    // The cast gives both elements the type const char*; a bare nullptr has a type of its own and
    // the list could not be deduced. The second text leaves its root open, so English itself fails
    // to parse.
    for (const char* english : {static_cast<const char*>(nullptr), "<strings><string name=\"Yes\">"}) {
        SCOPED_TRACE(english ? "broken" : "missing");
        Localisation::reset();
        engine::Log::clearRing();
        reader->files.clear();
        if (english) reader->files["Localisation/English.xml"] = english;
        Localisation::CurrentLanguage = Languages::French;
        // Fifty rounds of two lookups make the hundred that must share one error line. Something
        // other than LanguageLoaded has to remember the failure, since that flag stays false.
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(Localisation::GetString("Yes"), "Unknown string");
            EXPECT_EQ(Localisation::GetString("Sound"), "Unknown string");
        }
        EXPECT_FALSE(Localisation::LanguageLoaded);
        size_t said = 0;
        for (const auto& l : engine::Log::ring()) said += l.text.find("no string table") != std::string::npos;
        EXPECT_EQ(said, 1u) << "a hundred lookups, one error line";
        EXPECT_EQ(Localisation::GetCurrentLanguage(), Languages::French);
        // A new load (the splash choosing the language) reads the files again.
        reader->files["Localisation/English.xml"] = kEnglish;
        // A direct call loads again even after a failed attempt. French.xml is still missing, so
        // "Yes" comes from the English table just added.
        Localisation::LoadLanguage();
        EXPECT_EQ(Localisation::GetString("Yes"), "Yes");
        EXPECT_TRUE(Localisation::LanguageLoaded);
    }
}

TEST_F(LocalisationTest, DeeplyNestedTextIsCollectedWithoutRecursion) {
    // A hundred thousand nested elements overflowed the stack of a recursive walk.
    constexpr int kDepth = 100000;
    // The text lies in three places: "a" before the nesting, "z" at its innermost point and "c"
    // after it. A walk in document order that comes back to the outer level gives "azc".
    std::string deep = "<strings><string name=\"Deep\">a";
    for (int i = 0; i < kDepth; ++i) deep += "<b>";
    deep += "z";
    for (int i = 0; i < kDepth; ++i) deep += "</b>";
    deep += "c</string><string name=\"Mixed\">Press <b>fire<i>!</i></b><![CDATA[ now]]></string>"
            "<string name=\"Empty\"><b/></string></strings>";
    reader->files["Localisation/English.xml"] = deep;
    Localisation::CurrentLanguage = Languages::English;
    EXPECT_EQ(Localisation::GetString("Deep"), "azc");
    EXPECT_EQ(Localisation::GetString("Mixed"), "Press fire! now");
    // A key that is present without text gives an empty string, not the "Unknown string" of a key
    // the table lacks.
    EXPECT_EQ(Localisation::GetString("Empty"), "");
}

TEST_F(LocalisationTest, TheTableIsReadOnTheFirstLookupOnly) {
    reader->files = {{"Localisation/English.xml", kEnglish}};
    Localisation::CurrentLanguage = Languages::English;
    // Choosing a language loads nothing by itself. These checks must come before the first lookup,
    // which changes both.
    EXPECT_FALSE(Localisation::LanguageLoaded);
    EXPECT_FALSE(engine::Log::contains("LoadLanguage"));

    // Asking for the language also triggers the lazy load, as the next two checks show; no
    // GetString has run yet.
    EXPECT_EQ(Localisation::GetCurrentLanguage(), Languages::English);
    EXPECT_TRUE(Localisation::LanguageLoaded);
    EXPECT_EQ(Localisation::Strings.size(), 3u);
    const auto& ring = engine::Log::ring();
    ASSERT_GE(ring.size(), 2u);
    EXPECT_EQ(ring[0].text, "DetectedLanguage");
    EXPECT_EQ(ring[1].text, "LoadLanguage");

    // Later lookups use the table in memory, whatever the file says now or
    // which language is chosen since; LoadLanguage reads again.
    reader->files["Localisation/English.xml"] = "<r><s name=\"Yes\">Yep</s></r>";
    // This test has no Russian.xml, so the later LoadLanguage falls back to the changed English
    // file and finds "Yep".
    Localisation::CurrentLanguage = Languages::Russian;
    EXPECT_EQ(Localisation::GetString("Yes"), "Yes");
    EXPECT_EQ(Localisation::GetString("Sound"), "Sound");
    EXPECT_EQ(Localisation::GetString("Nope"), "Unknown string");
    Localisation::LoadLanguage();
    EXPECT_EQ(Localisation::GetString("Yes"), "Yep");
    // The new table replaces the old one instead of being merged into it: Sound was in the first
    // file but is not in the second.
    EXPECT_EQ(Localisation::GetString("Sound"), "Unknown string");
}

TEST_F(LocalisationTest, EveryShippedTableParsesAndHoldsTheEnglishKeys) {
    reader->shipped = true;
    Localisation::CurrentLanguage = Languages::English;
    Localisation::LoadLanguage();
    ASSERT_TRUE(Localisation::LanguageLoaded);
    // A copy, not a reference: each LoadLanguage in the loop below refills Strings, while this
    // must stay the English set to compare with.
    const auto english = Localisation::Strings;
    // Every key the game's code asks for.
    for (const char* key : {"Sound", "Vibro", "On", "Off", "bigButtons", "Menu", "Resume", "PlayAgain",
                            "SelectLevel", "CloseGame", "SelectAnotherWorld", "ExitToMenu", "Yes", "No",
                            "ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4", "Passed", "Score",
                            "SelectCartridge", "WatchADS"})
        EXPECT_TRUE(english.count(key)) << key;

    for (Languages l : {Languages::Russian, Languages::Ukrainian, Languages::Italian, Languages::Portuguese,
                        Languages::Czech, Languages::German, Languages::Spanish, Languages::French,
                        Languages::Chinese, Languages::English}) {
        const std::string name(game::languageName(l));
        SCOPED_TRACE(name);
        engine::Log::clearRing();
        Localisation::CurrentLanguage = l;
        Localisation::LoadLanguage();
        EXPECT_TRUE(Localisation::LanguageLoaded);
        // LanguageLoaded is also true after a fallback, and the English keys would then match
        // perfectly, so this line is what shows that the language's own file was read.
        EXPECT_FALSE(engine::Log::contains("missing")) << "fell back to English";
        EXPECT_FALSE(errorLogged());
        std::set<std::string> keys, expected;
        for (const auto& [k, v] : Localisation::Strings) {
            keys.insert(k);
            EXPECT_FALSE(v.empty()) << k;
            EXPECT_EQ(v.find('\n'), std::string::npos) << k;
        }
        for (const auto& kv : english) expected.insert(kv.first);
        // Comparing whole sets catches both directions: a key that the translation lacks and a key
        // that English lacks.
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(LocalisationTest, EveryPauseHintNamesTheKeyAndThePadButton) {
    // The pause picture fills them in with the player's bindings.
    reader->shipped = true;
    for (Languages l : {Languages::Russian, Languages::Ukrainian, Languages::Italian, Languages::Portuguese,
                        Languages::Czech, Languages::German, Languages::Spanish, Languages::French,
                        Languages::Chinese, Languages::English}) {
        SCOPED_TRACE(game::languageName(l));
        Localisation::CurrentLanguage = l;
        Localisation::LoadLanguage();
        const std::string hint = Localisation::GetString("PauseHint");
        EXPECT_NE(hint.find("{key}"), std::string::npos) << hint;
        EXPECT_NE(hint.find("{pad}"), std::string::npos) << hint;
    }
}

TEST_F(LocalisationTest, SceneTextsShowTheirTranslationInTheLanguagesFont) {
    struct Case {
        Languages language;
        const char* file;
        const char* yes;
        const char* uiFont;   // the label's font afterwards
        float meshHeight;     // the text mesh's line height afterwards
        const char* meshFont;
    };
    const Case cases[] = {
        {Languages::English, "<r><s name=\"Yes\">Yes</s></r>", "Yes", "fonts/BastionPixel.ttf", 30, "fonts/BastionPixel.ttf"},
        // Two entries for Chinese: the later size wins, the font of the first
        // stays because the second names none.
        {Languages::Chinese, "<r><s name=\"Yes\">是</s></r>", "是", "fonts/NotoSansSC-Subset.otf", 44,
         "fonts/NotoSansSC-Subset.otf"},
        // No entry for Russian: only the text changes.
        {Languages::Russian, "<r><s name=\"Yes\">Да</s></r>", "Да", "fonts/BastionPixel.ttf", 24, "fonts/BastionPixel.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::languageName(c.language).data());
        Localisation::reset();
        // For English the two entries name the same path and the map keeps one of them; either
        // gives "Yes" for the key "Yes".
        reader->files = {{"Localisation/English.xml", kEnglish},
                         {"Localisation/" + std::string(game::languageName(c.language)) + ".xml", c.file}};
        Localisation::CurrentLanguage = c.language;

        engine::World world;
        engine::GameObject* label = world.createObject("Label");
        auto* ui = label->addComponent<engine::UIText>("Yes");
        ui->font = "fonts/BastionPixel.ttf";
        auto* lu = label->addComponent<game::LocalisedUIText>();
        // An empty font name leaves the font alone: English stays on BastionPixel although it has
        // an entry.
        lu->AdditionalSettingForUIText = {{Languages::Chinese, "fonts/NotoSansSC-Subset.otf"},
                                          {Languages::English, ""}};

        engine::GameObject* sign = world.createObject("Sign");
        auto* mesh = sign->addComponent<engine::TextMesh>();
        mesh->text = "Yes";
        mesh->font = "fonts/BastionPixel.ttf";
        mesh->height = 24;
        // The settings have to be filled in before runFrame, during which the component applies
        // them. Chinese takes 40 and the Noto font from its first entry, then 44 from its second,
        // whose empty font changes nothing.
        sign->addComponent<game::LocalisedString>()->AdditionalSettingForLanguages = {
            {Languages::English, 30, ""},
            {Languages::Chinese, 40, "fonts/NotoSansSC-Subset.otf"},
            {Languages::Chinese, 44, ""},
            {Languages::Russian, 0, ""}, // an unfilled entry keeps the size
        };

        engine::GameObject* stray = world.createObject("Stray");
        stray->addComponent<engine::UIText>("NoSuchKey");
        stray->addComponent<game::LocalisedUIText>();
        world.createObject("Bare")->addComponent<game::LocalisedUIText>(); // no text at all
        // Neither bare object has a text component beside the localising one, and the frame has to
        // get through both.
        world.createObject("BareSign")->addComponent<game::LocalisedString>();

        world.runFrame(1.0 / 60);
        EXPECT_EQ(ui->text, c.yes);
        EXPECT_EQ(ui->font, c.uiFont);
        EXPECT_EQ(mesh->text, c.yes);
        EXPECT_EQ(mesh->height, c.meshHeight);
        EXPECT_EQ(mesh->font, c.meshFont);
        EXPECT_EQ(stray->getComponent<engine::UIText>()->text, "Unknown string");
    }
}

} // namespace
