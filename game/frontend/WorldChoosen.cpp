/*
 * Fills the number labels once, at start: world "5" reads 3, 5, 4, and a value outside "1".."5"
 * leaves them alone.
 */
#include "game/frontend/WorldChoosen.h"

#include "engine/ui/UIText.h"
#include "game/frontend/WorldColours.h"
#include "game/match/GameLevelProgress.h"

namespace game {

void WorldChoosen::start() {
    fst = kWorldColours[0];
    snd = kWorldColours[1];
    trd = kWorldColours[2];
    fth = kWorldColours[3];
    ffth = kWorldColours[4];
    setNumberLabels(GameLevelProgress::match().at.currWorld.text(), fstC.get(), sndC.get(), trdC.get(), {fst, snd, trd, fth, ffth});
}

} // namespace game
