/*
 * Shakes one locked slot at a time: answer() notes the slot and its resting place, update()
 * offsets it from there, and settle() puts it back and forgets it.
 */
#include "game/menu/LockedLevel.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

void LockedLevel::answer(engine::GameObject* slot) {
    auto* rt = slot ? slot->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        engine::Log::error("level grid: a locked slot to answer has no rectangle");
        return;
    }
    // A second press on the shaking slot restarts the time but keeps home_; reading the position
    // again in mid-swing would shift the slot for good.
    if (slot != slot_.get()) {
        settle();
        slot_ = slot;
        home_ = rt->anchoredPosition();
    }
    for_ = 0;
    if (engine::SoundSource* s = knock.get()) s->play();
    else engine::Log::error("level grid: no knock for a locked level");
}

void LockedLevel::update() {
    engine::GameObject* slot = slot_.get();
    if (!slot) return;
    for_ += static_cast<double>(engine::Time::unscaledDeltaTime());
    if (for_ >= kShakeSeconds) {
        settle();
        return;
    }
    // Three swings that die away.
    const double f = for_ / kShakeSeconds;
    // At f = 1/12 (0.025 s) the sine is 1 and the offset 10 * 11/12, about 9.2 units.
    const auto dx = static_cast<float>(static_cast<double>(kShakeWidth) * std::sin(2 * std::numbers::pi * 3 * f) * (1 - f));
    slot->getComponent<engine::RectTransform>()->setAnchoredPosition({home_.x + dx, home_.y});
}

void LockedLevel::onDisable() { settle(); }

void LockedLevel::settle() {
    if (engine::GameObject* slot = slot_.get())
        if (auto* rt = slot->getComponent<engine::RectTransform>()) rt->setAnchoredPosition(home_);
    slot_ = nullptr;
}

} // namespace game
