// The level editor end to end, through the binary as a player meets it: the
// editor opened from the main menu, a level drawn with the mouse, the keys
// and the pad, a problem the editor shows made and mended, the level saved,
// played and won (the computer player plays), the editor back on it after
// the tally, its code copied, the field cleared and the code pasted: the
// same level again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../app/GameRun.h"

namespace {

using steel_test::GameRun;

// Screen pixels of a cell's centre at 1280 x 720 (camera 450 high at 16:9,
// centred on the field).
std::string at(int row, int col) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f %.0f", 640 + (col * 32 + 16 - 416) * 0.8, 360 - (row * 32 + 16 - 416) * 0.8);
    return buf;
}

TEST(EditorScenario, DrawMendSavePlayWinComeBackAndShareTheCode) {
    GameRun run;
    const std::string script = "3.5 press WorkshopButton\n"
                               "4.0 pointer down " + at(10, 3) + "\n4.1 pointer drag " + at(10, 9) + "\n4.2 pointer up " +
                               at(10, 9) + "\n"
                               "4.3 key down 3\n4.35 key up 3\n4.4 key down Up\n4.45 key up Up\n"
                               "4.5 key down Space\n4.55 key up Space\n"
                               "4.6 pad down RightShoulder\n4.65 pad up RightShoulder\n4.7 stick 1 0\n4.75 stick 0 0\n"
                               "4.8 pad down South\n4.85 pad up South\n"
                               // A steel wall across the field: no enemy gets through.
                               "5.0 press ToolRectangle\n5.1 key down 3\n5.15 key up 3\n"
                               "5.2 pointer down " + at(20, 0) + "\n5.3 pointer drag " + at(20, 25) + "\n5.4 pointer up " +
                               at(20, 25) + "\n"
                               // Mended by an undo.
                               "6.0 key down Ctrl\n6.05 key down Z\n6.1 key up Z\n6.15 key up Ctrl\n"
                               "6.5 press ToolSave\n7.0 press ToolPlay\n"
                               "120.0 press ToolCopyCode\n120.5 press ToolClear\n121.0 press ToolPasteCode\n";
    run.writeFile("run.txt", script);
    const auto r = run("--seed 3 --window 1280x720 --autoplay hard --until 122 --input run.txt --dump d.jsonl "
                       "--dump-every 0.5");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    for (const std::string& l : steel_test::lines(steel_test::slurp(run.dir / "d.jsonl"))) lines.push_back(nlohmann::json::parse(l));
    ASSERT_FALSE(lines.empty());

    // Drawn by all three, one stroke or press a step; the wall's problem shown, then mended.
    bool sawProblems = false, mended = false, played = false, back = false;
    nlohmann::json saved;
    for (const auto& j : lines) {
        if (j["scene"] == 2) {
            EXPECT_EQ(j["match"]["currWorld"], "custom");
            played = played || j["match"]["aiCount"] == 0;
            continue;
        }
        if (!j.contains("editor")) continue;
        const auto& e = j["editor"];
        if (!sawProblems && e["problems"].size() == 3) {
            sawProblems = true;
            EXPECT_EQ(e["problems"][0]["code"], "unreachable");
        }
        if (sawProblems && !mended && e["problems"].empty()) mended = true;
        if (e["status"] == "Saved in the Workshop" && saved.is_null()) saved = e["cells"];
        if (played && e["file"] == "level-0001.png") back = true;
    }
    EXPECT_TRUE(sawProblems);
    EXPECT_TRUE(mended);
    ASSERT_FALSE(saved.is_null());
    const std::string row10 = saved[25 - 10];
    EXPECT_EQ(row10.substr(3, 7), "1111111") << "the mouse's stroke";
    EXPECT_EQ(std::string(saved[25 - 11])[9], '2') << "steel by the keys, a row over the stroke's end";
    EXPECT_EQ(std::string(saved[25 - 11])[10], '6') << "woods by the pad, a cell on";
    EXPECT_EQ(std::string(saved[25 - 20]), std::string(26, '0')) << "the wall undone";
    EXPECT_TRUE(played) << "the computer player won the level";
    EXPECT_TRUE(back) << "the editor came back on the saved level after the tally";
    EXPECT_TRUE(steel_test::fs::exists(run.dir / "prefs" / "levels" / "level-0001.png"));

    const auto& last = lines.back();
    ASSERT_EQ(last["scene"], 3);
    EXPECT_EQ(last["editor"]["status"], "The level from the code is open");
    EXPECT_EQ(last["editor"]["cells"], saved) << "the code gave the same level back";
}

} // namespace
