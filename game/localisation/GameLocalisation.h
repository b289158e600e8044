#pragma once
// The game scene's fixed labels: the in-game menu, the current world's name
// and the three settings with their state. Starting it also applies the
// stored sound setting and settles a missing big-buttons setting as on.
#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class GameLocalisation : public engine::Behaviour {
public:
    // Set in the scene; any of them may be missing.
    engine::Ref<engine::UIText> Menu, Continue, PlayAgain, SelectLevel, Sound, Vibro, bigButtons, Vsync, CloseGame,
        currWorld, changeWorld, AreUSure, Yes, No, YesPlayAgain, NoPlayAgain, PlayAgainSure;

    void start() override;
};

} // namespace game
