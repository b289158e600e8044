/*
 * Fills the reserve display with ten rows of two icons, appending each one created to the level's
 * InterfaceAIList, top row first.
 */
#include "game/enemies/InterfaceAI.h"

#include "engine/core/World.h"
#include "game/match/LevelScope.h"

namespace game {

void InterfaceAI::start() {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 2; ++c) {
            // The last icon (r = 9, c = 1) lands at (898, 428).
            const engine::Vec3 at{865.f + 33.f * static_cast<float>(c), 725.f - 33.f * static_cast<float>(r), 0};
            if (engine::GameObject* icon = world().instantiate(InterfAITank, at, 0)) LevelScope::level().enemies.InterfaceAIList.push_back(icon);
        }
}

} // namespace game
