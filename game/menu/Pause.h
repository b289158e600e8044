#pragma once
// The pause of the game scene: time stands still, the player's tank takes no
// actions, every sound holds except the pause blip, and the pause picture
// shows over the field. The pause button toggles it; opening the menu and
// losing the focus pause too.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace game {

class Pause : public engine::Behaviour {
public:
    bool paused = false;
    // Set in the scene.
    engine::Ref<engine::SoundSource> soundPause; // plays through the global pause
    engine::Ref<engine::SoundSource> gameStart;  // kept for the scene; no operation here plays it
    engine::Ref<engine::GameObject> pauseSprite;
    engine::Ref<engine::GameObject> pauseButtonClicked, BigPauseButtonClicked;

    // The pause button.
    void ButtonClicked();
    void PauseMethod();
    void UnPause();

private:
    // The pressed overlay for the stored control size.
    engine::GameObject* pressedOverlay() const;
};

} // namespace game
