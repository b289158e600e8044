#pragma once
// The cursor of the level grid: 35 levels of the current world in rows of 7
// and slot 36, the way back to the worlds, below them. The arrow buttons move
// MenuNavigate::currLevelSelected over the slots that can be played.
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class LevelGridSelector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> menuUI; // set in the scene; no operation here uses it
    // Set in the scene: a move the cursor cannot make because the level it
    // leads to (2..35) is locked; the cursor stays.
    std::function<void(int32_t level)> onLocked;

    static constexpr int32_t kRow = 7;
    static constexpr int32_t kLevels = 35;
    static constexpr int32_t kBack = 36;

    void start() override;
    void leftBtn_Clicked();
    void rightBtn_Clicked();
    void upBtn_Clicked();
    void downBtn_Clicked();

    // Level n of the current world was won (its key holds 1).
    static bool passed(int32_t n);
    // Level n can be played: the first one, or the one after a passed level.
    static bool available(int32_t n);

private:
    void refused(int32_t n) const;
};

} // namespace game
