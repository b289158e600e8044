#pragma once
// The level grid's cursor as a keyboard or gamepad player sees it: a frame
// round the slot under MenuNavigate::currLevelSelected, besides its red label,
// while the grid has the keys (a confirmation over it shows its own frame).
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class FocusNavigation;
}

namespace game {

class GridCursor : public engine::Behaviour {
public:
    // One frame per slot, slot n's at n - 1 (set in the scene); only the
    // frame of the slot under the cursor shows.
    std::vector<engine::Ref<engine::GameObject>> frames;
    engine::Ref<engine::FocusNavigation> keys; // set in the scene: the grid's keys

    void lateUpdate() override;

private:
    bool reported_ = false; // a lost frame is logged once
};

} // namespace game
