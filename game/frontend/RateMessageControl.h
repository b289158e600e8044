#pragma once
// Decides, once per process that reaches the main menu, whether to ask the
// player to rate the game: at the 4th, 11th and 21st launch, until the player
// agrees.
#include "engine/core/Behaviour.h"

namespace game {

class RateMessageControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RateMessage; // the prompt panel (set in the scene)

    void start() override;

    // Back to a fresh process (tests): the launch not counted yet.
    static void resetToProcessStart();

    static void SetRatedStatus();
    static void IncreaseGameLaunchCount();
    // The stored launch counts before which the prompt shows.
    static bool promptAt(int launches) { return launches == 3 || launches == 10 || launches == 20; }
};

} // namespace game
