// The bonuses' share of scene 2: the keeper of the level's items with the
// life and upgrade effects, the base ring's manager and the two sounds found
// by tag.
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/bonuses/BaseManager.h"
#include "game/bonuses/BonusesManager.h"
#include "game/names/Tags.h"
#include "game/scenes/BonusTemplates.h"

namespace game {

using namespace engine;

void buildBonusScene(World& w) {
    GameObject* appears = w.createObject("SoundSpawnBonus");
    setTag(appears, Tag::SoundSpawnBonus);
    appears->addComponent<SoundSource>("sounds/bonus_appears");

    GameObject* manager = w.createObject("BonusesManager");
    manager->addComponent<BonusesManager>();

    GameObject* explosion = w.createObject("Explosion");
    setTag(explosion, Tag::Explosion);
    explosion->addComponent<SoundSource>("sounds/base_destroyed");

    // Active from the start and without children: the ring's own blocks are
    // all it shows and hides.
    GameObject* base = w.createObject("BaseManager");
    base->addComponent<BaseManager>();
}

} // namespace game
