#include "game/localisation/Localisation.h"

#include <array>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 42> kNames = {
    "Undefined", "Unknown", "Russian", "Ukrainian", "Belarusian", "English", "Italian",
    "Spanish", "French", "German", "Polish", "Czech", "Chinese", "Japanese", "Korean",
    "Afrikaans", "Arabic", "Basque", "Bulgarian", "Catalan", "Danish", "Dutch", "Estonian",
    "Faroese", "Finnish", "Greek", "Hebrew", "Icelandic", "Indonesian", "Latvian",
    "Lithuanian", "Norwegian", "Portuguese", "Romanian", "Slovak", "Slovenian", "Swedish",
    "Thai", "Turkish", "Vietnamese", "Hungarian", "ChineseTraditional",
};

std::string pathOf(std::string_view name) { return "Localisation/" + std::string(name) + ".xml"; }

// The element's whole text, nested elements included, as a translator would
// expect "<s name="a">Press <b>fire</b></s>" to read. A walk along the tree's
// own links rather than recursion: a table nested a hundred thousand deep
// must not overflow the stack.
void innerText(const pugi::xml_node& root, std::string& out) {
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (n == root) return;
        }
        n = n.next_sibling();
    }
}

// Set when not even the English table could be used: lookups then read
// "Unknown string" without trying, and logging, again. A new LoadLanguage
// (another language chosen) or reset() clears it.
bool gNoTable = false;

} // namespace

std::string_view languageName(Languages language) {
    const auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : kNames[1];
}

Languages Localisation::languageForDevice(std::string_view device) {
    // Belarusian readers get the Russian table, which they read more easily
    // than English. Simplified Chinese is what our Chinese table is written
    // in, so a phone that reports it (most mainland phones do) reads it too;
    // traditional-script readers get English rather than the other script.
    struct Choice {
        std::string_view device;
        Languages language;
    };
    static constexpr Choice kChoices[] = {
        {"Russian", Languages::Russian},       {"Belarusian", Languages::Russian},
        {"Ukrainian", Languages::Ukrainian},   {"Italian", Languages::Italian},
        {"Portuguese", Languages::Portuguese}, {"Czech", Languages::Czech},
        {"German", Languages::German},         {"Spanish", Languages::Spanish},
        {"French", Languages::French},         {"Chinese", Languages::Chinese},
        {"ChineseSimplified", Languages::Chinese},
    };
    for (const Choice& c : kChoices)
        if (c.device == device) return c.language;
    return Languages::English;
}

void Localisation::DetectLanguage() { engine::Log::info("DetectedLanguage"); }

bool Localisation::loadFile(const std::string& path, std::string& error) {
    Strings.clear();
    LoadedLanguage.reset();
    const auto bytes = engine::Assets::readFile(path);
    if (!bytes) {
        error = "missing";
        return false;
    }
    newbyLanguage.assign(bytes->begin(), bytes->end());
    const pugi::xml_parse_result parsed =
        LoadedLanguage.load_buffer(newbyLanguage.data(), newbyLanguage.size(), pugi::parse_default,
                                   pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    // Comments are not kept by the parser, so translators may annotate freely;
    // anything else inside the root that is not a named string is a mistake
    // we would rather see than half-use.
    for (const pugi::xml_node& top : LoadedLanguage.children()) {
        for (const pugi::xml_node& s : top.children()) {
            if (s.type() != pugi::node_element) {
                error = std::string("stray text inside <") + top.name() + ">";
                break;
            }
            const pugi::xml_attribute name = s.attribute("name");
            if (!name) {
                error = std::string("<") + s.name() + "> without a \"name\" at byte " +
                        std::to_string(s.offset_debug());
                break;
            }
            std::string text;
            innerText(s, text);
            if (!Strings.emplace(name.value(), std::move(text)).second) {
                error = std::string("the key \"") + name.value() + "\" occurs twice";
                break;
            }
        }
        if (!error.empty()) break;
    }
    if (!error.empty()) {
        Strings.clear();
        return false;
    }
    return true;
}

void Localisation::LoadLanguage() {
    DetectLanguage();
    engine::Log::info("LoadLanguage");
    LanguageLoaded = false;
    gNoTable = false;
    const std::string wanted = pathOf(languageName(CurrentLanguage));
    const std::string english = pathOf("English");
    std::string error;
    if (loadFile(wanted, error)) {
        LanguageLoaded = true;
        return;
    }
    if (wanted != english) {
        // A missing file is routine (no language chosen yet, or one we have
        // no table for); a broken one is ours to fix.
        if (error == "missing")
            engine::Log::info("Localisation: " + wanted + " is missing; the English table is used");
        else
            engine::Log::error("Localisation: " + wanted + " is " + error + "; the English table is used");
        error.clear();
        if (loadFile(english, error)) {
            LanguageLoaded = true;
            return;
        }
    }
    // Nothing usable: every text reads "Unknown string". Said once; the files
    // will not mend themselves while the game runs.
    engine::Log::error("Localisation: " + english + " is " + error + "; no string table");
    newbyLanguage.clear();
    gNoTable = true;
}

std::string Localisation::GetString(const std::string& key) {
    if (!LanguageLoaded && !gNoTable) LoadLanguage();
    if (gNoTable) return kUnknown;
    const auto it = Strings.find(key);
    if (it != Strings.end()) return it->second;
    engine::Log::info("Localisation: no string for the key \"" + key + "\"");
    return kUnknown;
}

Languages Localisation::GetCurrentLanguage() {
    if (!LanguageLoaded && !gNoTable) LoadLanguage();
    return CurrentLanguage;
}

void Localisation::reset() {
    gNoTable = false;
    CurrentLanguage = Languages::Undefined;
    Strings.clear();
    LoadedLanguage.reset();
    LanguageLoaded = false;
    newbyLanguage.clear();
}

} // namespace game
