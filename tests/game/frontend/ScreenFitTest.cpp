// The play field's camera size by screen shape, with the table's open and
// exact bounds as 32-bit floats, and the whole road through the runner:
// --window sets the screen, the game scene picks the size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/frontend/CameraAspect.h"

namespace {

using game::CameraAspect;

TEST(ScreenFit, OrthographicSizeByRatioWithExactBounds) {
    constexpr float kScene = 999; // what the scene set: no row gives it
    struct Case {
        float a;
        float size;
    };
    const Case cases[] = {
        {0.42f, 670}, {0.40f, kScene}, {0.45f, kScene},
        {4.f / 3.f, 610}, {1.30f, kScene}, {1.35f, kScene},
        {1.5f, 540}, {1.46f, 725}, {1.54f, 725}, {1.45f, kScene}, {1.55f, kScene},
        {1.57f, 570}, {1.6f, 500}, {1600.f / 1000.f, 500}, {1.62f, 510},
        {1.66f, 480}, {1.65f, kScene}, {1.7f, kScene}, {1.72f, 470}, {1.75f, kScene},
        {16.f / 9.f, 450}, {1920.f / 1080.f, 450}, {1.8f, kScene}, {1.82f, 460}, {1.85f, kScene},
        {2.0f, 450}, {2160.f / 1080.f, 450}, {1.9f, kScene}, {2.1f, kScene}, {21.f / 9.f, kScene},
        {2520.f / 1080.f, kScene},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraAspect::orthographicSizeFor(c.a, kScene), c.size) << c.a;
        // A ratio in no row keeps whatever the scene set.
        if (c.size == kScene) {
            EXPECT_EQ(CameraAspect::orthographicSizeFor(c.a, 123), 123) << c.a;
        }
    }
    EXPECT_EQ(CameraAspect::ratioText(16.f / 9.f), "1.777778");
    EXPECT_EQ(CameraAspect::ratioText(1.6f), "1.6");
}

// The binary at each screen shape: the size in the dump, the ratio in the log.
TEST(ScreenFit, EveryShapeThroughTheRunner) {
    struct Case {
        const char* window;
        double size;
        const char* logged;
    };
    const Case cases[] = {
        {"1440x1080", 610, "1.333333"}, {"1728x1080", 500, "1.6"}, {"1620x1080", 540, "1.5"},
        {"1920x1080", 450, "1.777778"}, {"2160x1080", 450, "2"},   {"2520x1080", 450, "2.333333"},
    };
    namespace fs = std::filesystem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const fs::path dir = fs::path(::testing::TempDir()) / (std::string("fit_") + c.window + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        const std::string d = dir.string();
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(STEEL_BINARY) +
                                " --headless --world 1 --level 1 --until 0.1 --window " + c.window + " --dump " + d +
                                "/d.jsonl --prefs-dir " + d + "/prefs > " + d + "/out.txt 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dir / "d.jsonl");
        std::string line;
        std::getline(in, line);
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["frontend"]["orthographicSize"].get<double>(), c.size);
        std::ifstream log(dir / "out.txt");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("InitializeMenu.Aspect : ") + c.logged + "\n"), std::string::npos) << text;
        fs::remove_all(dir);
    }
}

} // namespace
