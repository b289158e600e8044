// The pistol and the ship carried from one game do not reach the next: a new
// game begins at the main menu (after a lost game too), or straight from the
// command line.
#include <filesystem>

#include "../SceneFixture.h"
#include "engine/app/Runner.h"
#include "engine/prefs/PrefStore.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerTrigger.h"

using namespace engine;
using namespace game;
using G = GameLevelProgress;

namespace {
class CarriedBonuses : public testing_game::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        dir = std::filesystem::path(::testing::TempDir()) / ("carried_" + std::to_string(++runs));
        std::filesystem::remove_all(dir);
        PrefStore::instance().open(dir);
        PrefStore::instance().setInt("Pistolet", 1);
        PrefStore::instance().setInt("Korablik", 1);
    }
    std::filesystem::path dir;
    static inline int runs = 0;
};
} // namespace

TEST_F(CarriedBonuses, ALostGameDropsThemOnTheWayBack) {
    level(1, testing_game::standardRows());
    build("1", 1);
    frames(2);
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 1) << "a level of a running game keeps them";
    // The last life: the tally, the game-over screens and back to the menu.
    LevelScope::level().gameProgress->startGameOver();
    for (int i = 0; i < 3000 && w->sceneIndex() != 1; ++i) w->runFrame(0.02);
    ASSERT_EQ(w->sceneIndex(), 1);
    frames(2);
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 0);
    EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 0);
}

TEST_F(CarriedBonuses, ALevelOpenedFromTheCommandLineStartsWithout) {
    level(1, testing_game::standardRows());
    RunOptions o;
    o.world = 1;
    o.level = 1;
    applyOptions(*std::make_unique<World>(), o);
    build("1", 1);
    frames(2);
    EXPECT_EQ(PrefStore::instance().getInt("Pistolet"), 0);
    EXPECT_EQ(PrefStore::instance().getInt("Korablik"), 0);
}
