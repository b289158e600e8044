/*
 * Enemy bullets that touch the player's tank are turned into either a lost ship or a lost life.
 * onTriggerEnter() filters the hit and ends in Death(), which runs Die() and then drops the bonus
 * flags. Die() takes the life, clears the stored bonuses and the level's shared player state, and
 * goes on to Respawn() or to the game over. The steps of Die() depend on their order, because the
 * life count and the tank level are read around the calls that update them.
 */
#include "game/player/PlayerTrigger.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/enemies/AITrigger.h"
#include "game/map/Block.h"
#include "game/map/CellCode.h"
#include "game/map/Map.h"
#include "game/map/Wall.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"
#include "game/player/ReleaseManager.h"
#include "game/player/WeaponController.h"

namespace game {

using engine::GameObject;

namespace {
// A null object, an inactive parent, a missing sprite and a disabled sprite all count as not
// shown, so callers can pass the result of a lookup unchecked.
bool spriteShown(const GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* s = o->getComponent<engine::Sprite>();
    return s && s->enabled();
}
void hideSprite(GameObject* o) {
    if (!o) return;
    if (auto* s = o->getComponent<engine::Sprite>()) s->setEnabled(false);
}
} // namespace

void PlayerTrigger::start() {
    playerPistolUp = gameObject()->getComponent<PistoletBonus>();
    if (GameObject* ship = part(gameObject(), PlayerTankPart::Ship)) playerKorablikUp = ship->getComponent<KorablikBonus>();
    playerSprite = part(gameObject(), PlayerTankPart::Hull);
    LevelScope::level().player.playerObject = this;
}

// Bullets without AIOwner are ignored, and so is a hit while invul is set, as it is during the
// release and the shield that ReleaseManager runs.
void PlayerTrigger::onTriggerEnter(engine::Collider& other) {
    if (!hasTag(other, Tag::Bullet)) return;
    const auto* bullet = other.gameObject()->getComponent<BulletController>();
    if (!bullet || !bullet->AIOwner) return;
    auto* pc = gameObject()->getComponent<PlayerController>();
    if (pc && pc->invul) return;
    const GameObject* kbs = playerKorablikUp && playerKorablikUp->KBS ? playerKorablikUp->KBS->gameObject() : nullptr;
    if (spriteShown(kbs)) {
        if (spriteShown(part(gameObject(), PlayerTankPart::ShipSprite))) {
            if (pc) pc->invul = false;
            playerKorablikUp->korablikOn = false;
            hideSprite(part(gameObject(), PlayerTankPart::ShipSprite));
            // Without the ship the water is water again.
            for (WaterClear* wc : world().findObjectsOfType<WaterClear>())
                if (const auto* b = wc->gameObject()->getComponent<Block>())
                    if (Grid& map = LevelScope::level().field.map; map.inside(b->blockY, b->blockX))
                        map(b->blockY, b->blockX) = cell::kWater;
        }
        // While the KBS sprite shows, the hit ends here and costs no life, even if the ship sprite
        // was already hidden.
        return;
    }
    Death();
}

// Die() may already have respawned the tank when the two flags are cleared and the sound is
// played.
void PlayerTrigger::Death() {
    Die();
    if (playerPistolUp) playerPistolUp->pistoleteOn = false;
    if (playerKorablikUp) playerKorablikUp->korablikOn = false;
    if (engine::SoundSource* s = playerExplosion.get()) s->play();
}

void PlayerTrigger::Die() {
    auto& prefs = engine::PrefStore::instance();
    if (prefs.getString(engine::PrefKeys::kVibro) == "01") engine::Application::vibrate();
    prefs.setInt(engine::PrefKeys::kPistolet, 0);
    // ShieldAfterRespawn() reads this value and ends the new tank's invulnerability only when it
    // is 0.
    prefs.setInt(engine::PrefKeys::kKorablik, 0);
    hideSprite(gameObject()->findChild("KBS"));

    auto* pc = gameObject()->getComponent<PlayerController>();
    if (pc) pc->escalator = false;
    LevelScope::level().player.BulletsFromPlayer = 0;
    if (auto* gun = gameObject()->getComponent<WeaponController>()) gun->permissionFire = gun->permissionFire2 = false;

    PlayerController::writeFootprint(0);
    LevelScope::level().player.permissionActions = false;
    GameLevelProgress::match().lifeLost();

    if (auto* a = gameObject()->getComponent<engine::Animator>()) {
        // The name is built before gradeLost() is called, so it matches the level the tank was hit
        // at: at level 3, "isLevel3" goes off and "isLevel1" on. At level 1 the same flag goes off
        // and on again, so "isLevel1" has to be set last.
        a->setBool("isLevel" + std::to_string(GameLevelProgress::match().playerTankLevel), false);
        GameLevelProgress::match().gradeLost();
        a->setBool("isLevel1", true);
    } else {
        GameLevelProgress::match().gradeLost();
    }

    gameObject()->setActive(false);
    const engine::Vec3 p = gameObject()->position();
    engine::World& w = world();
    if (w.hasTemplate(blow)) {
        if (GameObject* b = w.instantiate(blow, {p.x + 32, p.y, p.z}, gameObject()->rotation()))
            LevelScope::level().enemies.blowList.push_back(b);
    } else {
        engine::Log::error("player tank: no explosion template \"" + blow + "\"");
    }

    // Read after lifeLost(): with 1 life still shown the tank comes back, with 0 it stays inactive
    // and the level ends.
    if (GameLevelProgress::match().livesShown() >= 1) {
        Respawn();
        return;
    }
    if (GameLevelProgress* g = LevelScope::level().gameProgress.get()) {
        g->disableMenuPause();
        g->startGameOver();
    } else {
        engine::Log::error("player tank: the last life is gone but no level-ending behaviour is in the scene");
    }
}

void PlayerTrigger::Respawn() {
    gameObject()->setPosition({kRespawnX, kRespawnY, 0});
    LevelScope::level().player.permissionActions = true;
    // The grid cell has to agree with kRespawnX and kRespawnY: at 32 units a cell, 256 / 32 = 8
    // and 32 / 32 = 1.
    LevelScope::level().player.playerX = 8;
    LevelScope::level().player.playerY = 1;
    if (playerSprite) playerSprite->setRotation(0);
    gameObject()->setActive(true);
    // ReleaseManager looks for the gun on its parent, so when it sits under the tank this test can
    // pass only after setActive(true) above.
    if (RELEASETHEKRAKEN && RELEASETHEKRAKEN->gameObject()->activeInHierarchy())
        RELEASETHEKRAKEN->startSequence(RELEASETHEKRAKEN->SpawnTank());
    PlayerController::writeFootprint(4);
}

} // namespace game
