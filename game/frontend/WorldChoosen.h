#pragma once
// Three number labels beside the level grid: the current world in the
// middle, two others beside it, each in its world's colour.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class UIText;
}

namespace game {

class WorldChoosen : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> fstC, sndC, trdC; // left, middle, right (set in the scene)

    void start() override;

private:
    engine::Color fst, snd, trd, fth, ffth;
};

} // namespace game
