// Placing bonus items: the kind never repeats, the place is a random spot of
// the grid but never on the base, and one item at most lies on the field.
#include <set>

#include "BonusFixture.h"
#include "engine/core/Random.h"
#include "game/bonuses/BonusesSpawn.h"
#include "game/match/LevelScope.h"

using namespace bonus_test;
using T = BonusesTrigger;

namespace {

// The tests call BonusMethod() on a carrier and compare the outcome with expected(), which works
// out the same drop from the same seed. That holds as long as both draw equally many numbers in
// the same order.
struct Spawn : BonusScene {
    BonusesSpawn* carrier = nullptr;
    void SetUp() override {
        BonusScene::SetUp();
        open();
    }
    // The field alone and one carrier; the preference store is kept, as it
    // is across a restart of the game.
    void open() {
        build(emptyRows(), "1", 1, false);
        GameObject* o = w->createObject("Carrier");
        carrier = o->addComponent<BonusesSpawn>();
        carrier->BonusTemplates = bonusTemplateNames();
        frames(1);
    }
    struct Expected {
        int kind;
        Vec3 at;
        bool placed;
    };
    // What a drop will do with the generator seeded `seed`, by the rules.
    static Expected expected(uint64_t seed, const std::string& last) {
        Random::seed(seed);
        int k = Random::range(0, 8);
        // A repeat is shifted, not drawn anew: a stored 3 and k = 3 give 2. Kind 0 has nothing
        // below it, so it draws again from 1 to 7, which uses up one more number before the place.
        // An empty or non-numeric value matches no kind.
        if (last == std::to_string(k)) k = k == 0 ? Random::range(1, 8) : k - 1;
        // i must be drawn before j, or column and row would change places. Columns 11 to 14 (x =
        // 368 to 464) with rows 0 to 3 (y up to 96) fall on the base and are refused; i = 10 gives
        // x = 336 and is placed.
        const int i = Random::range(0, 25), j = Random::range(0, 25);
        const Vec3 at{32.f * i + 16, 32.f * j, 0};
        return {k, at, !(at.x >= 350 && at.x <= 480 && at.y <= 100)};
    }
    // Items that are neither taken nor replaced.
    std::vector<T*> onField() const {
        std::vector<T*> out;
        // Taken and replaced items stay in this list and are merely moved to one of two parking
        // places, so the position tells them apart. An entry whose object is gone yields null and
        // is skipped.
        for (auto& ref : game::LevelScope::level().bonuses.bonusSpawned)
            if (GameObject* o = ref.get())
                if (o->position() != T::kTakenPlace && o->position() != T::kReplacedPlace)
                    out.push_back(o->getComponent<T>());
        return out;
    }
};

} // namespace

TEST_F(Spawn, TheStoredLastKindIsNeverDrawnAgain) {
    struct Case {
        const char* name;
        // The stored value, from the first kind the generator would give.
        std::string (*stored)(int k0);
    };
    const Case cases[] = {
        {"nothing stored", [](int) { return std::string(); }},
        {"not a number", [](int) { return std::string("seven"); }},
        {"another kind", [](int k0) { return std::to_string((k0 + 1) % 8); }},
        {"the same kind", [](int k0) { return std::to_string(k0); }},
    };
    std::set<int> firstKinds;
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            Random::seed(seed);
            const int k0 = Random::range(0, 8);
            firstKinds.insert(k0);
            const std::string last = c.stored(k0);
            if (last.empty()) PrefStore::instance().deleteKey("lastBonus");
            else PrefStore::instance().setString("lastBonus", last);
            const Expected e = expected(seed, last);
            const size_t before = game::LevelScope::level().bonuses.bonusSpawned.size();
            Log::clearRing();
            // expected() has used up numbers, so the generator goes back to the seed; otherwise
            // BonusMethod() would draw from a later point in the sequence.
            Random::seed(seed);
            carrier->BonusMethod();
            // Checked whether or not an item was placed: a refused place still uses up the kind.
            EXPECT_EQ(PrefStore::instance().getString("lastBonus"), std::to_string(e.kind));
            EXPECT_NE(PrefStore::instance().getString("lastBonus"), last);
            ASSERT_EQ(game::LevelScope::level().bonuses.bonusSpawned.size(), before + (e.placed ? 1 : 0));
            if (e.placed) {
                GameObject* item = game::LevelScope::level().bonuses.bonusSpawned.back().get();
                EXPECT_EQ(item->getComponent<T>()->type, e.kind);
                EXPECT_EQ(item->position(), e.at);
                EXPECT_EQ(game::LevelScope::level().bonuses.templateToSpawn, bonusTemplateNames()[static_cast<size_t>(e.kind)]);
                EXPECT_TRUE(named("SoundSpawnBonus")->getComponent<SoundSource>()->isPlaying());
            } else {
                EXPECT_TRUE(Log::contains("SpawnPos"));
            }
            frames(1);
        }
    // Kind 0 alone takes the second-draw branch, so a seed range without it would leave that
    // branch untried.
    EXPECT_TRUE(firstKinds.count(0)) << "the seeds must also draw kind 0";
}

TEST_F(Spawn, ALongRunNeverRepeatsAKindKeepsOneItemOutAndSparesTheBase) {
    Random::seed(99);
    std::string last;
    int dropped = 0, missed = 0;
    for (int n = 0; n < 200; ++n) {
        // The local last is not reset here, so the next comparison spans the restart.
        if (n == 100) open(); // a restart: only the store remembers
        const size_t before = game::LevelScope::level().bonuses.bonusSpawned.size();
        carrier->BonusMethod();
        const std::string now = PrefStore::instance().getString("lastBonus");
        EXPECT_NE(now, last) << n;
        last = now;
        const auto out = onField();
        if (game::LevelScope::level().bonuses.bonusSpawned.size() > before) {
            ++dropped;
            ASSERT_EQ(out.size(), 1u) << n;
            const Vec3 p = out[0]->gameObject()->position();
            EXPECT_FALSE(p.x >= 350 && p.x <= 480 && p.y <= 100) << n;
            EXPECT_EQ(static_cast<int>(p.x) % 32, 16);
            EXPECT_EQ(static_cast<int>(p.y) % 32, 0);
        } else {
            ++missed;
            EXPECT_TRUE(out.empty()) << "the old item made room all the same";
        }
        frames(1);
    }
    EXPECT_EQ(dropped + missed, 200);
    // The base takes 4 by 4 of the 25 by 25 places, 16 in 625, so about five misses are to be
    // expected in 200 drops. None would mean the base is not avoided, twenty or more that too much
    // is refused.
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, 20);
}
