/*
 * Freezes and resumes the game scene by writing shared state: the time scale, the audio listener
 * and the level's player permission. ButtonClicked chooses the direction from `paused`;
 * PauseMethod and UnPause don't check it, so a second PauseMethod vibrates and plays the blip
 * again. UnPause sets the time scale to 1 rather than restoring an earlier value.
 */
#include "game/menu/Pause.h"

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "game/match/LevelScope.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
// A reference the scene leaves unset is skipped.
void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
// A setting never stored counts as on: only "00" is off.
bool settingOn(const char* key) { return engine::PrefStore::instance().getString(key) != "00"; }
} // namespace

engine::GameObject* Pause::pressedOverlay() const {
    return engine::PrefStore::instance().getString(engine::PrefKeys::kButtons) == "00"
               ? pauseButtonClicked.get()
               : BigPauseButtonClicked.get();
}

void Pause::ButtonClicked() {
    if (paused) UnPause();
    else PauseMethod();
}

void Pause::PauseMethod() {
    if (settingOn(engine::PrefKeys::kVibro)) engine::Application::vibrate();
    show(pressedOverlay(), true);
    LevelScope::level().player.permissionActions = false;
    engine::AudioListener::pause = true;
    if (engine::AudioListener::volume != 0)
        if (engine::SoundSource* s = soundPause.get()) {
            // The listener is already paused here, so the blip needs this exemption before it
            // plays.
            s->ignoreListenerPause = true;
            s->play();
        }
    engine::Time::setTimeScale(0);
    paused = true;
    show(pauseSprite.get(), true);
}

void Pause::UnPause() {
    // A pause on losing the focus silenced everything; the setting decides
    // whether the sound comes back.
    if (settingOn(engine::PrefKeys::kSound)) engine::AudioListener::volume = 1;
    // The overlay is looked up afresh from the stored setting, not remembered from PauseMethod.
    show(pressedOverlay(), false);
    paused = false;
    engine::Input::resetAxes();
    engine::Time::setTimeScale(1);
    LevelScope::level().player.permissionActions = true;
    engine::AudioListener::pause = false;
    show(pauseSprite.get(), false);
}

} // namespace game
