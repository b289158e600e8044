#include "game/map/Loader.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/map/Block.h"
#include "game/map/CellCode.h"
#include "game/match/GameLevelProgress.h"

namespace game {

std::string Loader::levelPath(int levelId, const std::string& world) {
    int offset = 0;
    // A world won with a record, or the base lost during a won level's clear,
    // opens these screens before the world is cleared: the pictures are the
    // same in every world, and Levels/1034 and up do not exist.
    if (levelId == kGameOverPicture || levelId == kHiScorePicture) offset = 0;
    else if (world == "2") offset = 35;
    else if (world == "3") offset = 70;
    else if (world == "4") offset = 105;
    else if (world == "5") offset = 140;
    // No world chosen yet (a game scene opened on its level grid) or the "0"
    // a game over leaves: world 1's pictures, quietly, as the rosters do.
    else if (world != "1" && !world.empty() && world != "0")
        engine::Log::error("level " + std::to_string(levelId) + ": no world \"" + world + "\"; world 1's picture is drawn");
    return "Levels/" + std::to_string(levelId + offset);
}

uint8_t Loader::channelByte(float v) {
    const float c = std::clamp(v, 0.f, 1.f) * 255.f;
    // nearbyint rounds half to even in the default rounding mode: 127.5 -> 128, 126.5 -> 126.
    return static_cast<uint8_t>(std::nearbyint(c));
}

int Loader::ConvertColorIdToMapId(engine::Color colour) const {
    // Alpha is fixed at 255, so a pixel's own transparency plays no part in the match.
    const engine::Color32 key{channelByte(colour.r), channelByte(colour.g), channelByte(colour.b), 255};
    for (const Block* b : blocks)
        if (b && b->colorId == key) return b->mapId;
    return 0;
}

Grid Loader::ConvertTextureMapToArrayMap(const engine::Image& image) const {
    Grid g(image.height, image.width);
    int unknown = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const engine::Color c = image.pixel(x, y);
            // Image row y becomes grid row y without a flip, so the image's row 0 is the field's
            // bottom row.
            g(y, x) = ConvertColorIdToMapId(c);
            // Black is the free cell; any other colour outside the key is a fault of the picture.
            unknown += g(y, x) == cell::kFree && (channelByte(c.r) | channelByte(c.g) | channelByte(c.b)) != 0;
        }
    if (unknown > 0)
        engine::Log::error("level picture: " + std::to_string(unknown) +
                           " cells of a colour outside the key, read as free");
    return g;
}

std::optional<Grid> Loader::GetLevelMap(int levelId) const {
    const std::string path = levelPath(levelId, GameLevelProgress::match().at.currWorld.text());
    auto img = engine::Assets::loadImage(path, kMaxPictureSide);
    if (!img) {
        engine::Log::error("level picture " + path + " could not be loaded");
        return std::nullopt;
    }
    return ConvertTextureMapToArrayMap(*img);
}

engine::GameObject* Loader::GetSpawnableObjectByMapId(int mapId) const {
    for (Block* b : blocks)
        if (b && b->mapId == mapId) return b->gameObject();
    return nullptr;
}

} // namespace game
