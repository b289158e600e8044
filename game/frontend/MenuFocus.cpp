#include "game/frontend/MenuFocus.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Input;
using engine::Key;
using engine::PadButton;

namespace {
bool usable(const engine::Ref<engine::Button>& b) {
    return b && b->interactable && b->gameObject()->activeInHierarchy();
}
} // namespace

FocusPanel* MenuFocus::top() {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if ((!it->root || it->root->activeInHierarchy()) && (!it->when || it->when())) return &*it;
    return nullptr;
}

const FocusPanel* MenuFocus::top() const { return const_cast<MenuFocus*>(this)->top(); }

engine::Button* MenuFocus::focused() const {
    const FocusPanel* p = top();
    if (!p || p->rows.empty()) return nullptr;
    const FocusRow& r = p->rows[static_cast<size_t>(std::clamp(p->row, 0, static_cast<int>(p->rows.size()) - 1))];
    if (r.buttons.empty()) return nullptr;
    return r.buttons[static_cast<size_t>(std::clamp(p->col, 0, static_cast<int>(r.buttons.size()) - 1))].get();
}

void MenuFocus::move(FocusPanel& p, int dRow, int dCol) {
    const int rows = static_cast<int>(p.rows.size());
    if (rows == 0) return;
    if (dRow != 0) {
        // Skip rows with nothing usable in them (a hidden entry).
        int r = p.row;
        for (int i = 0; i < rows; ++i) {
            r = std::clamp(r + dRow, 0, rows - 1);
            const auto& b = p.rows[static_cast<size_t>(r)].buttons;
            if (std::any_of(b.begin(), b.end(), usable)) break;
        }
        const auto& b = p.rows[static_cast<size_t>(r)].buttons;
        if (!std::any_of(b.begin(), b.end(), usable)) return;
        p.row = r;
        p.col = std::clamp(p.col, 0, static_cast<int>(b.size()) - 1);
        if (!usable(b[static_cast<size_t>(p.col)]))
            p.col = static_cast<int>(std::find_if(b.begin(), b.end(), usable) - b.begin());
    }
    if (dCol != 0) {
        const auto& b = p.rows[static_cast<size_t>(p.row)].buttons;
        int c = p.col;
        for (size_t i = 0; i < b.size(); ++i) {
            const int next = c + dCol;
            if (next < 0 || next >= static_cast<int>(b.size())) break;
            c = next;
            if (usable(b[static_cast<size_t>(c)])) {
                p.col = c;
                break;
            }
        }
    }
    FocusRow& r = p.rows[static_cast<size_t>(p.row)];
    if (r.onFocus) r.onFocus(p.col);
}

void MenuFocus::update() {
    FocusPanel* p = top();
    if (!p) return;
    // Keys, the pad and the stick all drive the two axes: one step each time
    // an axis passes half way.
    const float x = Input::getAxis("Horizontal"), y = Input::getAxis("Vertical");
    const bool left = x < -0.5f && lastX_ >= -0.5f, right = x > 0.5f && lastX_ <= 0.5f;
    const bool up = y > 0.5f && lastY_ <= 0.5f, down = y < -0.5f && lastY_ >= -0.5f;
    lastX_ = x;
    lastY_ = y;
    const bool press = Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) ||
                       Input::getPadButtonDown(PadButton::South);
    if (left || right || up || down || press) shown_ = true;
    if (up) move(*p, -1, 0);
    if (down) move(*p, 1, 0);
    if (left) move(*p, 0, -1);
    if (right) move(*p, 0, 1);
    engine::Button* b = focused();
    if (press && b && b->interactable && b->gameObject()->activeInHierarchy()) b->invokeClick();
    placeFrame();
}

void MenuFocus::placeFrame() {
    engine::RectTransform* f = frame.get();
    if (!f) return;
    engine::Button* b = shown_ ? focused() : nullptr;
    auto* rt = b ? b->gameObject()->getComponent<engine::RectTransform>() : nullptr;
    const bool on = rt && b->gameObject()->activeInHierarchy();
    f->gameObject()->setActive(on);
    if (!on) return;
    const engine::Rect r = rt->canvasRect();
    f->setAnchors({0, 0}, {0, 0});
    f->pivot = {0, 0};
    f->sizeDelta = {r.w + 2 * framePadding, r.h + 2 * framePadding};
    f->setAnchoredPosition({r.x - framePadding, r.y - framePadding});
}

} // namespace game
