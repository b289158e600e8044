#pragma once
// Keyboard and gamepad focus for a panel of buttons. Arrows, WASD, the pad
// and the stick move the focus between the panel's usable buttons (to the
// nearest one that way on screen); Return, Space or the pad's south button
// press the focused one. A frame object is laid round the focused button so
// the player sees where the focus is.
//
// Several panels can be up at once (a confirmation over a menu); of the live
// ones, the one that became live last takes the keys and shows its frame.
// When it goes, the panel beneath shows its frame again at once, where it was
// left, and the key that closed the one above is no press there. A panel
// whose own rules move its cursor (a grid of slots) sets onMove and onSubmit
// and gets the moves and the press instead.
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Button;

class FocusNavigation : public Behaviour {
public:
    // The frame drawn round the focused button: a UI object that is moved
    // under the focused button (as its last child, stretched) while it shows.
    Ref<GameObject> highlight;
    // Instead of moving the focus: dx, dy are -1, 0 or 1, y up.
    std::function<void(int dx, int dy)> onMove;
    std::function<void()> onSubmit;

    // How far the stick must lean before it counts as one move.
    static constexpr float kStickThreshold = 0.5f;

    Button* focused() const { return focused_.get(); }
    // Puts the focus on a button of this panel (or nowhere with null).
    void focus(Button* b);
    // The panel that takes the keys now, or null.
    static FocusNavigation* top();
    // A panel is up, or one was this frame: the keys are the panels' and
    // gameplay leaves them alone (the press that closes a menu fires nothing).
    static bool keysTaken();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The usable, live buttons under the panel, in tree order.
    std::vector<Button*> candidates() const;
    // The candidate nearest to the focused one in direction (dx, dy), y up;
    // null when there is none that way.
    Button* neighbour(int dx, int dy) const;

private:
    void showHighlight();
    Ref<Button> focused_;
    int heldX_ = 0, heldY_ = 0; // the axis direction already acted on
    uint64_t enabledFrame_ = 0;
    uint64_t resumedFrame_ = UINT64_MAX; // the panel above went: this frame's keys were its
    static inline std::vector<Ref<FocusNavigation>> live_;
    static inline uint64_t takenFrame_ = UINT64_MAX;
};

} // namespace engine
