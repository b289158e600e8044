// The bonuses' share of scene 2: the base ring's manager and the base's
// explosion sound.
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/bonuses/BaseManager.h"
#include "game/scenes/BonusTemplates.h"

namespace game {

using namespace engine;

void buildBonusScene(World& w) {
    GameObject* explosion = w.createObject("Explosion");
    explosion->setTag("Explosion");
    explosion->addComponent<SoundSource>("sounds/base_destroyed");

    // Active from the start and without children: the ring's own blocks are
    // all it shows and hides.
    GameObject* base = w.createObject("BaseManager");
    base->addComponent<BaseManager>();
}

} // namespace game
