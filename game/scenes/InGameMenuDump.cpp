// The dump's "menu" section: which of the menu's panels are up, the pause,
// the grid's cursor, the control layout and where the keyboard focus is.
#include "engine/app/Runner.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"
#include "game/menu/MenuNavigate.h"
#include "game/menu/Pause.h"
#include "game/scenes/InGameMenuScene.h"

namespace game {

// Registers a callback that reads the given world and builds the section as ordered JSON. Without
// a MenuNavigate the top-level keys are all still written, and panels stays an empty object.
void registerInGameMenuDumpSection() {
    engine::Dump::registerSection("menu", [](engine::World& w) {
        using J = nlohmann::ordered_json;
        J j;
        const MenuNavigate* m = w.findObjectOfType<MenuNavigate>();
        J panels = J::object();
        // A reference that yields null reads as false, just like a hidden panel, and so does a
        // panel left active under an inactive parent.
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
        // Static, so it needs no null check on m, unlike the fields around it.
        j["currLevelSelected"] = MenuNavigate::currLevelSelected;
        j["bigButtOn"] = m && m->bigButtOn;
        const engine::FocusNavigation* nav = engine::FocusNavigation::top();
        const engine::Button* f = nav ? nav->focused() : nullptr;
        // Both branches are wrapped in J because the conditional needs one common type; JSON null
        // means no navigation or no focused button.
        j["focused"] = f ? J(f->gameObject()->name()) : J(nullptr);
        return j;
    });
}

} // namespace game
