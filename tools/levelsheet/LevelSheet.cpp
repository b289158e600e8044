/*
 * Builds a single picture of 175 levels by playing each for one frame and copying the result into
 * a grid. draw() keeps one World, renderer and frame buffer for the whole run, and picks the level
 * through the process-wide match state before it reloads the scene. blit cuts the square field out
 * of the frame and also stamps the digits that label places under each tile. The match and level
 * state is reset at the end, since it outlives the World.
 */
#include "tools/levelsheet/LevelSheet.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/map/Map.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/scenes/Scenes.h"

namespace levelsheet {

using namespace engine;

namespace {
constexpr int kTile = 144;         // pixels per level picture
constexpr int kGap = 8;
constexpr int kCols = 7;           // 7 x 5 levels per world
constexpr int kLabel = 14;         // room for the number under a tile
constexpr int kWorldGap = 24;

void blit(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = dx + x, ty = dy + y;
            // Only the target is clipped; the source rectangle is used as given, so callers keep
            // it inside src.
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const uint8_t* s = src.texel(sx + x, sy + y);
            uint8_t* d = &dst.rgba[(static_cast<size_t>(ty) * static_cast<size_t>(dst.width) + static_cast<size_t>(tx)) * 4];
            const int a = s[3];
            // Source over target by alpha: 200 at alpha 128 over the background's 12 gives (25600
            // + 1524) / 255 = 106.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * a + d[k] * (255 - a)) / 255);
            d[3] = 255;
        }
}

// The level number in the HUD's picture digits.
void label(Image& sheet, int number, int x, int y) {
    const std::string s = std::to_string(number);
    int cx = x;
    for (char ch : s) {
        const int id = Textures::instance().load(std::string("sprites/hud/digit_") + ch);
        const Image* d = Textures::instance().image(id);
        if (d) {
            blit(sheet, *d, 0, 0, d->width, d->height, cx, y);
            cx += d->width + 1;
        }
    }
}
} // namespace


Image draw() {
    const int worldW = kCols * (kTile + kGap) + kGap;
    const int worldH = 5 * (kTile + kLabel + kGap) + kGap;
    Image sheet = Image::filled(worldW, 5 * (worldH + kWorldGap), {12, 12, 18, 255});

    World w;
    game::registerContent(w);
    auto& render = w.system<RenderSystem>();
    // A screen whose height frames the field and its border (900 units).
    const int screenH = kTile * 900 / 896 + 1;
    // 145 pixels high and 182 wide, so the crop below starts 19 pixels in from the left and 0 from
    // the top.
    render.setScreenSize(screenH * 5 / 4 + 1, screenH);
    SoftwareRenderer sw;
    Image frame;
    for (int world = 1; world <= 5; ++world) {
        for (int level = 1; level <= 35; ++level) {
            // World and level are all that differs between passes, so both are set before the
            // scene loads.
            game::GameLevelProgress::match().at.currWorld = game::WorldNo::shipped(world).value();
            game::GameLevelProgress::match().at.currLevel = level;
            game::LevelScope::clear(w);
            w.loadSceneNow(2);
            w.runFrame(1.0 / 60);
            sw.render(render.buildDrawList(w), Textures::instance(), frame);
            const int i = level - 1;
            const int x = kGap + (i % kCols) * (kTile + kGap);
            // World 2, level 9: i is 8, so column 1 and row 1. With worldH 838, x is 8 + 152 =
            // 160, y is 862 + 8 + 166 = 1036, and the label reads 44.
            const int y = (world - 1) * (worldH + kWorldGap) + kGap + (i / kCols) * (kTile + kLabel + kGap);
            blit(sheet, frame, (frame.width - kTile) / 2, (frame.height - kTile) / 2, kTile, kTile, x, y);
            label(sheet, (world - 1) * 35 + level, x, y + kTile + 2);
        }
    }
    game::LevelScope::resetProcess();
    game::GameLevelProgress::resetToProcessStart();
    return sheet;
}

} // namespace levelsheet
