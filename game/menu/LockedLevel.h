#pragma once
// A locked level of the grid answers a press: its slot shakes a moment and a
// dull knock sounds, and the cursor stays where it was. A tap on the slot and
// an arrow the cursor cannot follow onto it are both presses on it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class SoundSource;
}

namespace game {

class LockedLevel : public engine::Behaviour {
public:
    engine::Ref<engine::SoundSource> knock; // set in the scene

    static constexpr double kShakeSeconds = 0.3;
    static constexpr float kShakeWidth = 10; // canvas units either way

    // `slot` shakes (from where it stands) and the knock plays.
    void answer(engine::GameObject* slot);
    // The slot shaking now, or null.
    engine::GameObject* shaking() const { return slot_.get(); }

    // On the real clock: the grid is often up over a paused game.
    void update() override;
    void onDisable() override;

private:
    void settle();
    engine::Ref<engine::GameObject> slot_;
    engine::Vec2 home_;
    double for_ = 0; // seconds shaken so far
};

} // namespace game
