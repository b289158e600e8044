// The targets over what a player hands the level editor: a level file (a
// picture from anywhere, with or without its level chunk) and a share code
// (text pasted from a chat). Either is a whole level or a refusal; a level
// read must write out and read back as itself.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/assets/PngDecoder.h"
#include "engine/core/Log.h"
#include "fuzz/targets/FuzzTargets.h"
#include "game/editor/LevelFile.h"
#include "game/editor/LevelRules.h"
#include "game/editor/ShareCode.h"

namespace steel_fuzz {

namespace {
void setUp() {
    static const auto reader = std::make_shared<engine::FolderAssetReader>(STEEL_SOURCE_ASSETS);
    static const auto decoder = std::make_shared<engine::PngDecoder>();
    engine::Assets::setReader(reader);
    engine::Assets::setDecoder(decoder);
    engine::Log::setQuiet(true);
}
} // namespace

int levelFile(const uint8_t* data, size_t size) {
    setUp();
    const game::editor::LevelRead r = game::editor::decodeLevelFile(data, size, "fuzz");
    if (r.ok() != r.level.has_value()) broken("a level file read gave a level and an error, or neither");
    if (!r.ok()) return 0;
    (void)game::editor::checkLevel(r.level->grid());
    const auto again = game::editor::encodeLevelFile(*r.level, r.won);
    const game::editor::LevelRead back = game::editor::decodeLevelFile(again.data(), again.size(), "fuzz again");
    if (!back.ok() || !(*back.level == *r.level) || back.won != r.won)
        broken("a level file read and written again does not read back as itself");
    return 0;
}

int shareCode(const uint8_t* data, size_t size) {
    setUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::editor::CodeRead r = game::editor::decodeShareCode(text);
    if (r.ok() != r.level.has_value()) broken("a share code gave a level and an error, or neither");
    if (!r.ok()) return 0;
    // Only whole, playable levels come out of a code.
    if (!game::editor::checkLevel(r.level->grid()).empty()) broken("a share code gave a level that breaks a rule");
    const auto again = game::editor::encodeShareCode(*r.level);
    if (!again) broken("a level read from a code cannot be coded again");
    const game::editor::CodeRead back = game::editor::decodeShareCode(*again);
    if (!back.ok() || !(*back.level == *r.level)) broken("a share code coded again does not read back as itself");
    return 0;
}

} // namespace steel_fuzz
