#pragma once
// Scene 2 for the bonuses: the player's fixture, a ring round the base at the
// bottom, stand-in bullets and bonus items that stay where they are put.
#include "../StandInBullet.h"
#include "../player/PlayerFixture.h"
#include "engine/render/Sprite.h"
#include "game/bonuses/BonusesManager.h"
#include "game/bonuses/BonusesTrigger.h"
#include "game/enemies/LevelData.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"
#include "game/scenes/BonusTemplates.h"

namespace bonus_test {

using namespace player_test;

struct BonusScene : PlayerScene {
    void SetUp() override {
        PlayerScene::SetUp();
        BonusesTrigger::OnBonusPickedUp.clear();
        game::LevelScope::level().bonuses.bonusSpawned.clear();
    }
    void TearDown() override {
        PlayerScene::TearDown();
        BonusesTrigger::OnBonusPickedUp.clear();
        game::LevelScope::level().bonuses.bonusSpawned.clear();
    }
    // The base (rows 0-1, columns 12-13) in a ring of eight blocks.
    static Rows ringRows() {
        Rows rows = emptyRows();
        putBaseInRing(rows);
        return rows;
    }
    static constexpr int kRing[8][2] = {{0, 11}, {1, 11}, {2, 11}, {0, 14}, {1, 14}, {2, 14}, {2, 12}, {2, 13}};

    GameObject* stillBullet(Vec3 at, bool player) { return testing_game::standInBullet(*w, at, player); }
    // An item of `kind` placed by hand, as a drop would place it.
    BonusesTrigger* drop(int kind, Vec3 at) {
        GameObject* o = w->instantiate(bonusTemplateNames()[static_cast<size_t>(kind)], at, 0);
        game::LevelScope::level().bonuses.bonusSpawned.push_back(o);
        return o->getComponent<BonusesTrigger>();
    }
    // Where an item lies under the footprint of a tank anchored at (row, col).
    static Vec3 under(int row, int col) { return {col * 32.f + 32, row * 32.f, 0}; }
    GameObject* enemyAt(int row, int col) {
        return w->instantiate(enemyTemplateName(1), {col * 32.f, row * 32.f, 0}, 0);
    }
    // Records every announced kind.
    std::vector<int> announced;
    void listen() {
        BonusesTrigger::OnBonusPickedUp.subscribe([this](BonusesTrigger::Types t) { announced.push_back(t); });
    }
    // An item already taken, as the handlers see it when the event comes.
    BonusesTrigger* takenItem(BonusesTrigger::Types type, bool byPlayer) {
        GameObject* o = w->createObject("TakenItem");
        o->setPosition({3500, 3500, 0});
        auto* item = o->addComponent<BonusesTrigger>();
        item->type = type;
        item->playerPicked = byPlayer;
        return item;
    }
};

} // namespace bonus_test
