#pragma once
// The level start screen: "Level N" behind two closing and opening curtains,
// then gameplay switches on two seconds after the scene starts. With no level
// chosen the level chooser comes up instead.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class UIText;
}

namespace game {

class GameStart : public engine::Behaviour {
public:
    // Objects and controls set in the scene; any of them may be missing.
    engine::Ref<engine::GameObject> StartLevel;
    engine::Ref<engine::UIText> currLevel;
    engine::Ref<engine::SoundSource> GameStartSound;
    engine::Ref<engine::GameObject> Upper, Bottom;
    engine::Ref<engine::GameObject> Scripts;
    engine::Ref<engine::Button> menuButton, pauseButton, Fire, FireTILLENDOFTIMES;
    engine::Ref<engine::GameObject> menuBackground, menuChangeLevel, ButtonsForPeople, ScriptStartCartridgeMove;
    engine::Ref<engine::GameObject> Fst, Snd, Trd;

    float sY = 0;   // the curtains' vertical scale
    bool y = false; // closing or holding
    bool s = false; // holding

    static constexpr float kCurtainSpeed = 7;    // scale per second
    static constexpr float kCurtainWidth = 5.75f; // horizontal scale of both curtains
    static constexpr double kStartDelay = 2.0;    // seconds to gameplay

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    engine::Sequence StartScreen();
    engine::Sequence WaitNDStartLevel();

private:
    // The start screen's times count from the scene's build, as the map
    // builder's do; start() comes a frame later.
    double builtAt_ = 0;
    double late() const;
    // No level chosen: the corner buttons wait for the level grid.
    bool waitingForGrid_ = false;
    bool gridSeen_ = false;
};

} // namespace game
