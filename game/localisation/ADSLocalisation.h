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

    // When the panel first shows, before it is drawn; again at start for
    // labels wired after a wake outside a scene's construction.
    void awake() override { bind(); }
    void start() override { bind(); }

private:
    void bind();
};

} // namespace game
