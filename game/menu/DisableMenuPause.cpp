/*
 * Locks both buttons through setUsable and tints each cartridge picture that is set opaque black,
 * once, at start.
 */
#include "game/menu/DisableMenuPause.h"

#include "engine/ui/UIImage.h"
#include "game/match/Usable.h"

namespace game {

void DisableMenuPause::start() {
    setUsable(menuBtn.get(), false);
    setUsable(pauseBtn.get(), false);
    for (const auto& c : {Catrige1, Catrige2, Catrige3})
        if (engine::UIImage* img = c.get()) img->color = {0, 0, 0, 1};
}

} // namespace game
