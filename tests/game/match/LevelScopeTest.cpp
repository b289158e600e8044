// The level scope: every level-wide list is registered, and every way out of a
// level leaves all of them empty with nothing of the old level alive.
#include "../SceneFixture.h"
#include "game/match/LevelScope.h"
#include "game/menu/MenuNavigate.h"
#include "game/player/PlayerTrigger.h"

using namespace engine;
using namespace game;
using namespace testing_game;
using G = GameLevelProgress;

TEST(LevelScopeRegistry, EveryListHasItsOwner) {
    EXPECT_TRUE(LevelScope::missing().empty()) << "unregistered: " << LevelScope::missing().front();
}

namespace {
enum class Exit { Won, Lost, Replay, ExitToMenu, FreshScene, SceneOne };

class LevelScopeExit : public SceneTest, public ::testing::WithParamInterface<Exit> {};

std::string exitName(const ::testing::TestParamInfo<Exit>& i) {
    const char* names[] = {"Won", "Lost", "Replay", "ExitToMenu", "FreshScene", "SceneOne"};
    return names[static_cast<int>(i.param)];
}
} // namespace

TEST_P(LevelScopeExit, LeavesEveryListEmptyAndNothingOfTheOldLevelAlive) {
    level(1, standardRows());
    build("1", 1);
    // Into the level: the field, the spawn points, the icons and some tanks exist.
    seconds(9);
    std::vector<Ref<GameObject>> old;
    for (GameObject* o : LevelScope::aliveObjects()) old.emplace_back(o);
    ASSERT_GT(LevelScope::level().enemies.tanks.size(), 0u);
    ASSERT_GT(LevelScope::level().enemies.InterfaceAIList.size(), 0u);
    ASSERT_GT(old.size(), 30u);

    switch (GetParam()) {
    case Exit::Won:
        G::match().aiCount = 0;
        seconds(2.1);
        break;
    case Exit::Lost:
        ASSERT_TRUE(LevelScope::level().gameProgress);
        LevelScope::level().gameProgress->startGameOver();
        seconds(3.1);
        break;
    case Exit::Replay:
    case Exit::ExitToMenu: {
        // The in-game menu's two confirmations.
        auto* menu = w->findObjectOfType<MenuNavigate>();
        ASSERT_NE(menu, nullptr);
        if (GetParam() == Exit::Replay) menu->PlayAgainThisLevelYesButton();
        else menu->AreUSureYes();
        frames(1);
        break;
    }
    case Exit::FreshScene:
        // The scene goes without a level clear: its objects go with it and the
        // new build starts from empty lists.
        w->loadScene(2);
        frames(1);
        break;
    case Exit::SceneOne:
        // Out to the main menu without a level ending.
        w->loadScene(1);
        frames(2);
        break;
    }
    if (GetParam() != Exit::FreshScene && GetParam() != Exit::Replay) {
        EXPECT_EQ(LevelScope::entries(), 0u);
    } else {
        // A new field is built at once from empty lists: no stale entry is left.
        EXPECT_EQ(LevelScope::entries(), LevelScope::aliveObjects().size());
    }
    for (auto& r : old) EXPECT_FALSE(r) << r.raw()->name() << " of the old level is alive";
}

INSTANTIATE_TEST_SUITE_P(Exits, LevelScopeExit,
                         ::testing::Values(Exit::Won, Exit::Lost, Exit::Replay, Exit::ExitToMenu,
                                           Exit::FreshScene, Exit::SceneOne),
                         exitName);
