#include "game/localisation/GameLocalisation.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"

namespace game {

namespace {
// An empty reference is skipped, which is what lets the scene leave labels out.
void set(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.get()) t->text = text;
}
void put(const engine::Ref<engine::UIText>& label, const char* key) { set(label, Localisation::GetString(key)); }
// "Sound: On"; a setting never stored counts as on.
std::string state(const char* key, bool on) {
    return Localisation::GetString(key) + ": " + Localisation::GetString(on ? "On" : "Off");
}
} // namespace

void GameLocalisation::start() {
    engine::PrefStore& prefs = engine::PrefStore::instance();
    const bool sound = prefs.getString(engine::PrefKeys::kSound) != "00";
    set(Sound, state("Sound", sound));
    engine::AudioListener::volume = sound ? 1.0f : 0.0f;
    set(Vibro, state("Vibro", prefs.getString(engine::PrefKeys::kVibro) != "00"));
    set(Vsync, state("Vsync", prefs.getString(engine::PrefKeys::kVsync) != "00"));

    static constexpr const char* kWorldNames[] = {"ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4"};
    const WorldNo w = GameLevelProgress::match().at.currWorld;
    if (w.isShipped()) put(currWorld, kWorldNames[w.number() - 1]);

    put(Menu, "Menu");
    put(Continue, "Resume");
    put(PlayAgain, "PlayAgain");
    put(SelectLevel, "SelectLevel");
    put(CloseGame, "CloseGame");
    put(changeWorld, "SelectAnotherWorld");
    put(AreUSure, "ExitToMenu");
    put(Yes, "Yes");
    put(No, "No");
    set(PlayAgainSure, Localisation::GetString("PlayAgain") + "?");
    put(YesPlayAgain, "Yes");
    put(NoPlayAgain, "No");

    // Big buttons are the default on a phone: a missing setting becomes on.
    // One this version cannot read as a string (an integer, a newer game's
    // entry) reads as on too but is kept until the player switches it.
    const bool big = prefs.getString(engine::PrefKeys::kButtons) != "00";
    set(bigButtons, state("bigButtons", big));
    const engine::PrefKind stored = prefs.kind(engine::PrefKeys::kButtons);
    if (big && (stored == engine::PrefKind::Missing || stored == engine::PrefKind::String))
        prefs.setString(engine::PrefKeys::kButtons, "01");
}

} // namespace game
