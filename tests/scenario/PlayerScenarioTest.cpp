// The real binary plays a level the way a player would: drive up, turn right,
// drive up against a brick wall, shoot a tank-wide gap into it and drive
// through. The level is made here: one row of brick across the field, one
// brick block pair further up where the second shot lands, and no spawn
// points, so no enemy comes in and the road is clear.
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "../game/player/PlayerFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWallRow = 8;
constexpr int kTargetRow = 16; // bricks at columns 10 and 11 only

struct ScenarioRun {
    fs::path dir;
    std::map<long, json> byTenth; // dump lines by t × 10
    json last;
};

// Writes the level, the script and a fresh store, runs the binary, reads the dump.
ScenarioRun runScenario(const std::string& name, const std::string& script) {
    ScenarioRun r;
    // Per process: the release and sanitizer runs may run it at once.
    r.dir = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(r.dir);
    fs::create_directories(r.dir / "prefs");
    fs::copy(STEEL_SOURCE_ASSETS, r.dir / "assets", fs::copy_options::recursive);
    player_test::Rows rows = player_test::emptyRows();
    for (int c = 0; c < 26; ++c) player_test::put(rows, kWallRow, c, '#');
    player_test::put(rows, kTargetRow, 10, '#');
    player_test::put(rows, kTargetRow, 11, '#');
    const auto bytes = player_test::png(player_test::picture(rows));
    std::ofstream(r.dir / "assets/Levels/1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(r.dir / "run.txt") << script;
    const std::string d = r.dir.string();
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                            " --headless --world 1 --level 1 --until 8.5 --dump-every 0.5 --input " + d +
                            "/run.txt --dump " + d + "/d.jsonl --prefs-dir " + d + "/prefs --assets " + d +
                            "/assets > " + d + "/out.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see " << d << "/out.txt";
    std::ifstream in(r.dir / "d.jsonl");
    std::string l;
    while (std::getline(in, l)) {
        json j = json::parse(l);
        r.byTenth[std::lround(j["t"].get<double>() * 10)] = j;
        r.last = std::move(j);
    }
    return r;
}

int cell(const json& line, int row, int col) { return line["map"]["map"][row][col].get<int>(); }

// Brick parts still standing in a row of cells, from the dump's object list.
int bricksInRow(const json& line, int row) {
    int n = 0;
    for (const json& o : line["objects"]) {
        const double y = o["y"].get<double>();
        n += o["name"].get<std::string>().rfind("BrickPart", 0) == 0 && y > row * 32 && y < row * 32 + 32;
    }
    return n;
}

} // namespace

TEST(PlayerScenario, DrivesTurnsShootsAGapIntoBrickAndDrivesThrough) {
    // Gameplay begins at 2 s; the release holds the tank until 3 s.
    const ScenarioRun r = runScenario("player_run", R"(# from the start cell (row 1, column 8)
3.20 key down Up       # two cells up
3.70 key up Up
3.80 key down Right    # two cells right
4.30 key up Right
4.40 key down Up       # up against the wall
5.60 key up Up
5.70 press Fire1       # point-blank into the bricks
6.20 press Fire1
6.60 key down Up       # through the gap
8.00 key up Up
)");
    ASSERT_FALSE(r.last.is_null());

    // Driving right: the turn put y back on its cell first.
    const json& turning = r.byTenth.at(40)["player"];
    EXPECT_EQ(turning["rotation"], 270);
    EXPECT_EQ(turning["y"], 96);
    EXPECT_GT(turning["x"].get<double>(), 256);

    // Against the wall: aligned in column 10, stopped within a frame past row 7.
    const json& before = r.byTenth.at(55);
    const json& p = before["player"];
    EXPECT_EQ(p["rotation"], 0);
    EXPECT_EQ(p["x"], 320);
    EXPECT_EQ(p["playerX"], 10);
    EXPECT_EQ(p["playerY"], 7);
    EXPECT_GE(p["y"].get<double>(), 224);
    EXPECT_LE(p["y"].get<double>(), 224 + 128.0 / 60 + 1e-3);
    for (int c = 0; c < 26; ++c) EXPECT_EQ(cell(before, kWallRow, c), 1) << c;

    EXPECT_EQ(bricksInRow(before, kTargetRow), 8);

    // The first shot, point-blank, opened exactly the two cells in front of
    // the tank and went no further.
    const json& first = r.byTenth.at(65); // the second shot is still on its way up
    for (int c = 0; c < 26; ++c) EXPECT_EQ(cell(first, kWallRow, c), c == 10 || c == 11 ? 0 : 1) << c;
    EXPECT_EQ(bricksInRow(first, kTargetRow), 8);
    // The second flew through the gap and took the lower halves of the pair above.
    const json& second = r.byTenth.at(75);
    EXPECT_EQ(bricksInRow(second, kTargetRow), 4);
    EXPECT_EQ(cell(second, kTargetRow, 10), 1);

    // Through the gap and on: the footprint is marked, nothing is left in flight.
    const json& end = r.last;
    const json& q = end["player"];
    EXPECT_TRUE(q["active"].get<bool>());
    EXPECT_EQ(q["x"], 320);
    EXPECT_EQ(q["playerX"], 10);
    EXPECT_EQ(q["playerY"], 13);
    EXPECT_GT(q["y"].get<double>(), 400);
    EXPECT_FALSE(q["isMoving"].get<bool>());
    EXPECT_EQ(q["BulletsFromPlayer"], 0);
    EXPECT_TRUE(q["bullets"].empty());
    for (int row : {12, 13})
        for (int col : {10, 11}) EXPECT_EQ(cell(end, row, col), 4) << row << "," << col;
    for (int c = 0; c < 26; ++c) EXPECT_EQ(cell(end, kWallRow, c), c == 10 || c == 11 ? 0 : 1) << c;
    EXPECT_EQ(end["match"]["playerLifes"], r.byTenth.at(20)["match"]["playerLifes"]) << "no life lost";
}
