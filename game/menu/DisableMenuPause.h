#pragma once
// Locks the menu and pause buttons and blacks out the three cartridge pictures
// when its object starts. The game scene puts it on the level's tally, whose
// waits a pause would stop; it sets no cartridge pictures there.
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class UIImage;
}

namespace game {

class DisableMenuPause : public engine::Behaviour {
public:
    engine::Ref<engine::Button> menuBtn, pauseBtn;          // set in the scene
    engine::Ref<engine::UIImage> Catrige1, Catrige2, Catrige3;

    void start() override;
};

} // namespace game
