#pragma once
// The main menu's carousel: five cartridges (and a companion each on the row
// below) slide left and right under two arrows, three in view at a time.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
}

namespace game {

class CartridgeMove : public engine::Behaviour {
public:
    // Set in the scene: the cartridges "1".."5" and their companions.
    engine::Ref<engine::GameObject> frstC, scndC, thrdC, frthC, ffthC;
    engine::Ref<engine::GameObject> frstCR, scndCR, thrdCR, frthCR, ffthCR;
    engine::Ref<engine::Animator> rightArrow, leftArrow; // integer parameter "currCart"
    int32_t CartridgeSpeed = 1000; // units per second

    // The leftmost cartridge in view, 1..3. Process-wide: the carousel reopens
    // where it was left, after a game's scenes have come and gone.
    static inline int32_t currCartridge = 1;

    static constexpr float kCartridgeY = 161, kCompanionY = -400;

    void start() override;
    void update() override;

    void LArrowClicked();
    void RArrowClicked();

    // Where cartridge i (1..5) rests while cartridge c is the leftmost in view.
    static float targetX(int i, int c);
    // The leftmost cartridge nearest to c (1..3) that has `world` in view.
    static int32_t inView(int world, int32_t c);
    // The ten objects at their targets at once (the scene opening).
    void placeAtTargets();

private:
    engine::GameObject* cartridge(int i) const;
    engine::GameObject* companion(int i) const;
    void setArrows();
};

} // namespace game
