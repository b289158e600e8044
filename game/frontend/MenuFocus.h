#pragma once
// Keyboard and gamepad for a screen made for touch: arrows, WASD, the pad or
// the stick move a visible focus between the buttons of the panel on top;
// Return, Space or the south button press the focused one. The focus frame
// shows from the first such key, so touch and mouse players never see it.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class RectTransform;
}

namespace game {

struct FocusRow {
    std::vector<engine::Ref<engine::Button>> buttons;
    // Called with the column about to take the focus (the carousel scrolls
    // so that the focused cartridge is in view).
    std::function<void(int)> onFocus;
};

struct FocusPanel {
    // Takes the keys while it is active (null: always, the screen itself)
    // and, when set, while `when` holds (a panel that slides away instead).
    engine::Ref<engine::GameObject> root;
    std::function<bool()> when;
    std::vector<FocusRow> rows;
    int row = 0, col = 0;
};

class MenuFocus : public engine::Behaviour {
public:
    // Later panels lie on top of earlier ones.
    std::vector<FocusPanel> panels;
    // Moved over the focused button; a child of a canvas above the panels,
    // anchored at its lower-left corner.
    engine::Ref<engine::RectTransform> frame;
    float framePadding = 10;

    void update() override;

    // The focused button of the panel on top (null when none).
    engine::Button* focused() const;
    bool frameShown() const { return shown_; }

private:
    FocusPanel* top();
    const FocusPanel* top() const;
    void move(FocusPanel& p, int dRow, int dCol);
    void placeFrame();
    float lastX_ = 0, lastY_ = 0; // the stick's last reading, for edges
    bool shown_ = false;
};

} // namespace game
