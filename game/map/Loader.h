#pragma once
// Turns a level image into a grid of cell codes through the colour key, and
// hands out the template that stands for a code.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Image.h"
#include "game/names/Grid.h"

namespace game {

class Block;

class Loader : public engine::Behaviour {
public:
    // The colour key: template Blocks in order; both lookups take the first match.
    std::vector<Block*> blocks;

    // The field is 26 x 26 and the game-over and record pictures are no
    // larger; a picture past this is refused before it is decoded, so a
    // hostile one cannot have us place millions of blocks.
    static constexpr int kMaxPictureSide = 64;

    // Image for `levelId` in the current world, converted. No grid (and a log
    // line naming the file) when the picture is missing, broken or larger
    // than kMaxPictureSide either way.
    std::optional<Grid> GetLevelMap(int levelId) const;
    // The template object of the first Block with that code; null if none.
    engine::GameObject* GetSpawnableObjectByMapId(int mapId) const;

    Grid ConvertTextureMapToArrayMap(const engine::Image& image) const;
    int ConvertColorIdToMapId(engine::Color colour) const;

    // The game-over and high-score pictures: one of each for every world.
    static constexpr int kGameOverPicture = 999;
    static constexpr int kHiScorePicture = 1000;

    // "Levels/<n>" with the world's offset added ("3", 7 -> "Levels/77");
    // the two pictures above never take it, whatever world is still set. No
    // world ("" or "0") draws world 1's; any other world outside 1..5 does
    // too, with a logged error.
    static std::string levelPath(int levelId, const std::string& world);
    // 0..1 channel to its byte: clamp, scale, round half to even.
    static uint8_t channelByte(float v);
};

} // namespace game
