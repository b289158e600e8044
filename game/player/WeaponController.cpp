/*
 * Shots come from two bullets that are placed and activated again rather than created for each
 * press. Set-up runs once, from the first fixedUpdate() or from Fire() if a press comes sooner.
 * Fire() then picks a bullet by tank level, the active state of both bullets, the permission flags
 * and the level's shared BulletsFromPlayer count, and RotateBullet() launches it. Later fixed
 * steps keep the bullet speed in line with the tank level.
 */
#include "game/player/WeaponController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/enemies/AIMovement.h"
#include "game/match/GameLevelProgress.h"
#include "game/match/LevelScope.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"

namespace game {

namespace {
bool active(const engine::Ref<engine::GameObject>& o) {
    engine::GameObject* g = o.get();
    return g && g->activeSelf();
}

// Rotations are equal when their quaternions' dot product is above 0.999999,
// that is within about 0.16 degrees.
bool sameFacing(float a, float b) {
    // The remainder makes full turns vanish, so -90 and 270 differ by 0. The angle is halved below
    // because a quaternion dot product is the cosine of half the turn.
    const float diff = std::remainder(a - b, 360.f) * engine::kPi / 180.f;
    return std::cos(diff * 0.5f) > 0.999999f;
}
} // namespace

void WeaponController::fixedUpdate() {
    if (!firstShootDone) {
        StartOnShoot();
        return;
    }
    followTankLevel();
}

void WeaponController::followTankLevel() {
    const int level = GameLevelProgress::match().playerTankLevel;
    float speed = -1;
    if (level == 1) speed = 60;
    else if (level >= 2 && level <= 4) speed = 80;
    // A level outside 1 to 4 leaves the speeds as they are. Otherwise bullets in flight change
    // speed too.
    if (speed < 0) return;
    for (auto* b : {bulletInUse.get(), bulletInUse2.get()})
        if (b)
            if (auto* bc = b->getComponent<BulletController>()) bc->bulletSpeed = speed;
}

void WeaponController::StartOnShoot() {
    firstShootDone = true;
    if (bulletTemplate.empty()) bulletTemplate = "Bullet";
    // resetFire() destroys whatever the two references hold and clears the level's bullet list, so
    // Initialize() must fill them only after that part has run.
    startSequence(resetFire());
    if (engine::GameObject* s = part(gameObject(), PlayerTankPart::FireSound)) LevelScope::level().sounds.BulletFired = s->getComponent<engine::SoundSource>();
    Initialize();
}

void WeaponController::Initialize() {
    engine::World& w = world();
    if (!w.hasTemplate(bulletTemplate)) {
        engine::Log::error("player's gun: no bullet template \"" + bulletTemplate + "\"; the gun cannot fire");
        return;
    }
    bulletInUse = w.instantiate(bulletTemplate);
    bulletInUse2 = w.instantiate(bulletTemplate);
    for (auto* b : {bulletInUse.get(), bulletInUse2.get()}) {
        if (!b) continue;
        b->setActive(false);
        LevelScope::level().bullets.push_back(b);
    }
}

engine::Sequence WeaponController::resetFire() {
    engine::World& w = world();
    w.destroy(bulletInUse);
    w.destroy(bulletInUse2);
    LevelScope::level().bullets.clear();
    LevelScope::level().player.BulletsFromPlayer = 0;
    co_await engine::seconds(0.2);
    // At normal game speed, a level 1 shot at 0.05 s keeps permissionFire false until 0.30 s and
    // is caught here at 0.2 s. From level 3 Fire() clears no flag, so such a shot stays.
    if (!(permissionFire && permissionFire2)) {
        // A shot fired inside these first moments is withdrawn with its cool-down.
        LevelScope::level().player.BulletsFromPlayer = 0;
        for (auto* b : {bulletInUse.get(), bulletInUse2.get()})
            if (b) b->setActive(false);
        permissionFire = permissionFire2 = true;
    }
}

void WeaponController::playShot() {
    if (!GameLevelProgress::match().sounds) return;
    if (engine::SoundSource* s = LevelScope::level().sounds.BulletFired.get()) s->play();
}

void WeaponController::Fire() {
    if (!firstShootDone) StartOnShoot();
    engine::GameObject* first = bulletInUse.get();
    engine::GameObject* second = bulletInUse2.get();
    if (!first) return; // no bullet template: logged at set-up
    if (GameLevelProgress::match().playerTankLevel <= 2) {
        // Both conditions must hold: a bullet gone after 0.1 s still leaves the 0.25 s cool-down
        // to wait out, and one flying for 1 s blocks the gun beyond it.
        if (active(bulletInUse)) return;
        if (permissionFire) {
            playShot();
            ++LevelScope::level().player.BulletsFromPlayer;
            RotateBullet(first);
            startSequence(WaitTillPermission());
        }
    } else if (LevelScope::level().player.BulletsFromPlayer < 2) {
        const bool a = active(bulletInUse), b = active(bulletInUse2);
        if (!a && !b) {
            if (permissionFire) {
                RotateBullet(first);
                ++LevelScope::level().player.BulletsFromPlayer;
                playShot();
            }
        } else if (a && !b) {
            if (permissionFire2 && second) {
                startSequence(waitTillFireSecondBullet());
                // Counted at the press, not at the launch 0.15 s later. Starting from 0, two quick
                // presses make the count 2, and a third in that gap is refused although the second
                // bullet is not active yet.
                ++LevelScope::level().player.BulletsFromPlayer;
            }
        } else if (a && b) {
            return;
        }
    }
    for (auto* o : {first, second})
        if (o)
            if (auto* bc = o->getComponent<BulletController>()) bc->playerOwner = true;
}

void WeaponController::RotateBullet(engine::GameObject* bullet) {
    if (!bullet) return;
    const engine::GameObject* muzzle = gun ? gun : gameObject();
    bullet->setPosition(muzzle->position());
    const float facing = muzzle->rotation();
    // Snaps the bullet to an exact quarter turn: a muzzle at -90 gives 270. At an angle such as 45
    // nothing matches and the bullet keeps its previous rotation.
    for (float f : {0.f, 90.f, 180.f, 270.f})
        if (sameFacing(facing, f)) {
            bullet->setRotation(f);
            break;
        }
    if (auto* bc = bullet->getComponent<BulletController>()) bc->counted = true;
    // Activated last, so the bullet appears with its position, rotation and counted mark already
    // set.
    bullet->setActive(true);
}

engine::Sequence WeaponController::WaitTillPermission() {
    permissionFire = false;
    co_await engine::realSeconds(kCoolDown);
    permissionFire = true;
}

engine::Sequence WeaponController::waitTillFireSecondBullet() {
    co_await engine::realSeconds(kSecondBullet);
    playShot();
    // The muzzle is read after the wait, so the second bullet leaves from where the tank is and
    // faces now, not at the press.
    RotateBullet(bulletInUse2.get());
    permissionFire2 = true;
}

} // namespace game
