#include "game/bonuses/BaseManager.h"

#include "engine/core/World.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"

namespace game {

namespace {
// The ring's walls still standing as objects, in build order.
template <class F>
void forEachWall(F f) {
    for (auto& ref : LevelScope::level().field.baseTexture)
        if (engine::GameObject* o = ref.get())
            if (Wall* wall = o->getComponent<Wall>()) f(wall);
}
} // namespace

void BaseManager::awake() { listen(BonusesTrigger::OnBonusPickedUp, [this](BonusesTrigger::Types t) { ToogleState(t); }); }

void BaseManager::ToogleState(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Base_Defense) return;
    const BonusesTrigger* item = BonusesTrigger::pickedItem();
    if (!item) return;
    if (item->playerPicked) startSequence(Fortify());
    else startSequence(DeFortify());
}

void BaseManager::showChildren(bool on) {
    for (engine::GameObject* ch : gameObject()->children()) ch->setActive(on);
}

void BaseManager::standRing() {
    forEachWall([](Wall* wall) {
        wall->gameObject()->setActive(true);
        // A block that comes back counts four parts, so all four must show:
        // a hidden part can never be hit, and the block would stay in the
        // grid after its last visible part fell.
        for (WallTrigger* part : wall->parts) part->gameObject()->setActive(true);
        if (auto* c = wall->gameObject()->getComponent<WallCleanse>()) {
            c->wallsAlive = 4;
            c->SetPositionOnMatrix();
        }
    });
    showChildren(true);
}

void BaseManager::clearRing() {
    forEachWall([](Wall* wall) {
        wall->gameObject()->setActive(true);
        if (auto* c = wall->gameObject()->getComponent<WallCleanse>()) {
            c->wallsAlive = 4;
            c->Cleanse();
        }
    });
    showChildren(false);
}

void BaseManager::ToggleBaseFortifications(bool isInvulnarable) {
    forEachWall([isInvulnarable](Wall* wall) { wall->SetState(isInvulnarable); });
}

engine::Sequence BaseManager::Fortify() {
    standRing();
    ToggleBaseFortifications(true);
    co_await engine::seconds(17.0);
    // Three seconds of blinking warn that the steel is about to go.
    for (int i = 0; i < 3; ++i) {
        ToggleBaseFortifications(false);
        co_await engine::seconds(0.5);
        ToggleBaseFortifications(true);
        co_await engine::seconds(0.5);
    }
    ToggleBaseFortifications(false);
}

engine::Sequence BaseManager::DeFortify() {
    clearRing();
    ToggleBaseFortifications(false);
    co_await engine::seconds(5.0);
    standRing();
    co_await engine::seconds(0.5);
    clearRing();
    co_await engine::seconds(0.5);
    standRing();
}

} // namespace game
