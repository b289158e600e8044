/*
 * Copies the lives and the level number into their labels on each fixed step, skipping a label not
 * set.
 */
#include "game/match/InterfaceLevelsNDLifes.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/match/GameLevelProgress.h"

namespace game {

void InterfaceLevelsNDLifes::fixedUpdate() {
    if (PlayerLifes) PlayerLifes->text = std::to_string(GameLevelProgress::playerLifes);
    if (CurrentLevel) CurrentLevel->text = std::to_string(GameLevelProgress::currLevel);
}

} // namespace game
