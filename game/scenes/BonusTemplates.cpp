// The eight bonus items. Template index k places kind k, so the index stored
// under "lastBonus" is also the kind. An item stands at its place, the
// picture centred on it; its box is about a tank's, so a tank whose footprint
// reaches it takes it.
#include "game/scenes/BonusTemplates.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/bonuses/BonusesTrigger.h"
#include "game/names/Tags.h"
#include "game/scenes/FieldTemplates.h"

namespace game {

using namespace engine;

namespace {

struct ItemRecipe {
    const char* name;
    const char* picture;
    const char* pickupSound;
};

// By kind, Base_Defense first.
constexpr ItemRecipe kItems[8] = {
    {"BonusBaseDefense", "sprites/bonus/base_defense", "sounds/bonus_taken"},
    {"BonusDestroyAI", "sprites/bonus/destroy_all", "sounds/bonus_taken"},
    {"BonusKaska", "sprites/bonus/helmet", "sounds/bonus_taken"},
    {"BonusLife", "sprites/bonus/extra_life", "sounds/extra_life"},
    {"BonusTimeStop", "sprites/bonus/time_stop", "sounds/bonus_taken"},
    {"BonusUpTank", "sprites/bonus/upgrade", "sounds/bonus_taken"},
    {"BonusPistol", "sprites/bonus/pistol", "sounds/bonus_taken"},
    {"BonusKorablik", "sprites/bonus/ship", "sounds/bonus_taken"},
};

GameObject* item(World& w, int kind) {
    const ItemRecipe& r = kItems[kind];
    GameObject* root = w.createObject(r.name);
    setTag(root, Tag::Bonus);
    root->addComponent<Body>();
    root->addComponent<Collider>(Vec2{56, 56});
    auto* s = root->addComponent<Sprite>(r.picture);
    s->size = {64, 64};
    s->sortingLayer = kLayerEffects;
    // The item blinks while it waits on the field.
    auto* a = root->addComponent<Animator>();
    const int tex = Textures::instance().load(r.picture);
    AnimClip& blink = a->addClip("Blink", {tex, tex}, 4, true);
    blink.apply = [s](GameObject*, float t) { s->color.a = static_cast<int>(t * 4) % 2 == 0 ? 1.f : 0.f; };
    a->states.push_back({"Blink", {}});
    auto* b = root->addComponent<BonusesTrigger>();
    b->type = static_cast<BonusesTrigger::Types>(kind);
    b->Score = "ScorePopup";
    GameObject* sound = w.createObject("SoundBonusPickUP", root);
    b->SoundBonusPickUP = sound->addComponent<SoundSource>(r.pickupSound);
    return root;
}

} // namespace

const std::vector<std::string>& bonusTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ItemRecipe& r : kItems) v.emplace_back(r.name);
        return v;
    }();
    return names;
}

void registerBonusTemplates(World& w) {
    for (int k = 0; k < 8; ++k) w.registerTemplate(kItems[k].name, [k](World& world) { return item(world, k); });
}

} // namespace game
