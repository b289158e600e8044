#include "game/bonuses/BonusesSpawn.h"

#include "engine/core/Log.h"

namespace game {

void BonusesSpawn::BonusMethod() {
    ++drops;
    engine::Log::info("bonus dropped by " + gameObject()->name());
}

} // namespace game
