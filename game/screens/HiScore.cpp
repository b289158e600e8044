/*
 * Loads the high-score picture, writes the current score into its text, then has GameOver place
 * the picture in blocks, shifted by an amount chosen from the screen's aspect.
 */
#include "game/screens/HiScore.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/frontend/InitializeMenu.h"
#include "game/map/Loader.h"
#include "game/match/GameLevelProgress.h"
#include "game/screens/GameOver.h"

namespace game {

// A 3:2 screen (1.5) gets 0 and a 16:9 one (about 1.78) gets -16; a ratio outside both bands, such
// as 4:3, gets 50.
float HiScore::shiftFor(float a) {
    if (a > 1.45f && a < 1.55f) return 0;
    if (a > 1.7f && a < 1.85f) return -16;
    return 50;
}

void HiScore::start() {
    map = GameOver::loadPicture(loader.get(), kPicture, "high score");
    mapWidth = map.cols;
    mapHeight = map.rows;
    if (engine::TextMesh* t = Score.get()) t->text = std::to_string(GameLevelProgress::match().currScore);
    startSequence(CreateMap());
}

engine::Sequence HiScore::CreateMap() {
    if (Loader* l = loader.get())
        GameOver::placePicture(*l, map, shiftFor(InitializeMenu::ensureAspect()), GameOverLoader);
    co_await engine::nextFrame();
}

} // namespace game
