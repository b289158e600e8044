/*
 * Shifts its object 30 units right at start, then raises it by 748 while the shown lives are 0 or
 * -1.
 */
#include "game/screens/GameOverSprite.h"

#include "engine/core/World.h"
#include "game/match/GameLevelProgress.h"

namespace game {

void GameOverSprite::start() {
    engine::GameObject* o = gameObject();
    o->translate({kRight, 0, 0});
    const engine::Vec3 p = o->position();
    EndPos = {p.x, p.y + kRise, 0};
}

void GameOverSprite::update() {
    const int32_t lives = GameLevelProgress::match().livesShown();
    if (lives != 0 && lives != -1) return;
    engine::GameObject* o = gameObject();
    const engine::Vec3 p = o->position();
    if (p.x == EndPos.x && p.y == EndPos.y && p.z == EndPos.z) return;
    // At 256 units per second the rise takes about 2.9 seconds; the last step may pass EndPos.y
    // slightly, and then movement stops.
    if (p.y < EndPos.y) o->translate({0, kSpeed * engine::Time::deltaTime(), 0});
}

} // namespace game
