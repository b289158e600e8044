#include "game/match/Usable.h"

#if __has_include("engine/ui/Button.h")
#include "engine/ui/Button.h"

namespace game {
void setUsable(engine::Button* button, bool usable) {
    if (button) button->interactable = usable;
}
bool isUsable(const engine::Button* button) { return button && button->interactable; }
} // namespace game
#else
namespace game {
void setUsable(engine::Button*, bool) {}
bool isUsable(const engine::Button*) { return false; }
} // namespace game
#endif
