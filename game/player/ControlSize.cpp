/*
 * Swaps rectangles, pictures and overlay groups when the stored control size differs from the one
 * last applied.
 */
#include "game/player/ControlSize.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/player/PlayerInput.h"

namespace game {

void ControlSize::apply() {
    const int big = PlayerInput::bigControls() ? 1 : 0;
    // applied_ starts at -1, which matches neither size, so the first call lays everything out.
    // Later calls stop here until the setting changes.
    if (big == applied_) return;
    applied_ = big;
    for (Entry& e : controls) {
        if (engine::RectTransform* rt = e.rect.get()) rt->sizeDelta = big ? e.bigSize : e.normalSize;
        if (engine::UIImage* img = e.image.get()) img->texture = big ? e.bigTexture : e.normalTexture;
    }
    for (auto& g : normalGroups)
        if (engine::GameObject* o = g.get()) o->setActive(!big);
    for (auto& g : bigGroups)
        if (engine::GameObject* o = g.get()) o->setActive(big);
}

} // namespace game
