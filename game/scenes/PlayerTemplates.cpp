// The player's tank, its bullet and the explosions. The tank object stands at
// its anchor cell's lower-left corner; its 2 x 2 footprint reaches one cell
// right and one cell down, so its pictures are centred at (32, 0).
//
// Parts of the tank, by index (the rules reach them by number):
//   0 hull (turned to the direction of travel; the muzzle "Gun" rides on it)
//   1 shield            2 release star (ReleaseManager)
//   3 move sound        4 shot sound      5 spare
//   6 ship's water feeler (KorablikBonus) 7 ship picture "KBS"
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/bonuses/PistoletBonus.h"
#include "game/bonuses/ShieldActivate.h"
#include "game/names/Tags.h"
#include "game/player/BlowLife.h"
#include "game/player/BulletController.h"
#include "game/player/BulletTrigger.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerTrigger.h"
#include "game/player/ReleaseManager.h"
#include "game/player/WeaponController.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/PlayerScene.h"

namespace game {

using namespace engine;

namespace {

// Loads a picture by path and gives back the integer id that sprites and clip frame lists hold in
// place of the path.
int tex(const std::string& path) { return Textures::instance().load(path); }

constexpr Vec3 kCentre{32, 0, 0};

// Adds a 64 x 64 picture, the tank's full footprint, on the tanks layer. `order` stacks the parts
// within that layer: ship -1, hull 0, shield 2, star 3.
Sprite* tankSprite(GameObject* o, const std::string& path, int order) {
    auto* s = o->addComponent<Sprite>();
    s->texture = tex(path);
    s->size = {64, 64};
    s->sortingLayer = kLayerTanks;
    s->order = order;
    return s;
}

// A clip that shows or hides its sprite by its alpha, for looks that come and go.
AnimClip& fadingClip(Animator* a, const std::string& name, std::vector<int> frames, float fps, bool visible) {
    AnimClip& c = a->addClip(name, std::move(frames), fps, true);
    // `visible` is captured by value because the clip keeps this function long after fadingClip
    // has returned. Only the alpha changes, so the sprite stays enabled and keeps its colour.
    c.apply = [visible](GameObject* o, float) {
        if (auto* s = o->getComponent<Sprite>()) s->color.a = visible ? 1.f : 0.f;
    };
    return c;
}

// Builds the tank with its parts as children. The order of the createObject calls that name `tank`
// as parent gives each part its index, so a new part goes after "KBS"; inserting one earlier would
// shift the numbers the rules use.
GameObject* playerTank(World& w) {
    GameObject* tank = w.createObject("PlayerFirstTank");
    setTag(tank, Tag::Player);
    tank->addComponent<Body>();
    // Two cells of 32 each way, with the same offset as the pictures: x runs from 0 to 64 and y
    // from -32 to 32 around the tank's own position.
    tank->addComponent<Collider>(Vec2{64, 64}, Vec2{32, 0});

    GameObject* hull = w.createObject("PlayerSprite", tank);
    hull->setLocalPosition(kCentre);
    Sprite* hullSprite = tankSprite(hull, "sprites/tanks/player_1_0", 0);
    // A child of the hull, not of the tank, so it turns with the hull and takes up no part index.
    // At 30 above the hull's centre it sits 2 units inside the picture's edge.
    GameObject* muzzle = w.createObject("Gun", hull);
    muzzle->setLocalPosition({0, 30, 0});

    GameObject* shield = w.createObject("Shield", tank);
    shield->setLocalPosition(kCentre);
    // Starts transparent, so the shield doesn't show before its animator has applied a clip.
    tankSprite(shield, "sprites/tanks/shield_0", 2)->color.a = 0;
    auto* shieldAnim = shield->addComponent<Animator>();
    shieldAnim->declareBool("shieldActive");
    fadingClip(shieldAnim, "ShieldOn", {tex("sprites/tanks/shield_0"), tex("sprites/tanks/shield_1")}, 15, true);
    fadingClip(shieldAnim, "ShieldOff", {}, 1, false);
    shieldAnim->states.push_back({"ShieldOn", {{"shieldActive", AnimCondition::Op::IsTrue, 0}}});
    // Has no condition, so it is the fallback for whenever shieldActive is false; it follows the
    // conditional state. The star's pair below is built the same way.
    shieldAnim->states.push_back({"ShieldOff", {}});
    shield->addComponent<ShieldActivate>();

    GameObject* release = w.createObject("Release", tank);
    release->setLocalPosition(kCentre);
    tankSprite(release, "sprites/fx/spawn_star_0", 3)->color.a = 0;
    auto* releaseAnim = release->addComponent<Animator>();
    releaseAnim->declareBool("Release");
    std::vector<int> star;
    // Frames run up and back down without repeating either end, so the loop from the last 1 to the
    // first 0 is even. Six frames at 16 per second make a cycle of 0.375 seconds.
    for (int i : {0, 1, 2, 3, 2, 1}) star.push_back(tex("sprites/fx/spawn_star_" + std::to_string(i)));
    fadingClip(releaseAnim, "Star", star, 16, true);
    fadingClip(releaseAnim, "NoStar", {}, 1, false);
    releaseAnim->states.push_back({"Star", {{"Release", AnimCondition::Op::IsTrue, 0}}});
    releaseAnim->states.push_back({"NoStar", {}});
    auto* rm = release->addComponent<ReleaseManager>();
    rm->Player = tank;
    rm->shield = shield;

    GameObject* moveSound = w.createObject("PlayerMoveSound", tank);
    setTag(moveSound, Tag::PlayerMove);
    moveSound->addComponent<SoundSource>("sounds/tank_moving", true);

    GameObject* shot = w.createObject("Sound - BulletFired", tank);
    shot->addComponent<SoundSource>("sounds/player_shot");

    // Keeps the ship at parts 6 and 7, where the bonus rules look for it.
    w.createObject("Spare", tank);

    GameObject* feeler = w.createObject("Korablik", tank);
    // Four units wider than the tank's own collider on every side (72 against 64), so it touches
    // neighbouring cells before the hull does. It starts disabled, as does the ship picture below.
    auto* shipCol = feeler->addComponent<Collider>(Vec2{72, 72}, Vec2{32, 0});
    shipCol->setEnabled(false);
    auto* ship = feeler->addComponent<KorablikBonus>();

    GameObject* kbs = w.createObject("KBS", tank);
    kbs->setLocalPosition(kCentre);
    Sprite* shipSprite = tankSprite(kbs, "sprites/tanks/ship", -1);
    shipSprite->setEnabled(false);
    ship->KBS = shipSprite;

    auto* anim = tank->addComponent<Animator>();
    // The animator sits on the tank but draws into the hull's sprite, since the tank object has no
    // sprite of its own.
    anim->target = hullSprite;
    anim->declareBool("isMoving");
    // Each level has its own flag, clips and states; only isLevel1 starts true. For level 2 the
    // flag is isLevel2, Moving2 alternates player_2_0 and player_2_1 at 12 frames per second, and
    // Standing2 holds player_2_0.
    for (int level = 1; level <= 4; ++level) {
        const std::string base = "sprites/tanks/player_" + std::to_string(level) + "_";
        const std::string param = "isLevel" + std::to_string(level);
        anim->declareBool(param, level == 1);
        anim->addClip("Moving" + std::to_string(level), {tex(base + "0"), tex(base + "1")}, 12, true);
        anim->addClip("Standing" + std::to_string(level), {tex(base + "0")}, 1, true);
        // While the tank moves, the conditions of both Moving and Standing hold, so the narrower
        // Moving state has to be listed first.
        anim->states.push_back({"Moving" + std::to_string(level),
                                {{param, AnimCondition::Op::IsTrue, 0}, {"isMoving", AnimCondition::Op::IsTrue, 0}}});
        anim->states.push_back({"Standing" + std::to_string(level), {{param, AnimCondition::Op::IsTrue, 0}}});
    }

    tank->addComponent<PistoletBonus>();
    auto* gun = tank->addComponent<WeaponController>();
    gun->gun = muzzle;
    tank->addComponent<PlayerController>();
    auto* trigger = tank->addComponent<PlayerTrigger>();
    // Hands over the ReleaseManager made on the star part, so that part must be built before this
    // line.
    trigger->RELEASETHEKRAKEN = rm;
    return tank;
}

// Unlike the tank, the bullet is centred on its own position: its collider has no offset and
// matches the 8 x 8 picture.
GameObject* bullet(World& w) {
    GameObject* b = w.createObject("Bullet");
    setTag(b, Tag::Bullet);
    b->addComponent<Body>();
    b->addComponent<Collider>(Vec2{8, 8});
    auto* s = b->addComponent<Sprite>();
    s->texture = tex("sprites/fx/bullet");
    s->size = {8, 8};
    s->sortingLayer = kLayerBullets;
    b->addComponent<BulletController>();
    b->addComponent<BulletTrigger>();
    return b;
}

// `clip` is the path without its number: with 3 frames, the pictures ending in _0, _1 and _2 are
// loaded. `size` scales the picture only; there is no collider.
GameObject* explosion(World& w, const char* name, const char* clip, int frames, float fps, float size) {
    GameObject* o = w.createObject(name);
    setTag(o, Tag::Blow);
    auto* s = o->addComponent<Sprite>();
    s->texture = tex(std::string(clip) + "_0");
    s->size = {size, size};
    s->sortingLayer = kLayerEffects;
    auto* a = o->addComponent<Animator>();
    std::vector<int> ids;
    for (int i = 0; i < frames; ++i) ids.push_back(tex(std::string(clip) + "_" + std::to_string(i)));
    a->addClip("Blow", ids, fps, false);
    a->states.push_back({"Blow", {}});
    // The life equals one run of the clip, which doesn't loop: 3 frames at 15 per second give 0.2
    // seconds, 5 at 12 about 0.42. The casts keep the fraction.
    o->addComponent<BlowLife>()->lifeTime = static_cast<double>(frames) / static_cast<double>(fps);
    return o;
}

} // namespace

// Registers the builders under the names their objects carry. The three small explosions share
// pictures and timing; BlowPlayer is drawn at 40 units instead of 32.
void registerPlayerTemplates(World& w) {
    w.registerTemplate("PlayerFirstTank", playerTank);
    w.registerTemplate("Bullet", bullet);
    w.registerTemplate("BlowForBullet", [](World& world) {
        return explosion(world, "BlowForBullet", "sprites/fx/explosion_small", 3, 15, 32);
    });
    w.registerTemplate("WallBlow", [](World& world) {
        return explosion(world, "WallBlow", "sprites/fx/explosion_small", 3, 15, 32);
    });
    w.registerTemplate("BlowPlayer", [](World& world) {
        return explosion(world, "BlowPlayer", "sprites/fx/explosion_small", 3, 15, 40);
    });
    w.registerTemplate("BlowTank", [](World& world) {
        return explosion(world, "BlowTank", "sprites/fx/explosion_big", 5, 12, 64);
    });
}

} // namespace game
