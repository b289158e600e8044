/*
 * Runs the end-of-game screen as a chain of timed sequences, each starting the next as its last
 * step. start hides the tally and the gameplay root and loads the picture; CreateMap places it and
 * picks the branch; showScore runs only for a new record; WaitAndLoadMenu ends both branches.
 * Picture loading and placing are static and take all they need as arguments.
 */
#include "game/screens/GameOver.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/map/Block.h"
#include "game/map/Loader.h"
#include "game/match/GameLevelProgress.h"
#include "game/names/Find.h"
#include "game/names/SceneId.h"

namespace game {

using G = GameLevelProgress;

namespace {
// Does nothing when the reference is unset or its object is gone.
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}
} // namespace

void GameOver::placePicture(Loader& l, const Grid& grid, float shift, std::vector<engine::Ref<engine::GameObject>>& placed) {
    engine::World& w = engine::World::current();
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c) {
            engine::GameObject* tpl = l.GetSpawnableObjectByMapId(grid(r, c));
            if (!tpl) continue;
            const Block* b = tpl->getComponent<Block>();
            // Cells are 32 units wide. With shift 64 and no block offset, column 3 lands at x =
            // 160, and row 2 at y = 64.
            const float x = static_cast<float>(c) * 32 + shift + (b ? b->xOffset : 0.f);
            if (engine::GameObject* copy = w.instantiate(tpl, {x, static_cast<float>(r) * 32, 0}, 0))
                placed.push_back(copy);
        }
}

// Without a loader or a picture it logs and returns a 0 x 0 grid; placePicture then places nothing
// and the sequence still reaches the menu.
Grid GameOver::loadPicture(const Loader* l, int id, const char* screen) {
    std::optional<Grid> g = l ? l->GetLevelMap(id) : std::nullopt;
    if (g) return std::move(*g);
    engine::Log::error(std::string(screen) + ": no picture " + std::to_string(id) + " to draw");
    return Grid(0, 0);
}

void GameOver::start() {
    interstitial = findOne<InterstitialAdShow>(world(), "game over: no interstitial ad in the scene to show");
    show(ScreenScore, false);
    show(Scripts, false);
    map = loadPicture(loader.get(), kPicture, "game over");
    mapWidth = map.cols;
    mapHeight = map.rows;
    startSequence(CreateMap());
}

engine::Sequence GameOver::CreateMap() {
    if (Loader* l = loader.get()) placePicture(*l, map, kShift, GameOverLoader);
    co_await engine::nextFrame();
    if (engine::SoundSource* s = gameOver.get()) s->play();
    // Both comparisons are strict: a score equal to the old record, or of exactly 20000, takes the
    // plain branch.
    if (G::match().gameHiScore < G::match().score && G::match().score > kRecordFloor) {
        G::match().recordBeaten();
        engine::PrefStore::instance().setInt(engine::PrefKeys::kHiScore, G::match().score);
        startSequence(showScore());
    } else {
        startSequence(WaitAndLoadMenu());
    }
}

engine::Sequence GameOver::showScore() {
    G::stopPlayerMoveSound(world());
    co_await engine::seconds(5.0);
    // The blocks are removed through the list placePicture filled, before the high-score screen
    // appears in their place.
    for (auto& o : GameOverLoader) world().destroy(o);
    GameOverLoader.clear();
    show(HighScore, true);
    if (engine::SoundSource* s = SoundHighScore.get()) s->play();
    startSequence(WaitAndLoadMenu());
}

// The waits add up to 4.5 seconds before the menu loads, or 9.5 after a new record, counting
// showScore's 5. With no ad placement found, the timing is the same.
engine::Sequence GameOver::WaitAndLoadMenu() {
    G::match().gameScoreKept();
    co_await engine::seconds(3.0);
    G::match().gameOverLeft();
    show(Loading, true);
    co_await engine::seconds(1.0);
    if (InterstitialAdShow* ad = interstitial.get()) ad->ShowInterstitialAd();
    engine::Log::info("має показатися реклама");
    co_await engine::seconds(0.5);
    loadScene(SceneId::Menu);
}

} // namespace game
