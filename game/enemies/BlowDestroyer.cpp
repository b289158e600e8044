/*
 * Points the level's shared SoundDieAI slot at the tagged source when an explosion starts, then
 * plays it only if permissionSoundAIDie was set before start() ran.
 */
#include "game/enemies/BlowDestroyer.h"

#include "engine/core/World.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"

namespace game {

void BlowDestroyer::start() {
    engine::Ref<engine::SoundSource>& sound = LevelScope::level().sounds.SoundDieAI;
    sound = soundByTag(Tag::SoundDieAI);
    if (permissionSoundAIDie)
        if (engine::SoundSource* s = sound.get()) s->play();
    startSequence(Wait());
}

engine::Sequence BlowDestroyer::Wait() { co_await engine::seconds(1.0); }

} // namespace game
