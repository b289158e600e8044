/*
 * Sets and reads a button's interactable flag; a null button is ignored and reads as not usable.
 */
#include "game/match/Usable.h"

#include "engine/ui/Button.h"

namespace game {
void setUsable(engine::Button* button, bool usable) {
    if (!button) return;
    button->interactable = usable;
    button->refreshLook();
}
bool isUsable(const engine::Button* button) { return button && button->interactable; }
} // namespace game
