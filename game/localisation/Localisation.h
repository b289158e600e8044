#pragma once
// The process-wide string table: every text the player reads is looked up here
// by key, in the language the splash chose from the device language. The file
// is read on the first lookup, not at start, so a scene that shows no text
// never pays for it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

namespace game {

// A value's name is also the base name of its file under Localisation/.
enum class Languages : int32_t {
    Undefined = 0, Unknown = 1, Russian = 2, Ukrainian = 3, Belarusian = 4, English = 5,
    Italian = 6, Spanish = 7, French = 8, German = 9, Polish = 10, Czech = 11, Chinese = 12,
    Japanese = 13, Korean = 14, Afrikaans = 15, Arabic = 16, Basque = 17, Bulgarian = 18,
    Catalan = 19, Danish = 20, Dutch = 21, Estonian = 22, Faroese = 23, Finnish = 24,
    Greek = 25, Hebrew = 26, Icelandic = 27, Indonesian = 28, Latvian = 29, Lithuanian = 30,
    Norwegian = 31, Portuguese = 32, Romanian = 33, Slovak = 34, Slovenian = 35, Swedish = 36,
    Thai = 37, Turkish = 38, Vietnamese = 39, Hungarian = 40, ChineseTraditional = 41,
};

// "Russian" for Languages::Russian; "Unknown" for a value outside the list.
std::string_view languageName(Languages language);

// Never instantiated: the table belongs to the whole process.
class Localisation {
public:
    Localisation() = delete;

    // Process-wide, each of them: the language chosen once a process (the
    // splash's) and the table read once for it, a cache every scene's texts
    // read; reset() makes them new for a test.
    static inline Languages CurrentLanguage = Languages::Undefined;
    static inline std::unordered_map<std::string, std::string> Strings; // the loaded table, by key
    static inline pugi::xml_document LoadedLanguage;                   // the loaded file, parsed
    static inline bool LanguageLoaded = false;                         // Strings holds CurrentLanguage's table
    static inline std::string newbyLanguage; // the contents of the file in use

    static constexpr const char* kUnknown = "Unknown string";

    // The text for `key`, "Unknown string" when the table has none.
    static std::string GetString(const std::string& key);
    static Languages GetCurrentLanguage();
    // (Re)reads the table of CurrentLanguage, English when that file is
    // missing or unusable.
    static void LoadLanguage();
    static void DetectLanguage();

    // The language whose table a device set to `deviceLanguage` reads (the
    // names of engine::Application::deviceLanguage()).
    static Languages languageForDevice(std::string_view deviceLanguage);
    // Back to a fresh process: no language chosen, nothing loaded.
    static void reset();

private:
    // Reads and checks one file into Strings; false with `error` set when it
    // is missing or broken (Strings is then left empty).
    static bool loadFile(const std::string& path, std::string& error);
};

} // namespace game
