// The targets over the game's own files: a level picture (decoded, the field
// built and a few frames played on it), the English string table and the
// preference store.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/PngDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "fuzz/targets/FuzzTargets.h"
#include "game/frontend/InitializeMenu.h"
#include "game/localisation/Localisation.h"
#include "game/map/Loader.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

namespace steel_fuzz {

namespace {

namespace fs = std::filesystem;

// The shipped assets, with one file replaced by the fuzzer's bytes.
class OverlayReader : public engine::AssetReader {
public:
    std::map<std::string, std::vector<uint8_t>> files;
    std::optional<std::vector<uint8_t>> read(const std::string& p) override {
        if (auto it = files.find(p); it != files.end()) return it->second;
        return real_.read(p);
    }
private:
    engine::FolderAssetReader real_{STEEL_SOURCE_ASSETS};
};

// Installed on every call: the ordinary tests replay these targets beside
// tests that install readers of their own.
OverlayReader& overlay() {
    static const auto reader = std::make_shared<OverlayReader>();
    static const auto decoder = std::make_shared<engine::PngDecoder>();
    engine::Assets::setReader(reader);
    engine::Assets::setDecoder(decoder);
    engine::Log::setQuiet(true);
    return *reader;
}

std::string freshFolder(const char* stem) {
    std::string name = stem;
    name += "-XXXXXX";
    std::string tmpl = (fs::temp_directory_path() / name).string();
    if (!mkdtemp(tmpl.data())) broken("cannot make a temporary folder");
    return tmpl;
}

} // namespace

int levelPicture(const uint8_t* data, size_t size) {
    OverlayReader& reader = overlay();
    reader.files["Levels/1.png"] = std::vector<uint8_t>(data, data + size);
    engine::Log::clearRing();
    engine::Random::seed(1);
    game::GameLevelProgress::resetToProcessStart();
    game::InitializeMenu::resetToProcessStart();
    game::LevelScope::resetProcess();
    game::GameLevelProgress::match().at.currWorld = game::WorldNo::shipped(1).value();
    game::GameLevelProgress::match().at.currLevel = 1;
    game::GameLevelProgress::match().LevelSelected = true;
    {
        engine::World w;
        game::registerContent(w);
        w.loadSceneNow(2);
        // The field is built in the first frame; a few more play on it.
        for (int i = 0; i < 5; ++i) w.runFrame(0.02);
    }
    game::LevelScope::resetProcess();
    return 0;
}

int stringTable(const uint8_t* data, size_t size) {
    OverlayReader& reader = overlay();
    reader.files["Localisation/English.xml"] = std::vector<uint8_t>(data, data + size);
    engine::Log::clearRing();
    game::Localisation::reset();
    game::Localisation::CurrentLanguage = game::Languages::English;
    for (const char* key : {"Yes", "No", "Sound", "Menu", "Score"}) {
        const std::string s = game::Localisation::GetString(key);
        if (s.empty() && !game::Localisation::Strings.count(key)) broken("an empty text for a missing key");
    }
    game::Localisation::reset();
    return 0;
}

int prefStore(const uint8_t* data, size_t size) {
    overlay(); // quiet log
    static const std::string dir = freshFolder("steel-fuzz-prefs");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    {
        std::ofstream(fs::path(dir) / "prefs.json", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log::clearRing();
    engine::PrefStore store;
    if (!store.open(dir)) broken("the folder could not be used");
    // Whatever the file held, the store must take a value, save it and give
    // it back next session, keeping every value it did read.
    const std::string kept = store.getString("LanguageName");
    store.setInt("fuzzRound", 7);
    // What it could not read goes back into the file as it stood.
    const std::map<std::string, std::string> unread = store.unreadEntries();
    if (!store.save()) broken("a save failed");
    engine::PrefStore next;
    next.open(dir);
    if (next.getInt("fuzzRound") != 7) broken("a saved value did not come back");
    if (next.getString("LanguageName") != kept) broken("a value read at start was lost");
    if (next.unreadEntries() != unread) broken("an entry the store could not read was not kept as it was");
    return 0;
}

} // namespace steel_fuzz
