/*
 * Resolves bullet hits on blocks built from parts. A brick part hides itself and counts down its
 * parent's wallsAlive; the last one frees the block's cell in the level's map and switches the
 * block off. Wall hands one invulnerable state to its parts, which decides both their picture and
 * how they take a hit. The hit sounds live in the level's shared state, filled when parts and
 * borders start.
 */
#include "game/map/Wall.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "game/map/CellCode.h"
#include "game/match/LevelScope.h"
#include "game/names/Grid.h"
#include "game/names/ShotOwner.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Tags.h"

namespace game {

// Null, after a log line, when the tag or its sound source is absent; play() then stays silent.
engine::SoundSource* soundByTag(Tag tag) {
    engine::GameObject* o = findWithTagIfAny(engine::World::current(), tag);
    auto* s = o ? o->getComponent<engine::SoundSource>() : nullptr;
    // The shared sounds are part of every game scene: one missing is a fault of the scene.
    if (!s) engine::Log::error("no sound source tagged \"" + std::string(tagName(tag)) + "\" in the scene");
    return s;
}

namespace {
void play(const engine::Ref<engine::SoundSource>& s) {
    if (engine::SoundSource* src = s.get()) src->play();
}
} // namespace

void Wall::start() {
    // Brings the parts' pictures and hit rules in line with the block's flag; none of the parts
    // may be null.
    for (WallTrigger* p : parts) p->ChangeState(isInvulnarable);
}

void Wall::SetState(bool invulnerable) {
    isInvulnarable = invulnerable;
    for (WallTrigger* p : parts) p->ChangeState(invulnerable);
}

void WallTrigger::start() {
    Level::Sounds& s = LevelScope::level().sounds;
    s.brickHitted = soundByTag(Tag::BrickHitted);
    s.InvulbrickHitted = soundByTag(Tag::InvulBrickHitted);
}

void WallTrigger::ChangeState(bool invulnerable) {
    isInvulnarable = invulnerable;
    auto* sprite = gameObject()->getComponent<engine::Sprite>();
    if (!invulnerable) {
        // A destroyed part stays hidden.
        if (sprite) sprite->texture = brickSprite;
    } else {
        if (sprite) sprite->texture = steelSprite;
        // Turning to steel also brings back parts shot away as brick.
        gameObject()->setActive(true);
    }
}

void WallTrigger::onTriggerEnter(engine::Collider& other) {
    if (!hasTag(other, Tag::Bullet)) return;
    engine::GameObject* block = gameObject()->parent();
    WallCleanse* cleanse = block ? block->getComponent<WallCleanse>() : nullptr;
    if (!isInvulnarable) {
        play(LevelScope::level().sounds.brickHitted);
        gameObject()->setActive(false);
        // If wallsAlive starts at 4, the fourth hidden part brings it to 0 and frees the cell;
        // until then the map still holds the block's code.
        if (cleanse && --cleanse->wallsAlive == 0) cleanse->Cleanse();
        return;
    }
    const auto* bullet = other.gameObject()->getComponent<ShotOwner>();
    // Steel gives way only to the player's own shot at tank level 4, and then the whole block goes
    // at once, without the per-part count. A bullet with no ShotOwner just makes the sound.
    if (GameLevelProgress::match().playerTankLevel == 4 && bullet && bullet->firedByPlayer()) {
        play(LevelScope::level().sounds.InvulbrickHitted);
        if (cleanse) cleanse->Cleanse();
        return;
    }
    play(LevelScope::level().sounds.InvulbrickHitted);
}

void WallCleanse::Cleanse() {
    const engine::Vec3 p = gameObject()->position();
    const int c = cellOf(p.x), r = cellOf(p.y);
    Grid& map = LevelScope::level().field.map;
    if (map.inside(r, c)) map(r, c) = cell::kFree;
    gameObject()->setActive(false);
}

void WallCleanse::SetPositionOnMatrix() {
    const engine::Vec3 p = gameObject()->position();
    const int c = cellOf(p.x), r = cellOf(p.y);
    Grid& map = LevelScope::level().field.map;
    // Writes the base ring's code whatever the block's own kind, so call it only for blocks of
    // that ring.
    if (map.inside(r, c)) map(r, c) = cell::kBaseWall;
}

// The same tag as steel's, so both hits sound alike.
void BorderTrigger::start() { LevelScope::level().sounds.bulletHitted = soundByTag(Tag::InvulBrickHitted); }

void BorderTrigger::onTriggerEnter(engine::Collider& other) {
    if (hasTag(other, Tag::Bullet)) play(LevelScope::level().sounds.bulletHitted);
}

} // namespace game
