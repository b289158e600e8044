/*
 * Keeps the run's single match value and a few helpers around a level's ending: button locking,
 * silencing the player's engine and logging video events. match() hands out a reference, so a
 * change made through it is what the next reader sees, in this scene or a later one.
 */
#include "game/match/GameLevelProgress.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "game/match/Usable.h"
#include "game/names/Find.h"
#include "game/names/Tags.h"

namespace game {

Match& GameLevelProgress::match() {
    // Built on the first call and kept until the process ends.
    static Match m;
    return m;
}

void GameLevelProgress::resetToProcessStart() {
    // Assigns over the existing object, so references already taken from match() stay valid and
    // read the defaults.
    match() = Match{};
}

void GameLevelProgress::setMenuPauseUsable(bool on) {
    if (!menuBtn || !pauseBtn) engine::Log::error("match: the menu or pause button is not set in the scene");
    setUsable(menuBtn, on);
    setUsable(pauseBtn, on);
}

void GameLevelProgress::disableMenuPause() { setMenuPauseUsable(false); }

void GameLevelProgress::stopPlayerMoveSound(engine::World& w) {
    // The tank may be gone already (destroyed with its last life).
    if (engine::GameObject* o = findWithTagIfAny(w, Tag::PlayerMove))
        if (auto* s = o->getComponent<engine::SoundSource>()) s->stop();
}

void GameLevelProgress::onNonSkippableVideoLoaded() { engine::Log::info("Interstitial Loaded"); }
void GameLevelProgress::onNonSkippableVideoFailedToLoad() { engine::Log::info("Interstitial Failed to Load"); }
void GameLevelProgress::onNonSkippableVideoShown() { engine::Log::info("Interstitial Opened"); }
void GameLevelProgress::onNonSkippableVideoFinished() { engine::Log::info("Interstitial Clicked"); }
void GameLevelProgress::onNonSkippableVideoClosed() { RewardedShown(); }

std::string GameLevelProgress::levelKey(int32_t level, WorldNo world) {
    return engine::PrefKeys::level(level, world.text());
}

} // namespace game
