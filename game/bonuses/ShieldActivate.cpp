#include "game/bonuses/ShieldActivate.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "game/match/GameLevelProgress.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
void showShield(engine::GameObject* o, bool on) {
    if (auto* a = o->getComponent<engine::Animator>()) a->setBool("shieldActive", on);
}
} // namespace

void ShieldActivate::Shield(BonusesTrigger::Types type) {
    if (type != BonusesTrigger::Bonus_Kaska) return;
    showShield(gameObject(), true);
    if (auto* pc = gameObject()->getComponentInParent<PlayerController>()) pc->invul = true;
    // A second helmet gives its own full ten seconds: the first one's end
    // must not take the shield away early.
    stopSequence(wait_);
    wait_ = startSequence(ShieldWait());
}

engine::Sequence ShieldActivate::ShieldWait() {
    co_await engine::seconds(kShieldTime);
    showShield(gameObject(), false);
    wait_ = {};
    auto* pc = gameObject()->getComponentInParent<PlayerController>();
    if (!pc) co_return;
    // The ship keeps the tank invulnerable, and with it the level-4 armour.
    if (engine::PrefStore::instance().getInt(engine::PrefKeys::kKorablik) == 0) pc->invul = false;
    else if (GameLevelProgress::match().playerTankLevel == 4) pc->invul = true;
}

} // namespace game
