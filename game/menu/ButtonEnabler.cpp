/*
 * Sets up one slot of the level grid from the number in its object's name, then keeps its label
 * coloured by the shared cursor, MenuNavigate::currLevelSelected. start() must run first, since it
 * stores the number and the label that update() and onPointerDown() work with. Whether a level is
 * open comes from LevelGridSelector, which reads the store.
 */
#include "game/menu/ButtonEnabler.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/match/Usable.h"
#include "game/menu/LevelGridSelector.h"
#include "game/menu/LockedLevel.h"
#include "game/menu/MenuNavigate.h"

namespace game {

int32_t ButtonEnabler::slot() const {
    const std::string& name = gameObject()->name();
    int32_t n = 0;
    const auto r = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be the number: "12" gives 12, while "12a", "0", "37" and an empty name
    // are refused.
    if (r.ec != std::errc() || r.ptr != name.data() + name.size() || n < 1 || n > LevelGridSelector::kBack) {
        engine::Log::error("level grid: slot \"" + name + "\" is not named by a number 1..36");
        return 0;
    }
    return n;
}

int ButtonEnabler::labelPart(int32_t n) { return n == 1 ? 1 : n == LevelGridSelector::kBack ? 0 : 2; }

engine::UIText* ButtonEnabler::label() const {
    // A label set in the scene wins; the search through the slot's parts is the fallback, and
    // start() keeps its result in `text`.
    if (engine::UIText* t = text.get()) return t;
    engine::GameObject* part = gameObject()->child(labelPart(n_));
    engine::UIText* t = part ? part->getComponent<engine::UIText>() : nullptr;
    if (!t) engine::Log::error("level grid: slot \"" + gameObject()->name() + "\" has no label in part " +
                               std::to_string(labelPart(n_)));
    return t;
}

void ButtonEnabler::start() {
    n_ = slot();
    // Slots 1 and 36 have no locked look to choose, and a misnamed slot (0) has no level to ask
    // about.
    if (n_ == 0 || n_ == 1 || n_ == LevelGridSelector::kBack) {
        text = label();
        return;
    }
    text = label();
    engine::UIText* t = text.get();
    if (LevelGridSelector::available(n_)) {
        setUsable(gameObject()->getComponent<engine::Button>(), true);
        if (engine::GameObject* e = enabled.get()) e->setActive(true);
        if (t) t->gameObject()->setActive(true);
    } else {
        if (engine::GameObject* d = disabled.get()) d->setActive(true);
        if (t) t->gameObject()->setActive(false);
    }
}

void ButtonEnabler::onPointerDown(const engine::PointerEvent&) {
    // Availability is asked again at the press, not remembered from start(). Slots 0, 1 and 36
    // never count as locked.
    if (n_ < 2 || n_ > LevelGridSelector::kLevels || LevelGridSelector::available(n_)) return;
    if (LockedLevel* l = locked.get()) l->answer(gameObject());
    else engine::Log::error("level grid: slot " + std::to_string(n_) + " has no answer for a locked level");
}

void ButtonEnabler::update() {
    if (engine::UIText* t = text.get())
        t->color = MenuNavigate::currLevelSelected == n_ ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

} // namespace game
