/*
 * Compares each frame's active state with the shared cursor in lateUpdate and switches only those
 * that differ.
 */
#include "game/menu/GridCursor.h"

#include "engine/core/Log.h"
#include "game/menu/MenuNavigate.h"

namespace game {

void GridCursor::lateUpdate() {
    const int32_t c = MenuNavigate::currLevelSelected;
    for (size_t i = 0; i < frames.size(); ++i) {
        engine::GameObject* f = frames[i].get();
        if (!f) {
            if (!reported_)
                engine::Log::error("level grid: the cursor frame of slot " + std::to_string(i + 1) + " is gone");
            // One flag serves all slots, so a second lost frame goes unlogged.
            reported_ = true;
            continue;
        }
        // Index 6 is slot 7.
        const bool on = static_cast<int32_t>(i) + 1 == c;
        if (f->activeSelf() != on) f->setActive(on);
    }
}

} // namespace game
