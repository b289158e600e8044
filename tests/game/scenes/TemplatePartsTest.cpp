// The named parts of each template are its children in that order, and a part
// an object lacks is a logged error, not a quiet null.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "game/enemies/LevelData.h"
#include "game/map/Wall.h"
#include "game/scenes/BonusTemplates.h"
#include "game/scenes/EnemyTemplates.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/PlayerTemplates.h"
#include "game/scenes/Scenes.h"

using namespace engine;
using namespace game;

namespace {
// The part is kept as a plain index, so cases from different part enums fit in one list.
// templateName is a string of its own because the enemy names are built in the loop; childName is
// a bare pointer and takes string literals.
struct PartCase {
    std::string templateName;
    int index;
    const char* childName;
};

template <class E>
PartCase at(const std::string& t, E p, const char* name) {
    return {t, static_cast<int>(p), name};
}
} // namespace

TEST(TemplateParts, EachNamedPartIsTheChildAtItsIndex) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err)) << err;
    World w;
    registerContent(w);
    using P = PlayerTankPart;
    std::vector<PartCase> cases = {
        at("PlayerFirstTank", P::Hull, "PlayerSprite"),       at("PlayerFirstTank", P::Shield, "Shield"),
        at("PlayerFirstTank", P::Release, "Release"),         at("PlayerFirstTank", P::MoveSound, "PlayerMoveSound"),
        at("PlayerFirstTank", P::FireSound, "Sound - BulletFired"), at("PlayerFirstTank", P::Spare, "Spare"),
        at("PlayerFirstTank", P::Ship, "Korablik"),           at("PlayerFirstTank", P::ShipSprite, "KBS"),
        at("Base", BaseQuarterPart::Picture, "BaseSprite"),
    };
    // Seven parts for each of the four grades add 28 cases to the nine above.
    for (int grade = 1; grade <= 4; ++grade) {
        using E = EnemyTankPart;
        const std::string t = enemyTemplateName(grade);
        for (const PartCase& c : {at(t, E::Body, "Body"), at(t, E::ShipContact, "ShipContact"),
                                  at(t, E::ShipSprite, "ShipSprite"), at(t, E::SpawnFlash, "SpawnFlash"),
                                  at(t, E::Spare4, "Spare4"), at(t, E::Spare5, "Spare5"), at(t, E::Shield, "Shield")})
            cases.push_back(c);
    }
    // Follows the game's own list, so an item added to it is checked here without an edit.
    for (const std::string& item : bonusTemplateNames())
        cases.push_back(at(item, BonusItemPart::PickupSound, "SoundBonusPickUP"));
    for (const PartCase& c : cases) {
        GameObject* t = w.templateObject(c.templateName);
        ASSERT_NE(t, nullptr) << c.templateName;
        GameObject* child = t->child(c.index);
        ASSERT_NE(child, nullptr) << c.templateName << " part " << c.index;
        // The name is what catches two parts swapped, since both children would still be there. A
        // missing template or child ends the test; a wrong name lets the other cases be compared.
        EXPECT_EQ(child->name(), c.childName) << c.templateName << " part " << c.index;
    }
}

TEST(TemplateParts, AMissingPartIsALoggedError) {
    World w;
    GameObject* bare = w.createObject("NotATank");
    // Emptied just before the call, so that the line found below comes from part() itself.
    Log::clearRing();
    EXPECT_EQ(part(bare, PlayerTankPart::Ship), nullptr);
    EXPECT_TRUE(Log::contains("\"NotATank\" has no part 6 (ship)"));
    EXPECT_EQ(part(nullptr, EnemyTankPart::Shield), nullptr) << "no object: the caller's own null";
}

TEST(SceneJoints, AMissingSharedSoundIsALoggedError) {
    World w;
    Log::clearRing();
    EXPECT_EQ(soundByTag(Tag::BrickHitted), nullptr);
    EXPECT_TRUE(Log::contains("no sound source tagged \"BrickHitted\""));
}

// A tank's pictures are looked up once per grade; after the texture table is
// cleared (every id gone) the next tank looks them up again.
TEST(TemplateParts, EnemyTankPicturesAreLookedUpAgainAfterTheTexturesAreCleared) {
    std::string err;
    ASSERT_TRUE(sdl::initCore(err)) << err;
    auto& tx = Textures::instance();
    // The first round fills whatever is remembered per grade; the second clears the table and then
    // builds again. Each round has its own world, so what survives from one to the next lives
    // outside it.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) tx.clear();
        World w;
        registerContent(w);
        for (int grade = 1; grade <= 4; ++grade) {
            const std::string name = "sprites/tanks/enemy_" + std::to_string(grade);
            SCOPED_TRACE(name + " round " + std::to_string(round));
            GameObject* tank = w.instantiate(enemyTemplateName(grade));
            ASSERT_NE(tank, nullptr);
            const auto* body = part(tank, EnemyTankPart::Body)->getComponent<Sprite>();
            EXPECT_EQ(body->texture, tx.load(name + "_0"));
            const auto* anim = tank->getComponent<Animator>();
            ASSERT_EQ(anim->clips.size(), 4u);
            // The expected ids are asked of the table in the same round, so an id remembered from
            // before the clear shows as a difference wherever the numbers changed. The clip
            // alternates plain and carrier pictures: 0, 1 carrier, 1, 0 carrier.
            EXPECT_EQ(anim->clips[0].frames, (std::vector<int>{tx.load(name + "_0"), tx.find(name + "_1#carrier"),
                                                               tx.load(name + "_1"), tx.find(name + "_0#carrier")}));
            // The comparison above would also pass if the clip held find()'s answer for a missing
            // picture; this shows that the picture is there.
            EXPECT_GE(tx.find(name + "_0#carrier"), 0);
            EXPECT_EQ(part(tank, EnemyTankPart::ShipSprite)->getComponent<Sprite>()->texture,
                      tx.load("sprites/tanks/ship"));
            // The ship, star and shield pictures carry no grade in their names, so all four tanks
            // share them. at() throws on a list that is too short instead of reading past its end.
            const auto* star = part(tank, EnemyTankPart::SpawnFlash)->getComponent<Animator>();
            EXPECT_EQ(star->clips.at(0).frames.at(3), tx.load("sprites/fx/spawn_star_3"));
            const auto* shield = part(tank, EnemyTankPart::Shield)->getComponent<Animator>();
            EXPECT_EQ(shield->clips.at(0).frames, (std::vector<int>{tx.load("sprites/tanks/shield_0"),
                                                                    tx.load("sprites/tanks/shield_1")}));
        }
    }
}
