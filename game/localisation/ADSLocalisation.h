#pragma once
// The labels of the panel that offers a video for one more life.
#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class ADSLocalisation : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> adsYesBtn, adsNoBtn, adsMenu; // set in the scene

    void start() override;
};

} // namespace game
