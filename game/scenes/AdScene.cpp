// The ads in scene 2:
//
//   AdInitialize        the network's start (test mode: this build has no
//                       production ad units, docs/ads.md)
//   Ads                 the banner, interstitial and rewarded placements
//   AdsCanvas/adsMenu   the offer: a short video for one more life, yes or no
//   AdPageCanvas        what the simulated network shows: the banner strip
//                       and the full-screen page, over everything
//
// The banner sits in the left column between the menu button and the stick:
// the field and the controls keep the screen at every aspect (the field is
// 1075 of the 1080 canvas units high, the columns at least 422 wide).
#include "game/scenes/AdScene.h"

#include "engine/ads/Ads.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/ads/AdInitialize.h"
#include "game/ads/AdPages.h"
#include "game/ads/BannerAd.h"
#include "game/ads/BannerRoom.h"
#include "game/ads/InterstitialAdShow.h"
#include "game/ads/RewAd.h"
#include "game/localisation/ADSLocalisation.h"
#include "game/match/GameLevelProgress.h"
#include "game/menu/MenuNavigate.h"
#include "game/names/Find.h"
#include "game/scenes/GameSceneRoots.h"
#include "game/scenes/UiParts.h"

namespace game {

using namespace engine;

namespace {
const Color kTitle = Color::rgb8(0xf7, 0xcb, 0x45);
const Color kBack = Color::rgb8(16, 16, 24);
// Banner placement, in points from the screen's top-left: below the menu
// button (152 canvas units from the top), clear of the column's edges.
constexpr int kBannerX = 16, kBannerY = 140;
} // namespace

void buildAdStart(World& w) {
    auto* init = w.createObject("AdInitialize")->addComponent<AdInitialize>();
    init->IsTest = true;
    init->isChildDirected = false;
}

namespace {

void buildOffer(World& w, const GameSceneRoots& roots, GameLevelProgress* g, RewAd* rew) {
    GameObject* canvas = uiCanvas(w, "AdsCanvas", 20);
    GameObject* offer = uiFill(w, "adsMenu", canvas, Color::rgb8(16, 16, 24, 170), true);
    // The panel's picture (a tank, "+1", a play sign) sits in its middle: the
    // question above it, the answers below, at the art's 4 units a pixel.
    GameObject* panel = uiBox(w, "OfferPanel", offer, {0, 0}, {800, 480});
    panel->addComponent<UIImage>("sprites/ui/offer_panel");
    UIText* question = uiLabel(w, "OfferQuestion", panel, "", {0, 148}, {720, 124}, 36);
    question->sizeStep = 2;
    Ref<GameLevelProgress> gp = g;
    Button* no = uiButton(w, "adsNo", panel, {170, -172}, {300, 84});
    no->onClick([gp] {
        if (GameLevelProgress* p = gp.get()) p->adsNo();
    });
    UIText* noText = uiLabel(w, "adsNoText", no->gameObject(), "", {0, 2}, {280, 76}, 32);
    Button* yes = uiButton(w, "adsYes", panel, {-170, -172}, {300, 84});
    yes->onClick([gp] {
        if (GameLevelProgress* p = gp.get()) p->adsYes();
    });
    UIText* yesText = uiLabel(w, "adsYesText", yes->gameObject(), "", {0, 2}, {280, 76}, 32);
    uiFocusPanel(w, panel);
    BannerRoom::keep(w, panel);
    auto* loc = offer->addComponent<ADSLocalisation>();
    loc->adsMenu = question;
    loc->adsYesBtn = yesText;
    loc->adsNoBtn = noText;
    offer->setActive(false);
    if (g) {
        g->adsMenu = offer;
        g->rewAd = rew;
    }
    (void)roots;
    if (MenuNavigate* m = findOne<MenuNavigate>(w, "ads: no in-game menu to keep the back key off the offer"))
        m->menuADS = offer;
}

void buildPages(World& w) {
    GameObject* canvasObj = uiCanvas(w, "AdPageCanvas", 100);
    auto* pages = canvasObj->addComponent<AdPages>();
    pages->canvas = canvasObj->getComponent<Canvas>();

    // The banner strip: a house banner in the network's rectangle, a gold
    // frame round a dark strip (AdPages keeps the frame at least a pixel
    // thick), the badge of a world and one line as tall as the HUD's numbers.
    GameObject* banner = createUiObject(w, "AdBanner", canvasObj);
    banner->addComponent<UIImage>()->color = kTitle;
    GameObject* back = createUiObject(w, "AdBannerBack", banner);
    back->getComponent<RectTransform>()->stretch(2);
    back->addComponent<UIImage>()->color = Color::rgb8(0x1f, 0x22, 0x36);
    pages->bannerBack = back->getComponent<RectTransform>();
    GameObject* badge = createUiObject(w, "AdBannerBadge", banner);
    auto* brt = badge->getComponent<RectTransform>();
    brt->setAnchors({0, 0.5f}, {0, 0.5f});
    brt->pivot = {0, 0.5f};
    brt->sizeDelta = {44, 44};
    brt->setAnchoredPosition({8, 0});
    pages->bannerBadge = badge->addComponent<UIImage>("sprites/ui/world_badge_3");
    GameObject* btext = createUiObject(w, "AdBannerText", banner);
    auto* trt = btext->getComponent<RectTransform>();
    trt->setAnchors({0, 0}, {1, 1});
    // From 8 units right of the badge to 8 short of the frame.
    trt->sizeDelta = {-68, 0};
    trt->setAnchoredPosition({26, 0});
    auto* bt = btext->addComponent<UIText>("");
    bt->color = Color::rgb8(0xe9, 0xeb, 0xf0);
    bt->alignment = TextAnchor::MiddleLeft;
    bt->wrap = false; // one line in the strip, whatever the language
    bt->shrinkToFit = true;
    // The HUD's numbers are 56 world units of the pixel font, 66 to 67 canvas
    // units at every screen shape: the line is no smaller.
    pages->bannerFont = kPixelFont;
    pages->bannerSize = 68;
    pages->bannerChineseFont = kChineseFont;
    pages->bannerChineseSize = 48; // its characters fill more of their size
    pages->bannerLift = 3;
    pages->bannerChineseLift = 4;
    pages->bannerText = bt;
    pages->banner = banner;

    // The full-screen page: it takes every touch meant for the game beneath.
    GameObject* page = uiFill(w, "AdPage", canvasObj, kBack, true);
    GameObject* panel = uiBox(w, "AdPagePanel", page, {0, 20}, {1300, 760});
    auto* pimg = panel->addComponent<UIImage>("sprites/ui/panel_large");
    pimg->border = {8, 8, 8, 8};
    pages->pageLabel = uiLabel(w, "AdPageLabel", panel, "", {-400, 318}, {440, 48}, 28, TextAnchor::MiddleLeft);
    pages->cartridge = uiBox(w, "AdCartridge", panel, {-360, -10}, {384, 448})->addComponent<UIImage>(
        "sprites/ui/cartridge_2");
    UIText* name = uiLabel(w, "AdWorldName", panel, "", {230, 150}, {700, 96}, 60);
    name->color = kTitle;
    name->sizeStep = 4;
    pages->worldName = name;
    UIText* pitch = uiLabel(w, "AdPitch", panel, "", {230, -10}, {700, 200}, 38);
    pitch->sizeStep = 4;
    pages->pitch = pitch;
    UIText* count = uiLabel(w, "AdCountdown", panel, "", {230, -230}, {700, 80}, 40);
    count->color = kTitle;
    pages->countdown = count;
    // The close control, in the page's top-right corner.
    Button* close = uiButton(w, "AdClose", page, {-170, -80}, {280, 100}, "button_small");
    if (auto* rt = close->gameObject()->getComponent<RectTransform>()) {
        rt->setAnchors({1, 1}, {1, 1});
        rt->setAnchoredPosition({-170, -80});
    }
    Ref<AdPages> self = pages;
    close->onClick([self] {
        if (AdPages* p = self.get()) p->CloseClicked();
    });
    pages->closeLabel = uiLabel(w, "AdCloseText", close->gameObject(), "", {0, 2}, {260, 90}, 32);
    pages->close = close;
    pages->page = page;
    // The page has the keys: the close control takes the frame once it can
    // be pressed, and Return or the pad's south button close the page.
    uiFocusPanel(w, page)->focus(close);
}

} // namespace

void buildAdScene(World& w, const GameSceneRoots& roots) {
    GameObject* ads = w.createObject("Ads");
    auto* banner = ads->addComponent<BannerAd>();
    banner->bannerID = AdUnits::kProductionBanner;
    banner->adPosition = ads::AdPosition::custom(kBannerX, kBannerY);
    ads->addComponent<InterstitialAdShow>()->interstitialID = AdUnits::kProductionInterstitial;
    auto* rew = ads->addComponent<RewAd>();
    buildOffer(w, roots, roots.progress, rew);
    buildPages(w);
}

} // namespace game
