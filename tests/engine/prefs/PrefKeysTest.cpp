// The store's keys are named once, in PrefKeys; docs/prefs.md tells the
// player (and a tester editing prefs.json) what each holds. A key added to one
// and not the other, or spelt as a bare string beside a store call, fails here.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PrefKeys.h"

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first column of the table under "## The game's keys".
std::vector<std::string> documentedKeyCells() {
    const std::string doc = readFile(std::string(STEEL_SOURCE_DIR) + "/docs/prefs.md");
    const size_t at = doc.find("## The game's keys");
    std::vector<std::string> cells;
    if (at == std::string::npos) return cells;
    std::istringstream lines(doc.substr(at));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| Key", 0) == 0) continue;
        cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    return cells;
}

} // namespace

TEST(PrefKeys, TheHeaderAndTheDocumentedTableNameTheSameKeys) {
    const std::vector<std::string> cells = documentedKeyCells();
    ASSERT_GT(cells.size(), 10u) << "the table of keys in docs/prefs.md was not found";
    std::set<std::string> documented;
    bool levelRow = false;
    const std::regex name("`([A-Za-z]+)`");
    for (const std::string& cell : cells) {
        // The passed-level row describes a pattern by an example.
        if (cell.rfind("level + world", 0) == 0) {
            levelRow = true;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(cell, m, std::regex("`\"(\\d+)\"` \\(level (\\d+), world (\\d)\\)")))
                << "the level row's example: " << cell;
            EXPECT_EQ(engine::PrefKeys::level(std::stoi(m[2]), m[3]), m[1].str());
            continue;
        }
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
            documented.insert((*it)[1]);
    }
    EXPECT_TRUE(levelRow) << "docs/prefs.md lost the row of passed levels";
    std::set<std::string> declared;
    for (std::string_view k : engine::PrefKeys::kAll) {
        EXPECT_TRUE(declared.emplace(k).second) << "listed twice in PrefKeys::kAll: " << k;
        EXPECT_TRUE(documented.count(std::string(k))) << "docs/prefs.md does not describe \"" << k << "\"";
    }
    for (const std::string& k : documented)
        EXPECT_TRUE(declared.count(k)) << "docs/prefs.md describes \"" << k << "\", which PrefKeys does not name";
}

TEST(PrefKeys, NoStoreCallInTheGameOrTheEngineSpellsItsKeyAsAString) {
    namespace fs = std::filesystem;
    const std::regex bare(R"(\b(getInt|setInt|getString|setString|kind|hasKey|deleteKey)\(\s*")");
    int files = 0;
    for (const char* top : {"game", "engine"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(STEEL_SOURCE_DIR) / top)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            // The store itself, which takes any key.
            if (e.path().parent_path().filename() == "prefs") continue;
            ++files;
            std::istringstream lines(readFile(e.path()));
            std::string line;
            for (int n = 1; std::getline(lines, line); ++n)
                EXPECT_FALSE(std::regex_search(line, bare))
                    << e.path().lexically_relative(STEEL_SOURCE_DIR).string() << ":" << n << ": " << line;
        }
    EXPECT_GT(files, 100);
}
