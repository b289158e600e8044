#pragma once
// The main menu (scene 1): reads the stored progress and high score once per
// process, shows the passed share, the best score and the sound and vibration
// settings, offers the exit confirmation and starts the game scene for the
// cartridge the player picks.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class Rate;

class InitializeMenu : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> ExitFromGame; // the exit confirmation panel
    engine::Ref<engine::GameObject> Exit, Qcoin;  // hidden while the confirmation shows
    engine::Ref<engine::UIText> SoundText, VibroText, PassedPercent, Hiscore;
    // The passed share and the high score with their labels, and the note
    // shown in their place when the store was written by a newer game.
    std::array<engine::Ref<engine::GameObject>, 4> progress;
    engine::Ref<engine::GameObject> NewerStoreNote;
    // Panels over the menu that take the back key first: one press closes
    // one thing, it does not also open the exit confirmation beneath.
    engine::Ref<engine::GameObject> ratePrompt;
    engine::Ref<Rate> ratePanel;

    // Screen width over height; see ensureAspect(). Process-wide: the
    // screen's shape is measured once a process (tests set it).
    static inline float Aspect = 0;

    static constexpr int32_t kShownHiScoreFloor = 20000;
    static constexpr const char* kHiScoreFloorText = "20 000";

    void start() override;
    void update() override;
    void fixedUpdate() override;

    // `button`'s name is the world, "1".."5".
    void ButtonWorld(engine::GameObject* button);
    void ButtonSureExit();
    void ButtonExitGame();
    void ButtonReturnToGame();
    void SoundToogle();
    void VibroToogle();

    // Reads "HiScore" and "PassedLevelsInt" into the match state, the first
    // time only: later visits keep what the game has counted since.
    static void loadProgressOnce();
    // Computes Aspect the first time it is needed in this process.
    static float ensureAspect();
    // "0%", "0.57%", "5.71%", "57.1%", "100%": the share of the 175 levels.
    static std::string passedShare(int32_t passedLevels);
    static std::string hiScoreText(int32_t hiScore);
    // Back to a fresh process (tests).
    static void resetToProcessStart();

private:
    std::string passedlevels; // the share before it is cut
    // A back press waiting for the next physics step, and its frame.
    bool escapeSeen_ = false;
    uint64_t escapeFrame_ = 0;
    bool overlayUp() const;
    void showExitConfirmation();
};

} // namespace game
