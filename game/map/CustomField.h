#pragma once
// The field and enemies of a level the player made, while it is played: set
// before the game scene is built (the runner's --level-file, the editor's
// Play; game/editor/CustomPlay.h), read by the map builder and the spawner
// when the match's world is the custom one. It lasts across the scene loads
// of the custom game, as the match does.
#include <array>
#include <cstdint>
#include <optional>

#include "game/names/Grid.h"

namespace game {

struct CustomField {
    Grid cells;                      // 26 x 26 in the cell codes
    std::array<uint8_t, 20> grades{}; // the roster, 1..4 each, in the order they enter
};

// Nothing before a custom level is played.
const std::optional<CustomField>& customField();
void setCustomField(CustomField field);
void clearCustomField();

} // namespace game
