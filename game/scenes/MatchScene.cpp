// The match flow's part of the game scene: the level's ending (LevelEnd) and the
// tally screen (hidden until a level ends).
#include "engine/audio/Audio.h"
#include "game/ads/BannerRoom.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/render/Animator.h"
#include "game/match/GameLevelProgress.h"
#include "game/screens/InterfaceLevelsNDLifes.h"
#include "game/screens/LevelEnd.h"
#include "game/screens/ScreenScore.h"
#include "game/menu/DisableMenuPause.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/localisation/LocalisedUIText.h"
#include "game/scenes/GameOverScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

namespace {
UIText* label(World& w, GameObject* parent, const std::string& name, const std::string& text, Vec2 at, float size,
              TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* o = createUiObject(w, name, parent);
    auto* rt = o->getComponent<RectTransform>();
    rt->sizeDelta = {360, size * 1.5f};
    rt->setAnchoredPosition(at);
    auto* t = o->addComponent<UIText>(text);
    t->font = "fonts/BastionPixel.ttf";
    t->fontSize = size;
    t->sizeStep = 12;
    t->alignment = align;
    return t;
}
// A label whose authored text is a string-table key.
void localised(UIText* t) {
    // The pixel font has no Chinese: that table's texts take their own font.
    t->gameObject()->addComponent<LocalisedUIText>()->AdditionalSettingForUIText.push_back(
        {Languages::Chinese, kChineseFont});
}
} // namespace

void buildMatchScene(World& w, GameSceneRoots& roots) {
    GameObject* canvas = roots.canvas;

    GameObject* tally = createUiObject(w, "ScreenScore", canvas);
    tally->getComponent<RectTransform>()->stretch();
    auto* back = tally->addComponent<UIImage>();
    back->color = Color::rgb8(16, 16, 24);
    GameObject* panel = createUiObject(w, "TallyPanel", tally);
    auto* prt = panel->getComponent<RectTransform>();
    prt->sizeDelta = {900, 820};
    auto* pimg = panel->addComponent<UIImage>("sprites/ui/tally_panel");
    pimg->border = {6, 6, 6, 6};
    BannerRoom::keep(w, panel);
    auto* score = tally->addComponent<ScreenScore>();
    score->soundScore = tally->addComponent<SoundSource>("sounds/tally_tick");

    localised(label(w, panel, "HiScoreLabel", "HiScore", {-170, 340}, 36, TextAnchor::MiddleLeft));
    score->HiScore = label(w, panel, "HiScore", "20000", {100, 340}, 36, TextAnchor::MiddleRight);
    localised(label(w, panel, "ScoreLabel", "GameScore", {-170, 270}, 36, TextAnchor::MiddleLeft));
    score->AllScore = label(w, panel, "AllScore", "0", {100, 270}, 36, TextAnchor::MiddleRight);
    UIText** counts[4] = {&score->FirstAIDead, &score->SecondAIDead, &score->ThirdAIDead, &score->FourthAIDead};
    UIText** pts[4] = {&score->FAIPts, &score->SAIPts, &score->TAIPts, &score->FrthAIPts};
    for (int g = 0; g < 4; ++g) {
        const float y = 150 - 110.f * static_cast<float>(g);
        // Points, then the count, then the enemy's picture: "1200 PTS   6 <tank>".
        *pts[g] = label(w, panel, "Pts" + std::to_string(g + 1), "0", {-250, y}, 36, TextAnchor::MiddleRight);
        localised(label(w, panel, "PtsLabel" + std::to_string(g + 1), "Points", {-15, y}, 36));
        *counts[g] = label(w, panel, "Count" + std::to_string(g + 1), "0", {20, y}, 36, TextAnchor::MiddleRight);
        GameObject* icon = createUiObject(w, "TallyEnemy" + std::to_string(g + 1), panel);
        auto* irt = icon->getComponent<RectTransform>();
        irt->sizeDelta = {96, 96};
        irt->setAnchoredPosition({290, y});
        icon->addComponent<UIImage>("sprites/ui/tally_enemy_" + std::to_string(g + 1));
    }
    GameObject* line = createUiObject(w, "TallyLine", panel);
    auto* lrt = line->getComponent<RectTransform>();
    lrt->sizeDelta = {560, 8};
    lrt->setAnchoredPosition({0, -280});
    line->addComponent<UIImage>("sprites/ui/tally_line");
    localised(label(w, panel, "TotalLabel", "Total", {-100, -340}, 36, TextAnchor::MiddleRight));
    score->AllAIDead = label(w, panel, "AllAIDead", "0", {20, -340}, 36, TextAnchor::MiddleRight);

    // The loading overlay covers the tally and the game-over screens alike,
    // so it is not the tally's child (the game-over screen hides the tally).
    GameObject* loading = createUiObject(w, "Loading", canvas);
    loading->getComponent<RectTransform>()->stretch();
    auto* dim = loading->addComponent<UIImage>();
    dim->color = Color::rgb8(16, 16, 24);
    UIText* loadingText = label(w, loading, "LoadingText", "Loading", {0, -20}, 48);
    loadingText->gameObject()->getComponent<RectTransform>()->sizeDelta = {900, 72};
    localised(loadingText);
    GameObject* spinner = createUiObject(w, "LoadingSpinner", loading);
    spinner->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 80}, {96, 96});
    spinner->addComponent<UIImage>("sprites/ui/loading_0")->raycastTarget = false;
    auto* spin = spinner->addComponent<Animator>();
    std::vector<int> spinFrames;
    for (int i = 0; i < 4; ++i) spinFrames.push_back(Textures::instance().load("sprites/ui/loading_" + std::to_string(i)));
    spin->addClip("Spin", spinFrames, 10, true);
    spin->states.push_back({"Spin", {}});
    loading->setActive(false);
    // Once the tally is up the level is over and the scene on its way out: a
    // pause or the menu now would stop the waits that load the next scene, and
    // the keys would press buttons the tally covers. Both corner buttons go
    // dead (a won level leaves them usable otherwise).
    auto* lock = tally->addComponent<DisableMenuPause>();
    lock->menuBtn = roots.menuButton;
    lock->pauseBtn = roots.pauseButton;
    tally->setActive(false);

    // The HUD under the reserve icons: the world's badge, the player's lives
    // and the level's flag, each 48 units high (about 5 mm on a phone).
    GameObject* hud = w.createObject("Interface");
    auto* hudBehaviour = hud->addComponent<InterfaceLevelsNDLifes>();
    auto hudIcon = [&](const std::string& name, const std::string& picture, float y) {
        GameObject* icon = w.createObject(name + "Icon", hud);
        icon->setPosition({868, y, 0});
        auto* s = icon->addComponent<Sprite>(picture);
        s->size = {48, 48};
        s->pivot = {0, 0.5f};
        s->reportsVisibility = false;
    };
    auto hudLine = [&](const char* name, const char* picture, float y) {
        hudIcon(name, picture, y);
        GameObject* textObj = w.createObject(name, hud);
        textObj->setPosition({926, y, 0});
        auto* t = textObj->addComponent<TextMesh>();
        t->font = "fonts/BastionPixel.ttf";
        t->height = 56;
        t->pivot = {0, 0.5f};
        return t;
    };
    // The world in play when the scene was built ("0" after a game over shows none).
    const WorldNo world = GameLevelProgress::match().at.currWorld;
    if (world.isShipped()) hudIcon("CurrentWorld", "sprites/ui/world_badge_" + world.text(), 380);
    hudBehaviour->PlayerLifes = hudLine("PlayerLifes", "sprites/hud/lives", 315);
    hudBehaviour->CurrentLevel = hudLine("CurrentLevel", "sprites/hud/level_flag", 250);
    score->Interface = hud;
    roots.hud = hudBehaviour;
    roots.loading = loading;

    GameObject* progress = w.createObject("GameLevelProgress");
    auto* g = progress->addComponent<LevelEnd>();
    g->ScreenScore = tally;
    g->Loading = loading;
    g->menuBtn = roots.menuButton;
    g->pauseBtn = roots.pauseButton;
    g->PlayController = roots.playControls;
    roots.progress = g;
    buildGameOverScreens(w, roots, *g, *score);
}

} // namespace game
