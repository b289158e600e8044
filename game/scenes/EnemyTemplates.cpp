// The enemy tanks of four grades and their effects, as scene data.
//
// A tank object stands at its anchor: the upper-left cell of its 2 x 2
// footprint, so the picture's centre is 32 units right of it. Parts by index:
// 0 body (its rotation is the facing; 0 = down), 1 ship contact, 2 ship
// sprite, 3 spawn flash, 4 and 5 spare (so the shield keeps index 6), 6 shield.
#include "game/scenes/EnemyTemplates.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/bonuses/BonusesSpawn.h"
#include "game/bonuses/EnemyPistoletBonus.h"
#include "game/bonuses/KorablikBonus.h"
#include "game/enemies/AIMovement.h"
#include "game/enemies/AITrigger.h"
#include "game/enemies/BlowDestroyer.h"
#include "game/enemies/InterfaceAI.h"
#include "game/enemies/LevelData.h"
#include "game/enemies/ScoreDestroy.h"
#include "game/names/Tags.h"
#include "game/scenes/BonusTemplates.h"
#include "game/scenes/FieldTemplates.h"

namespace game {

using namespace engine;

namespace {

int tex(const std::string& p) { return Textures::instance().load(p); }

// A carrier blinks red: the same frame tinted, made once per picture.
int redVariant(const std::string& path) {
    const std::string key = path + "#carrier";
    if (int id = Textures::instance().find(key); id >= 0) return id;
    const int base = tex(path);
    Image img = *Textures::instance().image(base);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i + 1] = static_cast<uint8_t>(img.rgba[i + 1] * 0.35f);
        img.rgba[i + 2] = static_cast<uint8_t>(img.rgba[i + 2] * 0.3f);
    }
    return Textures::instance().add(std::move(img), key);
}

// A tank's pictures, looked up once per grade (a level builds its twenty
// tanks in one frame) and again only after the texture table was cleared.
struct TankPictures {
    uint64_t generation = UINT64_MAX;
    int f0 = -1, f1 = -1, red0 = -1, red1 = -1;
    int ship = -1, shield0 = -1, shield1 = -1;
    int star[4] = {-1, -1, -1, -1};
};

const TankPictures& picturesOf(int grade) {
    static TankPictures cache[4];
    TankPictures& p = cache[std::clamp(grade, 1, 4) - 1];
    if (p.generation == Textures::instance().generation()) return p;
    const std::string f0 = "sprites/tanks/enemy_" + std::to_string(grade) + "_0";
    const std::string f1 = "sprites/tanks/enemy_" + std::to_string(grade) + "_1";
    // In the order the recipe first asks for them, so a fresh table numbers
    // them as it always did.
    p.f0 = tex(f0);
    p.red1 = redVariant(f1);
    p.f1 = tex(f1);
    p.red0 = redVariant(f0);
    p.ship = tex("sprites/tanks/ship");
    for (int i = 0; i < 4; ++i) p.star[i] = tex("sprites/fx/spawn_star_" + std::to_string(i));
    p.shield0 = tex("sprites/tanks/shield_0");
    p.shield1 = tex("sprites/tanks/shield_1");
    p.generation = Textures::instance().generation();
    return p;
}

// Health per grade: the heavy tank takes four hits.
int healthOf(int grade) { return grade == 4 ? 4 : 1; }

GameObject* part(World& w, GameObject* root, const char* name, Vec3 at = {32, 0, 0}) {
    GameObject* o = w.createObject(name, root);
    o->setLocalPosition(at);
    return o;
}

GameObject* enemyTank(World& w, int grade) {
    GameObject* root = w.createObject(enemyTemplateName(grade));
    setTag(root, Tag::Enemy);
    root->addComponent<Body>();
    auto* mv = root->addComponent<AIMovement>();
    auto* trig = root->addComponent<AITrigger>();
    trig->tankLevel = grade;
    trig->health = healthOf(grade);
    root->addComponent<BonusesSpawn>()->BonusTemplates = bonusTemplateNames();
    root->addComponent<EnemyPistoletBonus>();
    root->addComponent<Collider>(Vec2{60, 60}, Vec2{32, 0});

    const TankPictures& pic = picturesOf(grade);
    GameObject* body = part(w, root, "Body");
    auto* s = body->addComponent<Sprite>();
    s->texture = pic.f0;
    s->size = {64, 64};
    // Our pictures face up; the body's rotation 0 means facing down.
    s->flipX = s->flipY = true;
    s->sortingLayer = kLayerTanks;
    GameObject* gun = w.createObject("Gun", body);
    gun->setLocalPosition({0, -30, 0});
    mv->gun = gun;

    auto* anim = root->addComponent<Animator>();
    anim->target = s;
    anim->clips.reserve(4);
    anim->states.reserve(4);
    anim->declareBool("isMoving");
    anim->declareBool("BonusSpawn");  // a bonus carrier, blinking red
    anim->declareBool("PistoletikOn"); // took the gun bonus
    anim->addClip("CarrierMove", {pic.f0, pic.red1, pic.f1, pic.red0}, 8, true);
    anim->addClip("Carrier", {pic.f0, pic.red0}, 4, true);
    anim->addClip("Move", {pic.f0, pic.f1}, 10, true);
    anim->addClip("Idle", {pic.f0}, 1, true);
    using Op = AnimCondition::Op;
    anim->states.push_back({"CarrierMove", {{"BonusSpawn", Op::IsTrue, 0}, {"isMoving", Op::IsTrue, 0}}});
    anim->states.push_back({"Carrier", {{"BonusSpawn", Op::IsTrue, 0}}});
    anim->states.push_back({"Move", {{"isMoving", Op::IsTrue, 0}}});
    anim->states.push_back({"Idle", {}});

    GameObject* shipContact = part(w, root, "ShipContact");
    shipContact->addComponent<KorablikBonus>();
    shipContact->addComponent<Collider>(Vec2{60, 60})->setEnabled(false);
    GameObject* shipSprite = part(w, root, "ShipSprite");
    auto* ss = shipSprite->addComponent<Sprite>();
    ss->texture = pic.ship;
    ss->size = {72, 72};
    ss->flipX = ss->flipY = true;
    ss->sortingLayer = kLayerTanks;
    ss->order = -1;
    ss->setEnabled(false);

    // The arrival flash while the tank is still invulnerable.
    GameObject* flash = part(w, root, "SpawnFlash");
    auto* fs = flash->addComponent<Sprite>();
    fs->size = {64, 64};
    fs->sortingLayer = kLayerEffects;
    auto* fa = flash->addComponent<Animator>();
    AnimClip& star = fa->addClip("Star",
                                 {pic.star[0], pic.star[1], pic.star[2], pic.star[3], pic.star[2], pic.star[1]},
                                 12, false);
    star.length = 1.0f;
    star.apply = [fs](GameObject*, float t) { fs->setEnabled(t < 1.0f); };
    fa->states.push_back({"Star", {}});

    part(w, root, "Spare4");
    part(w, root, "Spare5");

    GameObject* shield = part(w, root, "Shield");
    auto* sh = shield->addComponent<Sprite>();
    sh->size = {72, 72};
    sh->sortingLayer = kLayerEffects;
    sh->setEnabled(false);
    auto* sa = shield->addComponent<Animator>();
    sa->clips.reserve(2);
    sa->states.reserve(2);
    sa->declareBool("shieldActive");
    AnimClip& on = sa->addClip("On", {pic.shield0, pic.shield1}, 12, true);
    on.apply = [sh](GameObject*, float) { sh->setEnabled(true); };
    AnimClip& off = sa->addClip("Off", {}, 1, true);
    off.apply = [sh](GameObject*, float) { sh->setEnabled(false); };
    sa->states.push_back({"On", {{"shieldActive", Op::IsTrue, 0}}});
    sa->states.push_back({"Off", {}});
    return root;
}

} // namespace

void registerEnemyTemplates(World& w) {
    for (int g = 1; g <= 4; ++g)
        w.registerTemplate(enemyTemplateName(g), [g](World& world) { return enemyTank(world, g); });

    w.registerTemplate("EnemyExplosion", [](World& world) {
        GameObject* root = world.createObject("EnemyExplosion");
        setTag(root, Tag::Blow);
        auto* s = root->addComponent<Sprite>();
        s->size = {96, 96};
        s->sortingLayer = kLayerEffects;
        root->addComponent<BlowDestroyer>();
        auto* a = root->addComponent<Animator>();
        std::vector<int> frames;
        for (int i = 0; i < 5; ++i) frames.push_back(tex("sprites/fx/explosion_big_" + std::to_string(i)));
        AnimClip& c = a->addClip("Boom", frames, 12, false);
        const float done = c.duration();
        c.length = done + 0.05f;
        c.apply = [s, done](GameObject*, float t) { s->setEnabled(t < done); };
        a->states.push_back({"Boom", {}});
        return root;
    });

    w.registerTemplate("ScorePopup", [](World& world) {
        GameObject* root = world.createObject("ScorePopup");
        root->addComponent<ScoreDestroy>();
        GameObject* canvas = world.createObject("Canvas", root);
        canvas->setLocalPosition({32, 0, 0});
        GameObject* text = world.createObject("Text", canvas);
        auto* t = text->addComponent<TextMesh>();
        t->font = "fonts/BastionPixel.ttf";
        t->height = 24;
        t->sortingLayer = kLayerEffects + 1;
        return root;
    });

    w.registerTemplate("ReserveIcon", [](World& world) {
        GameObject* root = world.createObject("ReserveIcon");
        auto* s = root->addComponent<Sprite>("sprites/hud/reserve_enemy");
        s->size = {32, 32}; // the column's pitch is 33: as large as the icons can be without touching
        s->pivot = {0, 0.5f}; // the icon's place is its left edge: clear of the border ending at 864
        s->sortingLayer = kLayerWalls;
        s->reportsVisibility = false;
        return root;
    });

    w.registerTemplate("WeightMarker", [](World& world) {
        GameObject* root = world.createObject("WeightMarker");
        GameObject* canvas = world.createObject("Canvas", root);
        GameObject* text = world.createObject("Text", canvas);
        auto* t = text->addComponent<TextMesh>();
        t->height = 12;
        t->color = {1, 1, 0, 1};
        t->sortingLayer = kLayerEffects + 2;
        return root;
    });
}

} // namespace game
