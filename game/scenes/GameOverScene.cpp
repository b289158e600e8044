#include "game/scenes/GameOverScene.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/Localisation.h"
#include "game/screens/LevelEnd.h"
#include "game/map/Loader.h"
#include "game/screens/GameOver.h"
#include "game/screens/GameOverSprite.h"
#include "game/screens/HiScore.h"
#include "game/screens/ScreenScore.h"
#include "game/scenes/GameSceneRoots.h"

namespace game {

using namespace engine;

namespace {
TextMesh* fieldText(World& w, const std::string& name, GameObject* parent, const std::string& text, Vec2 at,
                    Color colour) {
    GameObject* o = w.createObject(name, parent);
    o->setPosition({at.x, at.y, 0});
    auto* t = o->addComponent<TextMesh>();
    t->text = text;
    t->font = "fonts/BastionPixel.ttf";
    t->height = 56;
    t->color = colour;
    t->sortingLayer = 20;
    return t;
}
} // namespace

void buildGameOverScreens(World& w, const GameSceneRoots& roots, LevelEnd& ending, ScreenScore& tally) {
    if (!roots.scripts || !roots.canvas || !roots.loader || !roots.loading)
        Log::error("game over: built without the gameplay root, the canvas, the loader or the loading overlay");

    // The label rises from below the field to its middle while the last life goes.
    GameObject* label = w.createObject("GameOverSprite", roots.scripts);
    label->setPosition({416 - GameOverSprite::kRight, 416 - GameOverSprite::kRise, 0});
    auto* plate = label->addComponent<Sprite>("sprites/ui/dim");
    plate->size = {420, 96};
    plate->sortingLayer = 20;
    plate->reportsVisibility = false;
    TextMesh* words = fieldText(w, "GameOverText", label, Localisation::GetString("GameOver"),
                                {416 - GameOverSprite::kRight, 416 - GameOverSprite::kRise}, Color::rgb8(0xe0, 0x28, 0x38));
    words->sortingLayer = 21;
    label->addComponent<GameOverSprite>();
    ending.GameOverSprite = label;

    // The high-score screen: the cup in blocks over the empty field, the
    // title in the field's top rows and the record in its bottom rows, clear
    // of the picture whatever the screen's shape.
    GameObject* record = w.createObject("HighScore");
    auto* hi = record->addComponent<HiScore>();
    hi->loader = roots.loader;
    fieldText(w, "HighScoreTitle", record, Localisation::GetString("HiScore"), {416, 800}, Color::rgb8(0xf7, 0xcb, 0x45));
    hi->Score = fieldText(w, "HighScoreScore", record, "0", {416, 34}, Color::rgb8(0xff, 0xf3, 0xa0));
    record->setActive(false);

    // The game-over screen: a behaviour, its jingles; the words are blocks.
    GameObject* screen = w.createObject("GameOver");
    auto* over = screen->addComponent<GameOver>();
    over->loader = roots.loader;
    over->ScreenScore = tally.gameObject();
    over->Scripts = roots.scripts;
    over->HighScore = record;
    over->Loading = roots.loading;
    over->gameOver = screen->addComponent<SoundSource>("sounds/game_over");
    over->SoundHighScore = screen->addComponent<SoundSource>("sounds/new_record");
    screen->setActive(false);
    ending.GameOverScreen = screen;
}

} // namespace game
