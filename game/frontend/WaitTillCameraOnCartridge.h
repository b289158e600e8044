#pragma once
// The cartridge intro of the game scene, while the player is still to choose
// a level: the chosen cartridge between two others, seen by a camera of its
// own that follows it as it slides down and then glides down to the field,
// where the main camera takes over (CameraOnCartridge).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class TextMesh;
}

namespace game {

class Pause;

class WaitTillCameraOnCartridge : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::TextMesh> frstC, scndC, thrdC; // left, middle, right number labels
    engine::Ref<engine::GameObject> ScriptCartridge;   // runs the cartridge camera
    engine::Ref<engine::Animator> animatedObject;      // enabled at the end of the intro
    engine::Ref<engine::GameObject> mainCam, CartridgeCam;
    // The scene's pause: resumed as the intro starts (time may come in stopped
    // from the in-game menu).
    engine::Ref<Pause> scriptPause;
    // The level grid's screens: hidden while the intro plays (our UI does not
    // go dark with the main camera) and shown when it is over.
    std::vector<engine::Ref<engine::GameObject>> gridParts;

    static constexpr double kActivateAfter = 0.5, kAnimateAfter = 0.2;

    void onEnable() override;
    void start() override;
    engine::Sequence Intro();

private:
    engine::Color fst, snd, trd, fth, ffth;
};

} // namespace game
