#include "game/frontend/InitializeMenu.h"

#include "game/menu/BackPress.h"
#include "game/menu/ControlsPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIText.h"
#include "game/frontend/Rate.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/SceneId.h"

namespace game {

namespace {
// Process-wide, as Aspect: measured once.
bool aspectKnown = false;
// Process-wide: the stored progress is read into the match once a process;
// later visits keep what the game has counted since.
bool fstLogged = false;

void setText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.get()) t->text = text;
}
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

void InitializeMenu::resetToProcessStart() {
    fstLogged = false;
    Aspect = 0;
    aspectKnown = false;
}

// Later calls return the first value, even if the shape of the screen has changed since.
float InitializeMenu::ensureAspect() {
    if (!aspectKnown) {
        Aspect = engine::Application::aspect();
        aspectKnown = true;
    }
    return Aspect;
}

void InitializeMenu::loadProgressOnce() {
    if (fstLogged) return;
    fstLogged = true;
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const int32_t record = prefs.getInt(engine::PrefKeys::kHiScore);
    int32_t passed = prefs.getInt(engine::PrefKeys::kPassedLevels);
    // Only the game writes it; a value outside the levels that exist is a
    // damaged store, and the share must still read sensibly.
    if (passed < 0 || passed > GameLevelProgress::kMaxPassedLevels) {
        engine::Log::error("stored \"PassedLevelsInt\" " + std::to_string(passed) + " is outside 0.." +
                           std::to_string(GameLevelProgress::kMaxPassedLevels) + "; using the nearest");
        passed = std::clamp(passed, 0, GameLevelProgress::kMaxPassedLevels);
    }
    GameLevelProgress::match().storedProgressRead(record, passed);
}

// The share is cut, not rounded: 6 of 175 levels is 3.428571 and reads "3.42%". A result shorter
// than four characters stays whole, so 7 levels read "4%".
std::string InitializeMenu::passedShare(int32_t passedLevels) {
    if (passedLevels == 0) return "0%";
    const float p = static_cast<float>(passedLevels) / static_cast<float>(GameLevelProgress::kMaxPassedLevels) * 100.0f;
    // Up to 7 significant digits, as a 32-bit float prints, then the first four characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(p));
    return std::string(buf).substr(0, 4) + "%";
}

std::string InitializeMenu::hiScoreText(int32_t hiScore) {
    // A score of exactly 20000 still gives the fixed text "20 000"; 20001 is the first to be
    // printed as a number, without the space.
    return hiScore > kShownHiScoreFloor ? std::to_string(hiScore) : kHiScoreFloorText;
}

void InitializeMenu::start() {
    // The in-game grid can send the player here while the game is paused;
    // nothing in the menu is ever paused.
    engine::Time::setTimeScale(1);
    loadProgressOnce();
    ensureAspect();
    passedlevels = passedShare(GameLevelProgress::match().passedLevelsPrefs);
    setText(PassedPercent, passedlevels);
    setText(Hiscore, hiScoreText(GameLevelProgress::match().gameHiScore));
    engine::PrefStore& prefs = engine::PrefStore::instance();
    // The share and the score of a fresh store would say the progress is
    // gone; it is in the file a newer game wrote, set aside.
    for (const auto& o : progress) show(o, !prefs.foundNewerStore());
    show(NewerStoreNote, prefs.foundNewerStore());

    engine::Application::allowOrientations({true, true, false, false});

    // A setting not stored as "00" is on, and stored as "01". One this
    // version cannot read as a string (an integer, a newer game's entry)
    // reads as on too but is kept until the player switches it.
    auto storeOn = [&prefs](const char* key) {
        const engine::PrefKind k = prefs.kind(key);
        if (k == engine::PrefKind::Missing || k == engine::PrefKind::String) prefs.setString(key, "01");
    };
    if (prefs.getString(engine::PrefKeys::kSound) == "00") {
        engine::AudioListener::volume = 0;
        setText(SoundText, Localisation::GetString("Off"));
    } else {
        engine::AudioListener::volume = 1;
        setText(SoundText, Localisation::GetString("On"));
        storeOn(engine::PrefKeys::kSound);
    }
    if (prefs.getString(engine::PrefKeys::kVibro) == "00") {
        setText(VibroText, Localisation::GetString("Off"));
    } else {
        setText(VibroText, Localisation::GetString("On"));
        storeOn(engine::PrefKeys::kVibro);
    }
}

// Looks at the panels as they are at the moment of the call. One that closed earlier in the same
// frame is not seen here; fixedUpdate() catches that case by comparing backTakenFrame with the
// frame of the press.
bool InitializeMenu::overlayUp() const {
    if (engine::GameObject* p = ratePrompt.get(); p && p->activeInHierarchy()) return true;
    if (Rate* r = ratePanel.get(); r && r->up()) return true;
    // The press that closes it is marked taken (BackPress::take) by the panel.
    if (ControlsPanel::isOpen()) return true;
    return false;
}

void InitializeMenu::update() {
    // A frame without a physics step (a fast display) must not lose the press.
    if (engine::Input::escapePressed() && !escapeSeen_) {
        escapeSeen_ = true;
        // The frame of the press, not of the physics step that handles it, because the panels
        // store the frame in which they saw the key.
        escapeFrame_ = engine::Time::frameCount();
    }
}

void InitializeMenu::fixedUpdate() {
    if (engine::Input::escapePressed() && !escapeSeen_) {
        escapeSeen_ = true;
        escapeFrame_ = engine::Time::frameCount();
    }
    if (!escapeSeen_) return;
    escapeSeen_ = false;
    // The prompt or the star panel on top closes first, by its own back rule.
    if (overlayUp() || BackPress::takenOn(escapeFrame_)) return;
    showExitConfirmation();
}

// ButtonReturnToGame() turns these three switches back.
void InitializeMenu::showExitConfirmation() {
    show(Exit, false);
    show(Qcoin, false);
    show(ExitFromGame, true);
}

void InitializeMenu::ButtonWorld(engine::GameObject* button) {
    if (!button) {
        engine::Log::error("ButtonWorld: no cartridge given");
        return;
    }
    const std::string& name = button->name();
    const std::optional<WorldNo> world = WorldNo::fromText(name);
    if (!world || !world->isShipped()) {
        engine::Log::error("ButtonWorld: \"" + name + "\" names no world (\"1\"..\"5\")");
        return;
    }
    // The game scene opens on the level grid of this world.
    GameLevelProgress::match().worldChosen(*world);
    loadScene(SceneId::Game);
}

void InitializeMenu::ButtonSureExit() { show(ExitFromGame, true); }

void InitializeMenu::ButtonExitGame() { engine::Application::quit(); }

void InitializeMenu::ButtonReturnToGame() {
    show(ExitFromGame, false);
    show(Exit, true);
    show(Qcoin, true);
}

void InitializeMenu::SoundToogle() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    if (prefs.getString(engine::PrefKeys::kSound) == "00") {
        engine::AudioListener::volume = 1;
        setText(SoundText, Localisation::GetString("On"));
        prefs.setString(engine::PrefKeys::kSound, "01");
    } else {
        engine::AudioListener::volume = 0;
        setText(SoundText, Localisation::GetString("Off"));
        prefs.setString(engine::PrefKeys::kSound, "00");
    }
}

void InitializeMenu::VibroToogle() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    if (prefs.getString(engine::PrefKeys::kVibro) == "00") {
        setText(VibroText, Localisation::GetString("On"));
        prefs.setString(engine::PrefKeys::kVibro, "01");
    } else {
        setText(VibroText, Localisation::GetString("Off"));
        prefs.setString(engine::PrefKeys::kVibro, "00");
    }
}

} // namespace game
