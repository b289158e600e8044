/*
 * Keeps one position, a row and a column, over the rows of buttons. The navigation's callbacks,
 * hooked up in attach(), lead to move() and submit(); move() picks the new position, and focused()
 * turns it into the button that gets the frame or the click.
 */
#include "game/frontend/MenuFocus.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"

namespace game {

namespace {
bool usable(const engine::Ref<engine::Button>& b) {
    return b && b->interactable && b->gameObject()->activeInHierarchy();
}
} // namespace

void MenuFocus::attach(engine::FocusNavigation* nav) {
    nav_ = nav;
    if (!nav) return;
    // The navigation keeps these callbacks, so they test a Ref to this before each call.
    engine::Ref<MenuFocus> self = this;
    nav->onMove = [self](int dx, int dy) { if (self) self->move(dx, dy); };
    nav->onSubmit = [self] { if (self) self->submit(); };
    nav->focus(focused());
}

void MenuFocus::start() {
    // Only now is the navigation live, so its frame can show.
    if (engine::FocusNavigation* n = nav_.get()) n->focus(focused());
}

engine::Button* MenuFocus::focused() const {
    if (rows.empty()) return nullptr;
    // focusOn() stores its arguments unchecked, so they are clamped on reading: with three rows,
    // row 7 gives the last one.
    const FocusRow& r = rows[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(rows.size()) - 1))];
    if (r.buttons.empty()) return nullptr;
    return r.buttons[static_cast<size_t>(std::clamp(col, 0, static_cast<int>(r.buttons.size()) - 1))].get();
}

void MenuFocus::move(int dx, int dy) {
    const int count = static_cast<int>(rows.size());
    if (count == 0) return;
    if (dy != 0) {
        // Up the screen is up the rows; a row with nothing usable is passed over.
        int r = row;
        for (int i = 0; i < count; ++i) {
            // Up is positive but rows count from the top, so dy 1 goes from row 2 to row 1.
            const int next = r - dy;
            if (next < 0 || next >= count) break;
            r = next;
            const auto& b = rows[static_cast<size_t>(r)].buttons;
            if (std::any_of(b.begin(), b.end(), usable)) {
                row = r;
                // Column 4 entering a row of three becomes 2; if that button is unusable, the
                // first usable one is taken, which any_of has shown to exist.
                col = std::clamp(col, 0, static_cast<int>(b.size()) - 1);
                if (!usable(b[static_cast<size_t>(col)]))
                    col = static_cast<int>(std::find_if(b.begin(), b.end(), usable) - b.begin());
                break;
            }
        }
    }
    if (dx != 0) {
        const auto& b = rows[static_cast<size_t>(row)].buttons;
        for (int c = col + dx; c >= 0 && c < static_cast<int>(b.size()); c += dx)
            if (usable(b[static_cast<size_t>(c)])) {
                col = c;
                break;
            }
    }
    FocusRow& r = rows[static_cast<size_t>(row)];
    // Called before the frame is placed, and also when the move found nowhere to go.
    if (r.onFocus) r.onFocus(col);
    if (engine::FocusNavigation* n = nav_.get()) n->focus(focused());
}

void MenuFocus::focusOn(int r, int c) {
    row = r;
    col = c;
    if (engine::FocusNavigation* n = nav_.get()) n->focus(focused());
}

void MenuFocus::submit() {
    engine::Button* b = focused();
    // Checked again here, since focusOn() can leave the focus on an unusable button.
    if (b && b->interactable && b->gameObject()->activeInHierarchy()) b->invokeClick();
}

} // namespace game
