#pragma once
// The main menu's demonstration. After kIdleSeconds with no input on the
// menu, a level of a random world plays by itself: the computer player at
// the controls, a "DEMO" label over the game. Any key, button, stick or touch
// brings the menu back at once. Nothing of the demonstration lasts: the
// preference store runs in scratch (no write reaches the file, and the values
// are put back), and the match state the menu reads is restored on the way
// out, so the player's progress, scores and settings are as they were.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// On the menu: counts the idle time and starts the demonstration.
class AttractMode : public engine::Behaviour {
public:
    static constexpr double kIdleSeconds = 20;
    // The demonstration plays one of the first levels of its world.
    static constexpr int kDemoLevels = 5;
    // A demonstration ends on its own this long after its level did.
    static constexpr double kAfterEnd = 4;
    static constexpr double kLongest = 180;
    // A key, button or finger held down keeps the menu from being idle, but
    // only this long after the last input event: a key stuck on the keyboard
    // or a release the platform never sent must not hold it off for ever.
    static constexpr double kHeldLongest = 60;

    // Process-wide: the demonstration runs across the scene loads it makes
    // (menu, level, menu), which destroy this behaviour.
    static inline bool demoRunning = false;

    void start() override;
    void update() override;

    // Starts it now: scratch store, match state kept aside, a world and a
    // level drawn, the computer player engaged, the game scene loaded.
    static void beginDemo();
    // Back to the menu as it was.
    static void endDemo();

private:
    double idleFor_ = 0;
    double heldFor_ = 0; // since the last event, with something held down
    uint64_t serial_ = 0;
};

// In the game scene of a demonstration: the label, and the watch for a
// person's input and for the end of the level.
class DemoWatch : public engine::Behaviour {
public:
    engine::GameObject* label = nullptr; // set in the scene
    void update() override;

private:
    double shown_ = 0;
    double overFor_ = 0;
};

} // namespace game
