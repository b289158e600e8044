#pragma once
// The main menu's keyboard and gamepad focus, in rows: the cartridges (left
// and right scroll the carousel so the focused cartridge is in view) and the
// buttons along the bottom. The keys, the press and the focus frame are the
// screen's FocusNavigation's; this decides where a move goes.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class FocusNavigation;
}

namespace game {

struct FocusRow {
    std::vector<engine::Ref<engine::Button>> buttons;
    // Called with the column about to take the focus.
    std::function<void(int)> onFocus;
};

class MenuFocus : public engine::Behaviour {
public:
    std::vector<FocusRow> rows; // top row first
    int row = 0, col = 0;

    // Hands moves and presses of `nav` to this, and puts the focus where it is.
    void attach(engine::FocusNavigation* nav);
    // The frame shows on the middle cartridge from the first frame.
    void start() override;
    // dx, dy: -1, 0 or 1, y up.
    void move(int dx, int dy);
    void submit();
    // Puts the focus on that row and column, the frame with it.
    void focusOn(int row, int col);
    engine::Button* focused() const;

private:
    engine::Ref<engine::FocusNavigation> nav_;
};

} // namespace game
