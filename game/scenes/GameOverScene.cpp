#include "game/scenes/GameOverScene.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/localisation/LocalisedUIText.h"
#include "game/match/GameLevelProgress.h"
#include "game/map/Loader.h"
#include "game/match/GameOver.h"
#include "game/match/GameOverSprite.h"
#include "game/match/HiScore.h"
#include "game/match/ScreenScore.h"
#include "game/scenes/GameSceneRoots.h"

namespace game {

using namespace engine;

namespace {
UIText* banner(World& w, const std::string& name, GameObject* parent, const std::string& text, Vec2 where, Vec2 at,
               float size, Color colour) {
    GameObject* o = createUiObject(w, name, parent);
    o->getComponent<RectTransform>()->place(where, at, {1200, size * 1.6f});
    auto* t = o->addComponent<UIText>(text);
    t->font = "fonts/BastionPixel.ttf";
    t->fontSize = size;
    t->sizeStep = 12;
    t->color = colour;
    t->outlineColor = Color::rgb8(0x10, 0x10, 0x18);
    t->outlineWidth = 4;
    return t;
}
} // namespace

void buildGameOverScreens(World& w, const GameSceneRoots& roots, GameLevelProgress& ending, ScreenScore& tally) {
    if (!roots.scripts || !roots.canvas || !roots.loader || !roots.loading)
        Log::error("game over: built without the gameplay root, the canvas, the loader or the loading overlay");

    // The label rises from below the field to its middle while the last life goes.
    GameObject* label = w.createObject("GameOverSprite", roots.scripts);
    label->setPosition({416 - GameOverSprite::kRight, 416 - GameOverSprite::kRise, 0});
    auto* s = label->addComponent<Sprite>("sprites/fx/gameover_label");
    s->size = {192, 120};
    s->sortingLayer = 20;
    s->reportsVisibility = false;
    label->addComponent<GameOverSprite>();
    ending.GameOverSprite = label;

    // The high-score screen: the cup in blocks over the empty field, the
    // record under it.
    GameObject* record = createUiObject(w, "HighScore", roots.canvas);
    record->getComponent<RectTransform>()->stretch();
    auto* hi = record->addComponent<HiScore>();
    hi->loader = roots.loader;
    UIText* title = banner(w, "HighScoreTitle", record, "HiScore", {0.5f, 1}, {0, -80}, 72, Color::rgb8(0xf7, 0xcb, 0x45));
    title->gameObject()->addComponent<LocalisedUIText>();
    hi->Score = banner(w, "HighScoreScore", record, "0", {0.5f, 0}, {0, 80}, 72, Color::rgb8(0xff, 0xf3, 0xa0));
    record->setActive(false);

    // The game-over screen: a behaviour, its jingles; the words are blocks.
    GameObject* screen = w.createObject("GameOver");
    auto* over = screen->addComponent<GameOver>();
    over->loader = roots.loader;
    over->ScreenScore = tally.gameObject();
    over->HighScore = record;
    over->Loading = roots.loading;
    over->gameOver = screen->addComponent<SoundSource>("sounds/game_over");
    over->SoundHighScore = screen->addComponent<SoundSource>("sounds/new_record");
    screen->setActive(false);
    tally.GameOverScreen = screen;
}

} // namespace game
