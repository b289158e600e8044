/*
 * Shows the frame of the slot that MenuNavigate::currLevelSelected names and hides the others,
 * switching a frame only when its state differs.
 */
#include "game/menu/GridCursor.h"

#include "engine/core/Log.h"
#include "engine/ui/FocusNavigation.h"
#include "game/menu/MenuNavigate.h"

namespace game {

void GridCursor::lateUpdate() {
    const engine::FocusNavigation* k = keys.get();
    if (!k && !reported_) {
        engine::Log::error("level grid: the cursor frame has no keys to follow");
        reported_ = true;
    }
    // 0 matches no slot, so while something else has the keys all frames hide. With no keys set,
    // the cursor's frame still shows.
    const int32_t c = (!k || engine::FocusNavigation::top() == k) ? MenuNavigate::currLevelSelected : 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        engine::GameObject* f = frames[i].get();
        if (!f) {
            if (!reported_)
                engine::Log::error("level grid: the cursor frame of slot " + std::to_string(i + 1) + " is gone");
            reported_ = true;
            continue;
        }
        const bool on = static_cast<int32_t>(i) + 1 == c;
        if (f->activeSelf() != on) f->setActive(on);
    }
}

} // namespace game
