// Every picture, sound and font of the inventory, through the engine's own
// loaders: what the game will actually do with them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlFonts.h"
#include "engine/core/Log.h"
#include "engine/render/Textures.h"

using namespace engine;

// Walks inventory.json and, by the kind of an entry, loads its file through Assets, Audio or the
// SDL font backend, comparing image sizes with the listed ones. The SDL core, the asset reader and
// the image decoder are set up first, since the loads go through them. Totals are checked at the
// end, because an empty inventory would otherwise pass without loading anything.
TEST(Inventory, EveryAssetLoadsThroughTheEngine) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err)) << err;
    Assets::setReader(std::make_shared<FolderAssetReader>(STEEL_SOURCE_ASSETS));
    Assets::setDecoder(sdl::makeImageDecoder());
    auto text = Assets::readFile("inventory.json");
    ASSERT_TRUE(text);
    const auto inv = nlohmann::json::parse(text->begin(), text->end());
    SdlFontBackend fonts;
    int images = 0, sounds = 0, fontCount = 0;
    for (const auto& e : inv) {
        const std::string kind = e["kind"], path = e["path"];
        if (kind == "image") {
            auto img = Assets::loadImage(path);
            // ASSERT rather than EXPECT: the next lines dereference img, so a failed load has to
            // end the test here.
            ASSERT_TRUE(img) << path;
            EXPECT_EQ(img->width, e["width"].get<int>()) << path;
            EXPECT_EQ(img->height, e["height"].get<int>()) << path;
            ++images;
        } else if (kind == "clip") {
            for (const auto& f : e["frame_paths"]) EXPECT_TRUE(Assets::loadImage(f.get<std::string>())) << f;
        } else if (kind == "sound") {
            auto clip = Audio::clip(path);
            ASSERT_TRUE(clip) << path;
            EXPECT_GT(clip->duration(), 0.01) << path;
            ++sounds;
        } else if (kind == "font") {
            // A font entry may name its file apart from its path; without one, path is the file.
            const std::string file = e.contains("file") ? e["file"].get<std::string>() : path;
            Image out;
            EXPECT_TRUE(fonts.render(file, 24, "Aa Жж", 0, TextAlign::Left, out)) << file;
            EXPECT_FALSE(out.empty()) << file;
            ++fontCount;
        }
    }
    // Images and sounds have a floor, so assets can be added freely; a fourth font needs the count
    // below changed.
    EXPECT_GT(images, 100);
    EXPECT_GT(sounds, 15);
    EXPECT_EQ(fontCount, 3);
    EXPECT_FALSE(Log::contains("broken"));
}
