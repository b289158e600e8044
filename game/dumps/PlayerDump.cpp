// The dump section "player": where the tank is and what it may do, and every
// bullet in flight.
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "game/dumps/Dumps.h"
#include "game/match/LevelScope.h"
#include "game/names/TankParts.h"
#include "game/player/BulletController.h"
#include "game/player/PlayerController.h"
#include "game/player/WeaponController.h"

namespace game {

namespace {
using J = nlohmann::ordered_json;

// A null object or one without an Animator reads as false, so the result of part() can be passed
// in without a test.
bool param(const engine::GameObject* o, const char* name) {
    const auto* a = o ? o->getComponent<engine::Animator>() : nullptr;
    return a && a->getBool(name);
}

// Whole rotations in 0..359, so a turn reads the same however it was reached.
double facing(float degrees) {
    // fmod keeps the sign of its first argument, so -90 stays -90 and needs the added turn below
    // to become 270, while 450 becomes 90 here already.
    double f = std::fmod(static_cast<double>(degrees), 360.0);
    if (f < 0) f += 360;
    return engine::Dump::round3(f);
}
} // namespace

void registerPlayerDumpSection() {
    engine::Dump::registerSection("player", [](engine::World& w) {
        J j;
        engine::GameObject* tank = nullptr;
        // Both the name and the component must match, and the first such object wins. Without one,
        // tank stays null and the lines below fall back to defaults, so the section keeps the same
        // keys.
        for (engine::GameObject* o : w.allObjects())
            if (o->name() == "PlayerFirstTank" && o->getComponent<PlayerController>()) {
                tank = o;
                break;
            }
        j["present"] = tank != nullptr;
        j["active"] = tank && tank->activeInHierarchy();
        const engine::Vec3 p = tank ? tank->position() : engine::Vec3{};
        j["x"] = engine::Dump::round3(p.x);
        j["y"] = engine::Dump::round3(p.y);
        // The rotation is taken from the hull part, not from the tank object, and reads 0 when
        // there is no hull.
        engine::GameObject* hull = part(tank, PlayerTankPart::Hull);
        j["rotation"] = hull ? facing(hull->rotation()) : 0.0;
        // These come from the level's own player state, so they are written even when no tank was
        // found.
        j["playerX"] = LevelScope::level().player.playerX;
        j["playerY"] = LevelScope::level().player.playerY;
        j["permissionActions"] = LevelScope::level().player.permissionActions;
        const auto* pc = tank ? tank->getComponent<PlayerController>() : nullptr;
        j["invul"] = pc && pc->invul;
        j["escalator"] = pc && pc->escalator;
        j["isMoving"] = param(tank, "isMoving");
        j["release"] = param(part(tank, PlayerTankPart::Release), "Release");
        j["shieldActive"] = param(part(tank, PlayerTankPart::Shield), "shieldActive");
        // This is the hull's own switch, unlike "active" above, which asks about the tank in its
        // hierarchy.
        j["hullShown"] = hull && hull->activeSelf();
        const auto* gun = tank ? tank->getComponent<WeaponController>() : nullptr;
        j["permissionFire"] = gun && gun->permissionFire;
        j["permissionFire2"] = gun && gun->permissionFire2;
        j["BulletsFromPlayer"] = LevelScope::level().player.BulletsFromPlayer;
        // Made as an array up front, so a moment without bullets gives [] and not null.
        J bullets = J::array();
        for (BulletController* b : w.findObjectsOfType<BulletController>()) {
            const engine::Vec3 bp = b->gameObject()->position();
            J e;
            // AIOwner is tested first, so a bullet with both owners set reads "enemy".
            e["owner"] = b->AIOwner ? "enemy" : b->playerOwner ? "player" : "none";
            e["x"] = engine::Dump::round3(bp.x);
            e["y"] = engine::Dump::round3(bp.y);
            e["rotation"] = facing(b->gameObject()->rotation());
            // The dump shows eight times the field's value: a bulletSpeed of 0.5 is written as 4.
            e["speed"] = engine::Dump::round3(b->bulletSpeed * 8);
            bullets.push_back(std::move(e));
        }
        j["bullets"] = std::move(bullets);
        return j;
    });
}

} // namespace game
