/*
 * Runs the opening of the cartridge intro: the level grid is hidden on enable, then start()
 * resumes the game, fills the number labels and swaps the main camera for the cartridge one.
 * Intro() does the rest after timed waits.
 */
#include "game/frontend/WaitTillCameraOnCartridge.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "game/frontend/WorldColours.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/Pause.h"
#include "engine/core/Log.h"

namespace game {

void WaitTillCameraOnCartridge::onEnable() {
    // Before anything is drawn: the grid shows when the intro ends.
    for (auto& g : gridParts)
        if (g) g->setActive(false);
}

void WaitTillCameraOnCartridge::start() {
    fst = kWorldColours[0];
    snd = kWorldColours[1];
    trd = kWorldColours[2];
    fth = kWorldColours[3];
    ffth = kWorldColours[4];
    if (Pause* p = scriptPause.get()) p->UnPause();
    else engine::Log::error("cartridge intro: no Pause to resume the game");
    // World "3" gives 2, 3, 4; each colour is found by world number minus one, so the list must
    // stay in world order.
    setNumberLabels(GameLevelProgress::match().at.currWorld.text(), frstC.get(), scndC.get(), thrdC.get(), {fst, snd, trd, fth, ffth});
    if (engine::GameObject* m = mainCam.get()) m->setActive(false);
    if (engine::GameObject* c = CartridgeCam.get()) c->setActive(true);
    startSequence(Intro());
}

engine::Sequence WaitTillCameraOnCartridge::Intro() {
    co_await engine::seconds(kActivateAfter);
    if (engine::GameObject* s = ScriptCartridge.get()) s->setActive(true);
    // Counted from the step above, so the animator starts about 0.7 seconds in.
    co_await engine::seconds(kAnimateAfter);
    if (engine::Animator* a = animatedObject.get()) a->setEnabled(true);
}

} // namespace game
