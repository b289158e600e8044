// The dump's "menu" section: which of the menu's panels are up, the pause,
// the grid's cursor, the control layout and where the keyboard focus is.
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "game/match/GameLevelProgress.h"
#include "game/dumps/Dumps.h"
#include "game/frontend/InitializeMenu.h"
#include "game/screens/GameOver.h"
#include "game/screens/HiScore.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/names/Find.h"

namespace game {

void registerInGameMenuDumpSection() {
    engine::Dump::registerSection("menu", [](engine::World& w) {
        using J = nlohmann::ordered_json;
        J j;
        // A scene may have no menu, so m can be null and each use of it below is guarded. The
        // section keeps its keys in that case, with "panels" an empty object and "paused" and
        // "bigButtOn" false.
        const MenuNavigate* m = findOneIfAny<MenuNavigate>(w);
        J panels = J::object();
        // An empty reference counts as not up. The question goes to activeInHierarchy(), so the
        // panel's own switch is not the whole answer.
        auto up = [](const engine::Ref<engine::GameObject>& o) {
            const engine::GameObject* g = o.get();
            return g && g->activeInHierarchy();
        };
        if (m) {
            panels["menuBackground"] = up(m->menuBackground);
            panels["menuUI"] = up(m->menuUI);
            panels["menuAreUSure"] = up(m->menuAreUSure);
            panels["menuPlayLevelAgain"] = up(m->menuPlayLevelAgain);
            panels["menuChangeLevel"] = up(m->menuChangeLevel);
            panels["ButtonsForPeople"] = up(m->ButtonsForPeople);
            panels["menuADS"] = up(m->menuADS);
            panels["Loading"] = up(m->Loading);
        }
        j["panels"] = std::move(panels);
        j["paused"] = m && m->paused();
        j["timeScale"] = w.time().timeScale;
        // A static member, so it is written even when no menu was found.
        j["currLevelSelected"] = MenuNavigate::currLevelSelected;
        j["bigButtOn"] = m && m->bigButtOn;
        const engine::FocusNavigation* nav = engine::FocusNavigation::top();
        const engine::Button* f = nav ? nav->focused() : nullptr;
        // JSON null stands for no focus, whether there is no navigation on top or it has nothing
        // focused. Both branches are wrapped in J to give the conditional one type.
        j["focused"] = f ? J(f->gameObject()->name()) : J(nullptr);
        // The end screens: up or not, and how many blocks their pictures hold.
        auto blocks = [](const std::vector<engine::Ref<engine::GameObject>>& v) {
            int n = 0;
            for (const auto& r : v) n += r ? 1 : 0;
            return n;
        };
        const GameOver* over = nullptr;
        const HiScore* record = nullptr;
        // One pass looks for both end screens. The null tests keep the first one found of each and
        // spare further lookups for it.
        for (engine::GameObject* o : w.allObjects()) {
            if (!over) over = o->getComponent<GameOver>();
            if (!record) record = o->getComponent<HiScore>();
        }
        // The nested braces become a JSON object with two keys. A screen that was not found reads
        // as active false with 0 blocks, the same as a hidden screen with no live blocks.
        j["gameOver"] = {{"active", over && over->gameObject()->activeInHierarchy()},
                         {"blocks", over ? blocks(over->GameOverLoader) : 0}};
        j["highScore"] = {{"active", record && record->gameObject()->activeInHierarchy()},
                          {"blocks", record ? blocks(record->GameOverLoader) : 0}};
        j["currScore"] = GameLevelProgress::match().currScore;
        return j;
    });
}

} // namespace game
