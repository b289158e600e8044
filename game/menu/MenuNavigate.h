#pragma once
// The in-game menu: the menu button and its panels (the main panel, the exit
// and replay confirmations, the level grid), the setting toggles, the big
// button layout, the match reset behind "exit" and "play again", the back key
// and what losing the focus does. Every operation is bound to an on-screen
// button in the scene unless a caller is named.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class UIImage;
class UIText;
}

namespace game {

class Joystick;
class Pause;

class MenuNavigate : public engine::Behaviour {
public:
    // --- scene references (set in the scene) ---------------------------
    // Moved by the big-button layout; the scene leaves unset what its own
    // layout keeps in place.
    engine::Ref<engine::GameObject> gameoverSprite, pauseSprite;
    engine::Ref<engine::GameObject> canvas, mainCameraLook, interfacePos;
    engine::Ref<engine::GameObject> scoreScreen, gameOverScreen, recordScreen, gameStart;
    engine::Ref<engine::GameObject> FireButton1, FireButton2;
    engine::Ref<engine::UIImage> ConsoleScreen;
    int ConsoleScreenBig = -1, ConsoleScreenStandart = -1; // textures
    bool bigButtOn = false;

    engine::Ref<engine::GameObject> menuBackground; // while it is active the menu counts as open
    engine::Ref<engine::GameObject> menuUI;
    engine::Ref<engine::GameObject> menuAreUSure;
    engine::Ref<engine::GameObject> menuPlayLevelAgain;
    engine::Ref<engine::GameObject> menuChangeLevel;
    engine::Ref<engine::GameObject> menuADS;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<Pause> scriptPause;
    engine::Ref<engine::UIText> TextSound, TextVibro, TextButtons, TextVsync;
    engine::Ref<Joystick> scriptJoystick;
    engine::Ref<engine::Button> PauseButton, MenuButton, Continue;
    engine::Ref<engine::Button> Fire, FireTILLENDOFTIMES;
    engine::Ref<engine::GameObject> ButtonsForPeople;
    // The level-start screen: while it is up it covers the pause button.
    engine::Ref<engine::GameObject> StartLevel;

    // The grid slot under the cursor, 1..36. Process-wide: the dump's menu
    // section reads it in every scene, and the demonstration puts it back.
    static inline int32_t currLevelSelected = 1;
    static constexpr int32_t kBackSlot = 36;

    // "Blow" objects live this long after they are first seen (scaled time:
    // an explosion holds still while the game is paused).
    static constexpr double kBlowLifetime = 1.0;

    // --- operations ----------------------------------------------------
    void MenuBtnClicked();
    void MenuBtnUnClicked();
    void SwitchBSMenuButton();
    void MenuClicked();
    void ButtonContinue();
    void closeGame();
    void AreUSureYes();
    void AreUSureNo();
    void PlayAgainThisLevel();
    void PlayAgainThisLevelYesButton();
    void ChangeLevel();
    void ChangeCartridge();
    void ChooseBtn_forPeople();
    void SoundToogle();
    void VibroToogle();
    // The desktop's vsync: stored, and the window switched at once.
    void VsyncToogle();
    void bigButtons();
    void UpgradeADS();

    void update() override;
    void lateUpdate() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

    bool paused() const;
    // The stored "Buttons" picks the pressed overlays: "00" standard, else big.
    static bool bigOverlays();

private:
    // Shared by exit and play again: the match back to a fresh game and the
    // level-wide lists cleared.
    void matchReset();
    // The window lost or gained the focus, or the application went to or
    // came from the background: a playing game pauses.
    void focusChanged(bool away);
    // The menu closed on a paused level: it stays paused for the pause
    // button, once the start screen no longer covers that button.
    void pausedForThePauseButton();
    void setGameButtons(bool usable);       // pause and both fire buttons
    void moveBy(const engine::Ref<engine::GameObject>& o, engine::Vec3 d);

    struct Doomed {
        engine::Ref<engine::GameObject> object;
        double at;
    };
    std::vector<Doomed> blows_;
    // The focus went while the start screen was up and has not come back.
    bool awayUnderStartScreen_ = false;
    // The menu's Resume came while the start screen was up: the level pauses
    // as the screen lifts.
    bool resumedUnderStartScreen_ = false;
};

} // namespace game
