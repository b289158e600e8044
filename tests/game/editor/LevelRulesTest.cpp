// The layout and reachability rules: what each broken layout is told, that the
// Python validator of the shipped levels says the same of every shipped level
// and of the same broken ones, and --validate-level's lines and exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "../SceneFixture.h"
#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/map/CellCode.h"

using namespace game;
using namespace game::editor;
namespace fs = std::filesystem;

namespace {

// Returns what the command prints on standard output; callers send the error output away
// themselves. If no shell can be started the result is empty and status keeps the value it had.
std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int rc = pclose(p);
    // pclose() gives a wait status, not the exit code. A command ended by a signal has no exit
    // code and is reported as -1.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

using Codes = std::map<std::string, std::set<std::pair<int, int>>>;

// Reduces the problems to their codes and cells, so neither the order of the report nor its
// wording matters in a comparison. Problems of the same kind are merged into one set of cells.
Codes codesOf(const Grid& g) {
    Codes out;
    for (const LevelProblem& p : checkLevel(g)) {
        // The entry is made before any cell is added, so a problem that names no cells still shows
        // up.
        auto& cells = out[problemCode(p.kind)];
        for (Cell c : p.cells) cells.insert({c.row, c.col});
    }
    return out;
}

// One change to the blank level: every cell listed is set to the one code. An empty want means the
// layout must pass.
struct Broken {
    const char* what;
    std::vector<Cell> cells;
    int32_t code;
    std::map<std::string, std::set<std::pair<int, int>>> want;
};

// The whole row except the columns in skip, which become gaps: rowOf(12, {5, 6}) is 24 cells.
std::vector<Cell> rowOf(int r, std::set<int> skip = {}) {
    std::vector<Cell> v;
    for (int c = 0; c < kSide; ++c)
        if (!skip.count(c)) v.push_back({r, c});
    return v;
}

// A tank is two cells wide, which is why a gap at column 5 alone leaves all three spawns cut off
// while columns 5 and 6 let them through. The steel in the right corner encloses just that spawn's
// 2 x 2, so only (25, 24) is told. The comparison with the validator finds a row by its position,
// so both of its passes must see the same order.
const std::vector<Broken>& brokenLevels() {
    static const std::vector<Broken> table = {
        {"the middle spawn missing", {{25, 12}}, cell::kFree, {{"spawn-missing", {{25, 12}}}}},
        {"a fourth spawn", {{25, 6}}, cell::kSpawn, {{"spawn-out-of-place", {{25, 6}}}}},
        {"a spawn in another's footprint", {{25, 1}}, cell::kSpawn, {{"spawn-out-of-place", {{25, 1}}}}},
        {"a spawn moved down a row", {{25, 24}}, cell::kFree, {{"spawn-missing", {{25, 24}}}}},
        {"a wall in a spawn's footprint", {{24, 1}}, cell::kBrick, {{"spawn-blocked", {{24, 1}}}}},
        {"woods in a spawn's footprint", {{24, 12}, {25, 13}}, cell::kWoods, {{"spawn-blocked", {{24, 12}, {25, 13}}}}},
        {"brick on the start", {{0, 8}}, cell::kBrick, {{"start-blocked", {{0, 8}}}}},
        {"woods on the start", {{1, 9}}, cell::kWoods, {{"start-blocked", {{1, 9}}}}},
        {"steel between the start and the ring", {{1, 10}}, cell::kSteel, {{"start-blocked", {{1, 10}}}}},
        {"a base cell missing", {{0, 13}}, cell::kFree, {{"base-moved", {{0, 13}}}}},
        {"a fifth base cell", {{5, 5}}, cell::kBase, {{"base-moved", {{5, 5}}}}},
        {"the ring broken", {{2, 12}}, cell::kBrick, {{"ring-broken", {{2, 12}}}}},
        {"an extra ring cell", {{3, 12}}, cell::kBaseWall, {{"ring-broken", {{3, 12}}}}},
        {"steel across the field", rowOf(12), cell::kSteel,
         {{"unreachable", {{25, 0}, {25, 12}, {25, 24}}}}},
        {"water across the field", rowOf(12), cell::kWater, {{"unreachable", {{25, 0}, {25, 12}, {25, 24}}}}},
        {"a steel wall with a one-cell gap", rowOf(12, {5}), cell::kSteel,
         {{"unreachable", {{25, 0}, {25, 12}, {25, 24}}}}},
        {"the right spawn shut in its corner", {{23, 23}, {23, 24}, {23, 25}, {24, 23}, {25, 23}}, cell::kSteel,
         {{"unreachable", {{25, 24}}}}},
        {"the start boxed in steel",
         {{0, 6}, {0, 7}, {1, 6}, {1, 7}, {2, 6}, {2, 7}, {3, 6}, {3, 7}, {2, 8}, {2, 9}, {3, 8}, {3, 9}, {2, 10},
          {3, 10}},
         cell::kSteel,
         {{"unreachable", {{25, 0}, {25, 12}, {25, 24}}}}},
        {"the start taken by the base", {{1, 8}}, cell::kBase,
         {{"base-moved", {{1, 8}}}, {"start-blocked", {{1, 8}}}, {"unreachable", {{25, 0}, {25, 12}, {25, 24}}}}},
        // What a tank gets through: nothing to tell.
        {"brick across the field", rowOf(12), cell::kBrick, {}},
        {"woods across the field", rowOf(12), cell::kWoods, {}},
        {"ice across the field", rowOf(12), cell::kIce, {}},
        {"a steel wall with a two-cell gap", rowOf(12, {5, 6}), cell::kSteel, {}},
    };
    return table;
}

// Writes into a copy of the grid directly. EditorLevel::paint() refuses fixed cells, so it could
// never produce a missing base or a blocked spawn.
Grid withCells(const Grid& g, const std::vector<Cell>& cells, int32_t code) {
    Grid out = g;
    for (Cell c : cells) out(c.row, c.col) = code;
    return out;
}

class LevelRules : public testing_game::SceneTest {};

TEST_F(LevelRules, EachBrokenLayoutIsToldWithItsCells) {
    const Grid blank = EditorLevel::blank().grid();
    // The blank level itself must pass, or each broken one would carry its problems too.
    EXPECT_TRUE(checkLevel(blank).empty());
    for (const Broken& b : brokenLevels()) {
        SCOPED_TRACE(b.what);
        // The whole map has to match, so a problem told without cause fails the test just as a
        // missed one does.
        EXPECT_EQ(codesOf(withCells(blank, b.cells, b.code)), b.want);
    }
    // A grid that is no level at all is told, not read past its end.
    engine::Log::setQuiet(true);
    // One row short of a level. A single problem comes back, and no cell is looked at beyond the
    // 25 rows there are.
    EXPECT_EQ(checkLevel(Grid(25, 26)).size(), 1u);
    engine::Log::setQuiet(false);
}

TEST_F(LevelRules, ThePythonValidatorAndTheGameAgreeOnEveryShippedLevelAndTheBrokenOnes) {
    // One line a level: "png PATH" for the validator to read the shipped
    // picture itself, "grid DIGITS" (row 0 first) for a broken one.
    const fs::path list = fs::temp_directory_path() / ("steel-rules-" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(list);
    // Holds the game's answers in the order the lines are written, so answer i belongs to line i
    // of the validator's output.
    std::vector<Codes> game;
    for (int world = 1; world <= 5; ++world)
        for (int n = 1; n <= 35; ++n) {
            const auto level = EditorLevel::shipped(world, n);
            ASSERT_TRUE(level) << world << "-" << n;
            game.push_back(codesOf(level->grid()));
            EXPECT_TRUE(game.back().empty()) << "shipped level " << world << "-" << n << " breaks a rule";
            // The pictures are numbered through all worlds: level 2-1 is 35 + 1 = 36, and 5-35 is
            // 4 * 35 + 35 = 175.
            out << "png " << STEEL_SOURCE_DIR << "/assets/Levels/" << (world - 1) * 35 + n << ".png\n";
        }
    const Grid blank = EditorLevel::blank().grid();
    for (const Broken& b : brokenLevels()) {
        const Grid g = withCells(blank, b.cells, b.code);
        game.push_back(codesOf(g));
        out << "grid ";
        // Each code is written as one digit with nothing between them, and the script cuts the row
        // into pieces of 26. This holds only while every cell code is below 10.
        for (int32_t c : g.cells) out << c;
        out << "\n";
    }
    // Closed before the script starts, or the last lines could still sit in the buffer when it
    // reads the file.
    out.close();
    // Prints one JSON object for each line it reads, with problem codes as keys and lists of row
    // and column as values. The validator's own folder goes first in the search path so that its
    // modules are the ones found.
    const std::string script =
        "import sys, json; sys.path.insert(0, '" STEEL_SOURCE_DIR "/tools/levels'); import levelkit as lk, validate\n"
        "for line in open(sys.argv[1]):\n"
        "    kind, value = line.split()\n"
        "    if kind == 'png':\n"
        "        grid = lk.png_to_grid(open(value, 'rb').read())[0]\n"
        "    else:\n"
        "        grid = [[int(ch) for ch in value[r * 26:(r + 1) * 26]] for r in range(26)]\n"
        "    print(json.dumps(validate.layout_codes(grid)))\n";
    const fs::path py = fs::path(list).replace_extension(".py");
    // The unnamed stream is gone at the end of this statement, so the script is fully on disk
    // before it runs.
    std::ofstream(py) << script;
    const std::string result = run("python3 " + py.string() + " " + list.string());
    // Both files are removed before the test can skip, so nothing stays behind on a machine
    // without Python.
    fs::remove(list);
    fs::remove(py);
    if (result.empty()) GTEST_SKIP() << "python3 is not available";
    std::istringstream lines(result);
    std::string line;
    size_t i = 0;
    for (; std::getline(lines, line); ++i) {
        // An extra line of output would index past the end of the answers, so the test stops here
        // instead.
        ASSERT_LT(i, game.size());
        // Brought into the same form as the game's answer, so the two can be compared whole.
        Codes tools;
        const nlohmann::json parsed = nlohmann::json::parse(line);
        for (const auto& [code, cells] : parsed.items())
            for (const auto& c : cells) tools[code].insert({c[0].get<int>(), c[1].get<int>()});
        const std::string what = i < 175 ? "shipped level " + std::to_string(i + 1) : brokenLevels()[i - 175].what;
        EXPECT_EQ(tools, game[i]) << what;
    }
    // Catches a script that stopped halfway: the lines it did print may all agree, yet some levels
    // were never compared.
    EXPECT_EQ(i, game.size());
}

TEST_F(LevelRules, ValidateLevelPrintsEachProblemOnItsLineAndExitsTwo) {
    const fs::path dir = fs::temp_directory_path() / ("steel-validate-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Grid blank = EditorLevel::blank().grid();
    // fromGrid() takes a grid that breaks the layout rules, so a broken level can be written to a
    // file just like a sound one.
    auto save = [&](const std::string& name, const Grid& g) {
        const auto level = EditorLevel::fromGrid(g, Roster{}, "");
        const auto bytes = encodeLevelFile(*level);
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    const std::string sound = save("sound.png", blank);
    // Two faults in one level: water across row 12 cuts off all three spawns, and brick at (0, 8)
    // blocks the start. Both must be told in one run.
    const std::string broken =
        save("broken.png", withCells(withCells(blank, rowOf(12), cell::kWater), {{0, 8}}, cell::kBrick));
    std::ofstream(dir / "text.png") << "not a picture";
    const std::string bin = std::string(STEEL_BINARY) + " --validate-level ";
    // -1 is not a status the program can exit with, so the 0 expected below has to come from the
    // run itself.
    int status = -1;
    // A sound level prints nothing at all; the exit status alone tells that it passed.
    EXPECT_EQ(run(bin + sound + " 2>/dev/null", &status), "");
    EXPECT_EQ(status, 0);
    // One line for each cell, not for each problem, and in a set order: the blocked start first,
    // then the spawns from left to right.
    EXPECT_EQ(run(bin + broken + " 2>/dev/null", &status),
              "start-blocked at (0, 8): The player's start and its way to the base must be free ground\n"
              "unreachable at (25, 0): Enemies from this spawn point cannot reach the player's start\n"
              "unreachable at (25, 12): Enemies from this spawn point cannot reach the player's start\n"
              "unreachable at (25, 24): Enemies from this spawn point cannot reach the player's start\n");
    EXPECT_EQ(status, 2);
    // The language changes only the message. The code before the colon stays the same, so a script
    // can go by it in any language.
    EXPECT_EQ(run(bin + (dir / "text.png").string() + " --lang Russian 2>/dev/null", &status),
              "not-a-picture: Файл не картинка уровня или обрезан\n");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(run(bin + (dir / "none.png").string() + " 2>/dev/null", &status),
              "missing: The level file is not there\n");
    // A file that is missing or no picture exits with the same 2 as a broken layout; only the
    // printed code tells them apart.
    EXPECT_EQ(status, 2);
    fs::remove_all(dir);
}

} // namespace
