// The named parts of each template are its children in that order, and a part
// an object lacks is a logged error, not a quiet null.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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
    for (int grade = 1; grade <= 4; ++grade) {
        using E = EnemyTankPart;
        const std::string t = enemyTemplateName(grade);
        for (const PartCase& c : {at(t, E::Body, "Body"), at(t, E::ShipContact, "ShipContact"),
                                  at(t, E::ShipSprite, "ShipSprite"), at(t, E::SpawnFlash, "SpawnFlash"),
                                  at(t, E::Spare4, "Spare4"), at(t, E::Spare5, "Spare5"), at(t, E::Shield, "Shield")})
            cases.push_back(c);
    }
    for (const std::string& item : bonusTemplateNames())
        cases.push_back(at(item, BonusItemPart::PickupSound, "SoundBonusPickUP"));
    for (const PartCase& c : cases) {
        GameObject* t = w.templateObject(c.templateName);
        ASSERT_NE(t, nullptr) << c.templateName;
        GameObject* child = t->child(c.index);
        ASSERT_NE(child, nullptr) << c.templateName << " part " << c.index;
        EXPECT_EQ(child->name(), c.childName) << c.templateName << " part " << c.index;
    }
}

TEST(TemplateParts, AMissingPartIsALoggedError) {
    World w;
    GameObject* bare = w.createObject("NotATank");
    Log::clearRing();
    EXPECT_EQ(part(bare, PlayerTankPart::Ship), nullptr);
    EXPECT_TRUE(Log::contains("\"NotATank\" has no part 6 (ship)"));
    EXPECT_EQ(part(nullptr, EnemyTankPart::Shield), nullptr) << "no object: the caller's own null";
}

TEST(SceneJoints, AMissingSharedSoundIsALoggedError) {
    World w;
    Log::clearRing();
    EXPECT_EQ(soundByTag("BrickHitted"), nullptr);
    EXPECT_TRUE(Log::contains("no sound source tagged \"BrickHitted\""));
}
