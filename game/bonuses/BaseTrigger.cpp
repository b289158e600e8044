#include "game/bonuses/BaseTrigger.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/FieldParts.h"
#include "game/names/Tags.h"
#include "game/player/PlayerTrigger.h"

namespace game {

void BaseTrigger::start() {
    Level::Sounds& sounds = LevelScope::level().sounds;
    sounds.Explosion = soundByTag(Tag::Explosion);
    if (!sounds.Explosion) engine::Log::error("base: no sound tagged \"Explosion\" in the scene");
}

void BaseTrigger::onTriggerEnter(engine::Collider& other) {
    // Bullets of both sides count: the player can lose the base too.
    if (!hasTag(other, Tag::Bullet)) return;
    if (engine::PrefStore::instance().getString(engine::PrefKeys::kVibro) == "01") engine::Application::vibrate();
    if (engine::SoundSource* s = LevelScope::level().sounds.Explosion.get()) s->play();
    // The base is four quarters, each with its own picture: all of them fall,
    // whichever quarter the bullet reached.
    for (engine::GameObject* quarter : world().findAllWithTag(gameObject()->tag()))
        for (engine::GameObject* o : {quarter, part(quarter, BaseQuarterPart::Picture)})
            if (auto* a = o ? o->getComponent<engine::Animator>() : nullptr) a->setBool("IsDestroyed", true);
    GameLevelProgress::match().baseLost();
    if (GameLevelProgress* g = LevelScope::level().gameProgress.get()) {
        g->startGameOver();
        g->disableMenuPause();
    } else {
        engine::Log::error("base: hit, but no level-ending behaviour is in the scene");
    }
}

} // namespace game
