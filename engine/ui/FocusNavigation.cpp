#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Depth first, parent before children; an inactive object cuts off its whole subtree.
void collect(GameObject* o, std::vector<Button*>& out) {
    if (!o->activeInHierarchy()) return;
    if (Button* b = o->getComponent<Button>())
        if (b->isActiveAndEnabled() && b->interactable) out.push_back(b);
    for (GameObject* c : o->children()) collect(c, out);
}

Vec2 centreOf(const Button* b) {
    const auto* rt = b->gameObject()->getComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->screenRect(); // pixels, y down
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// -1, 0 or 1 from an axis, with the threshold.
int lean(float v) { return v >= FocusNavigation::kStickThreshold ? 1 : v <= -FocusNavigation::kStickThreshold ? -1 : 0; }
} // namespace

FocusNavigation* FocusNavigation::top() {
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
        if (FocusNavigation* f = it->get())
            if (f->isActiveAndEnabled()) return f;
    return nullptr;
}

bool FocusNavigation::keysTaken() {
    // The frame check covers a panel that closed during this frame: its key press still counts as
    // taken after top() no longer finds it.
    return top() || (World::hasCurrent() && World::current().time().frameCount == takenFrame_);
}

void FocusNavigation::onEnable() {
    FocusNavigation* below = top();
    std::erase_if(live_, [this](const Ref<FocusNavigation>& r) { return !r || r.get() == this; });
    live_.push_back(this);
    // One frame on screen: the panel beneath gives its frame up now.
    if (below && below != this) below->showHighlight();
    // The key that opened this panel (pressed on the one below) is not also
    // a press here.
    enabledFrame_ = World::current().time().frameCount;
    // A direction already held when the panel opens is not a move.
    heldX_ = lean(Input::getAxis("Horizontal"));
    heldY_ = lean(Input::getAxis("Vertical"));
}

void FocusNavigation::onDisable() {
    std::erase_if(live_, [this](const Ref<FocusNavigation>& r) { return !r || r.get() == this; });
    if (GameObject* h = highlight.get()) {
        h->setActive(false);
        h->setParent(gameObject(), false);
    }
    // The panel beneath has the keys again: its frame shows at once, where
    // it was left (on the control that opened this one), not after a move.
    if (FocusNavigation* t = top()) {
        t->resumedFrame_ = World::current().time().frameCount;
        t->showHighlight();
    }
}

std::vector<Button*> FocusNavigation::candidates() const {
    std::vector<Button*> out;
    collect(gameObject(), out);
    return out;
}

Button* FocusNavigation::neighbour(int dx, int dy) const {
    Button* from = focused_.get();
    if (!from) return nullptr;
    const Vec2 a = centreOf(from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : candidates()) {
        if (b == from) continue;
        const Vec2 c = centreOf(b);
        // Along the move (screen y runs down) and across it.
        const float along = dx != 0 ? (c.x - a.x) * static_cast<float>(dx) : (a.y - c.y) * static_cast<float>(dy);
        const float across = dx != 0 ? std::fabs(c.y - a.y) : std::fabs(c.x - a.x);
        // Buttons behind, or at most one pixel ahead, are no target for this move.
        if (along <= 1) continue;
        // Sideways distance counts double: a button 100 ahead and level scores 100, one 60 ahead
        // and 30 aside scores 120 and loses. On a tie the earlier candidate stays.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigation::focus(Button* b) {
    focused_ = b;
    showHighlight();
}

void FocusNavigation::showHighlight() {
    GameObject* h = highlight.get();
    if (!h) return;
    Button* b = focused_.get();
    if (!b || top() != this) {
        h->setActive(false);
        return;
    }
    // The highlight has to be the button's last child; detaching it first lets it rejoin at the
    // end. back() is reached only when h is already a child, so the list is not empty.
    if (h->parent() != b->gameObject() || b->gameObject()->children().back() != h) {
        h->setParent(nullptr, false);
        h->setParent(b->gameObject(), false);
    }
    h->setLocalPosition({0, 0, 0});
    h->setActive(true);
}

void FocusNavigation::update() {
    if (top() != this) {
        if (GameObject* h = highlight.get()) h->setActive(false);
        return;
    }
    const uint64_t frame = World::current().time().frameCount;
    takenFrame_ = frame;
    const int x = lean(Input::getAxis("Horizontal")), y = lean(Input::getAxis("Vertical"));
    // A key that opened this panel, or closed the one above it this frame,
    // was that panel's.
    if (frame == enabledFrame_ || frame == resumedFrame_) {
        heldX_ = x;
        heldY_ = y;
        showHighlight();
        return;
    }
    int dx = 0, dy = 0;
    if (x != heldX_ && x != 0) dx = x;
    else if (y != heldY_ && y != 0) dy = y;
    heldX_ = x;
    heldY_ = y;
    const bool submit =
        Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space) || Input::getPadButtonDown(PadButton::South);

    if (onMove || onSubmit) {
        if ((dx || dy) && onMove) onMove(dx, dy);
        if (submit && onSubmit) onSubmit();
        if (top() == this) showHighlight();
        return;
    }
    // The focus falls back on the first usable button when it has none, or
    // when its button went away or became unusable.
    const std::vector<Button*> all = candidates();
    Button* f = focused_.get();
    if (!f || std::find(all.begin(), all.end(), f) == all.end()) focused_ = all.empty() ? nullptr : all.front();
    if (dx || dy)
        if (Button* n = neighbour(dx, dy)) focused_ = n;
    showHighlight();
    if (submit)
        if (Button* b = focused_.get()) b->invokeClick();
}

} // namespace engine
