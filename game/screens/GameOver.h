#pragma once
// The game-over screen, after the tally of a lost game (or of a world won
// with a new record): the words of picture 999 built from map blocks, the
// game-over jingle, a new record stored and shown on the high-score screen,
// then back to the main menu.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "game/names/Grid.h"
#include "game/map/Loader.h"

namespace game {

class InterstitialAdShow;

class GameOver : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<Loader> loader;
    engine::Ref<engine::GameObject> ScreenScore, HighScore, Loading;
    // The gameplay root: the player's tank would otherwise stand (and drive)
    // on the pictures; the game is over, so it goes with the tally.
    engine::Ref<engine::GameObject> Scripts;
    engine::Ref<engine::SoundSource> gameOver, SoundHighScore;
    std::vector<engine::Ref<engine::GameObject>> GameOverLoader;
    Grid map;
    int mapWidth = 0, mapHeight = 0;

    static constexpr int kPicture = Loader::kGameOverPicture;
    static constexpr float kShift = 64; // the picture sits two cells right of the grid's origin
    static constexpr int32_t kRecordFloor = 20000;

    // The scene's interstitial placement, looked up at start (none: no ad).
    engine::Ref<InterstitialAdShow> interstitial;
    void start() override;
    engine::Sequence CreateMap();
    engine::Sequence showScore();
    engine::Sequence WaitAndLoadMenu();

    // The grid of picture `id` ("Levels/<id>" in the current world), empty
    // (and a logged error naming `screen`) when it cannot be had.
    static Grid loadPicture(const Loader* loader, int id, const char* screen);
    // Places every cell of `grid` that has a template at (c * 32 + shift +
    // xOffset, r * 32) and records the copies.
    static void placePicture(Loader& loader, const Grid& grid, float shift,
                             std::vector<engine::Ref<engine::GameObject>>& placed);
};

} // namespace game
