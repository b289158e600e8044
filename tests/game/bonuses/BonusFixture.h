#pragma once
// Scene 2 for the bonuses: the player's fixture, a ring round the base at the
// bottom, stand-in bullets and bonus items that stay where they are put.
#include "../player/PlayerFixture.h"
#include "game/bonuses/BonusesTrigger.h"
#include "game/map/Wall.h"

namespace bonus_test {

using namespace player_test;

struct BonusScene : PlayerScene {
    void SetUp() override {
        PlayerScene::SetUp();
        // Handlers of torn-down worlds from other suites must not be called.
        BonusesTrigger::OnBonusPickedUp.clear();
    }
    void TearDown() override {
        PlayerScene::TearDown();
        BonusesTrigger::OnBonusPickedUp.clear();
    }
    // The base (rows 0-1, columns 12-13) in a ring of eight blocks.
    static Rows ringRows() {
        Rows rows = emptyRows();
        for (int r = 0; r <= 2; ++r) {
            put(rows, r, 11, 'o');
            put(rows, r, 14, 'o');
        }
        put(rows, 2, 12, 'o');
        put(rows, 2, 13, 'o');
        for (int r = 0; r <= 1; ++r)
            for (int c = 12; c <= 13; ++c) put(rows, r, c, 'E');
        return rows;
    }
    static constexpr int kRing[8][2] = {{0, 11}, {1, 11}, {2, 11}, {0, 14}, {1, 14}, {2, 14}, {2, 12}, {2, 13}};

    // A bullet that stays where the test puts it.
    GameObject* stillBullet(Vec3 at, bool player) {
        GameObject* b = w->createObject("StandInBullet");
        b->setTag("Bullet");
        b->setPosition(at);
        b->addComponent<Body>();
        auto* bc = b->addComponent<BulletController>();
        b->addComponent<Collider>(Vec2{6, 6});
        bc->playerOwner = player;
        bc->AIOwner = !player;
        bc->bulletSpeed = 0;
        return b;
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
