/*
 * Puts a random bonus item on the field. BonusMethod first moves the items that are still active
 * out of the way, then starts the SpawnBonus sequence, which chooses a kind and a place and
 * instantiates the template. The level's bonusSpawned list joins the two: a new item is appended
 * to it, and the next drop walks it.
 */
#include "game/bonuses/BonusesSpawn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "game/bonuses/BonusesTrigger.h"
#include "game/map/Wall.h"
#include "game/match/LevelScope.h"
#include "game/names/Tags.h"

namespace game {

void BonusesSpawn::start() { LevelScope::level().sounds.SoundSpawnBonus = soundByTag(Tag::SoundSpawnBonus); }

void BonusesSpawn::BonusMethod() {
    ++drops;
    // At most one item lies on the field: the others make room.
    for (auto& ref : LevelScope::level().bonuses.bonusSpawned)
        if (engine::GameObject* o = ref.get(); o && o->activeInHierarchy())
            o->setPosition(BonusesTrigger::kReplacedPlace);
    // Started after the loop, so the item of this drop is not yet in the list and cannot be moved
    // away with the old ones.
    startSequence(SpawnBonus());
}

engine::Sequence BonusesSpawn::SpawnBonus() {
    auto& prefs = engine::PrefStore::instance();
    // A repeat is shifted rather than drawn until it differs: a second 5 becomes 4, while a second
    // 0 is drawn again from 1 up.
    int k = engine::Random::range(0, 8);
    // Never the same kind twice in a row, also across levels and runs.
    if (prefs.getString(engine::PrefKeys::kLastBonus) == std::to_string(k)) k = k == 0 ? engine::Random::range(1, 8) : k - 1;
    // Saved before the checks below, so a kind counts as the last one even when no item comes of
    // it.
    prefs.setString(engine::PrefKeys::kLastBonus, std::to_string(k));
    if (k >= static_cast<int>(BonusTemplates.size())) {
        engine::Log::error("bonus: tank \"" + gameObject()->name() + "\" has no item template " + std::to_string(k));
        co_return;
    }
    Level& level = LevelScope::level();
    level.bonuses.templateToSpawn = BonusTemplates[static_cast<size_t>(k)];
    const int i = engine::Random::range(0, 25), j = engine::Random::range(0, 25);
    // x is shifted by half a 32-unit cell and y is not: i = 12, j = 2 gives (400, 64). The test
    // below turns down columns 11 to 14 in rows 0 to 3, and the sequence then ends without an
    // item.
    const engine::Vec3 at{32.f * static_cast<float>(i) + 16.f, 32.f * static_cast<float>(j), 0};
    // Not on the base and its ring.
    if (at.x >= 350 && at.x <= 480 && at.y <= 100) {
        engine::Log::info("SpawnPos " + std::to_string(at.x) + " " + std::to_string(at.y));
        co_return;
    }
    if (engine::SoundSource* s = level.sounds.SoundSpawnBonus.get()) s->play();
    if (engine::GameObject* item = world().instantiate(level.bonuses.templateToSpawn, at, 0))
        level.bonuses.bonusSpawned.push_back(item);
    co_await engine::nextFrame();
}

} // namespace game
