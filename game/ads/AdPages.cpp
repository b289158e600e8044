/*
 * Shows the simulated ad network's page and banner with the game's own UI objects. The network
 * holds the state; each lateUpdate reads it afresh and switches, fills and places the objects to
 * match, while the close button and the back key only ask the network to close the page. With
 * another kind of network, network() gives null and both objects stay hidden. UI references are
 * looked up at each use and skipped when null.
 */
#include "game/ads/AdPages.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiSystem.h"
#include "game/localisation/Localisation.h"
#include "game/match/GameLevelProgress.h"

namespace game {

using engine::ads::Format;

namespace {
// The string-table keys of the worlds' names, by world.
constexpr const char* kWorldNames[6] = {"", "ClassicLevels", "Bonus1", "Bonus2", "Bonus3", "Bonus4"};

void setText(const engine::Ref<engine::UIText>& t, const std::string& s) {
    if (engine::UIText* p = t.get()) p->text = s;
}
} // namespace

// Returns the current network if it is the simulated one, else null. The cast is repeated only
// when the address or the dynamic type differs from the last call.
engine::ads::SimulatedAdNetwork* AdPages::network() const {
    // Asked three times a frame; the answer changes only with the network
    // (another object, or another kind at the same address).
    engine::ads::AdNetwork* n = &engine::ads::Ads::network();
    // typeid on the dereferenced pointer gives the object's real type, which catches a new network
    // built where the old one stood.
    const std::type_info* kind = &typeid(*n);
    if (n != seenNetwork_ || kind != seenKind_) {
        seenNetwork_ = n;
        seenKind_ = kind;
        seenSimulated_ = dynamic_cast<engine::ads::SimulatedAdNetwork*>(n);
    }
    return seenSimulated_;
}

// Hides both objects at once, so nothing left visible in the scene shows before the first
// lateUpdate.
void AdPages::awake() {
    if (auto* n = network()) n->attachScreen(this);
    if (engine::GameObject* p = page.get()) p->setActive(false);
    if (engine::GameObject* b = banner.get()) b->setActive(false);
}

// Pairs with attachScreen in awake, so the network does not keep a pointer to a destroyed screen.
void AdPages::onDestroy() {
    if (auto* n = network()) n->detachScreen(this);
}

// The world after the current one, wrapping from 5 to 1: world 2 gives 2 % 5 + 1 = 3, world 5
// gives 1. When the current world is not a shipped one, the last world is used instead.
int AdPages::advertisedWorld() {
    const WorldNo w = GameLevelProgress::match().at.currWorld;
    const WorldNo from = w.isShipped() ? w : GameLevelProgress::match().lastWorld;
    return from.number() % 5 + 1;
}

// Puts whole seconds, rounded up, in place of the first {0}; text without that mark comes back
// unchanged. 2.1 shows as 3, and the small subtraction keeps 3.0000000001 from showing as 4.
std::string AdPages::withSeconds(const std::string& text, double seconds) {
    const std::string n = std::to_string(static_cast<int>(std::ceil(seconds - 1e-9)));
    std::string out = text;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, n);
    return out;
}

void AdPages::CloseClicked() {
    if (auto* n = network()) n->closePage();
}

void AdPages::update() {
    // The page has the screen: the back key is its close control.
    auto* n = network();
    if (n && n->page().open &&
        (engine::Input::getKeyDown(engine::Key::Escape) || engine::Input::getKeyDown(engine::Key::Back)))
        n->closePage();
}

void AdPages::lateUpdate() {
    drawPage();
    drawBanner();
}

void AdPages::drawPage() {
    auto* n = network();
    engine::GameObject* p = page.get();
    if (!p) return;
    const bool open = n && n->page().open;
    // Set only on a change, so the object is not switched again every frame.
    if (open != p->activeSelf()) p->setActive(open);
    if (!open) {
        // Cleared while closed, so the next opening fills in the labels and picture again.
        wasOpen_ = false;
        return;
    }
    const engine::ads::SimPage& pg = n->page();
    if (!wasOpen_) {
        // A new page: the house ad of the next world.
        wasOpen_ = true;
        const int world = advertisedWorld();
        setText(pageLabel, Localisation::GetString(pg.format == Format::Rewarded ? "AdVideo" : "AdLabel"));
        setText(worldName, Localisation::GetString(kWorldNames[world]));
        setText(pitch, Localisation::GetString("AdHousePitch"));
        if (engine::UIImage* c = cartridge.get())
            c->texture = engine::Textures::instance().load("sprites/ui/cartridge_" + std::to_string(world));
    }
    // A rewarded page counts down to its reward and then says it is earned; other pages count down
    // to the moment they can be closed, then show no text.
    if (pg.format == Format::Rewarded)
        setText(countdown, pg.rewardEarned ? Localisation::GetString("AdRewardEarned")
                                           : withSeconds(Localisation::GetString("AdRewardIn"), pg.remaining()));
    else
        setText(countdown, pg.canClose() ? std::string()
                                         : withSeconds(Localisation::GetString("AdCloseIn"), pg.remaining()));
    setText(closeLabel, Localisation::GetString("AdClose"));
    // Follows the network each frame, so the button comes alive as soon as closing is allowed.
    if (engine::Button* b = close.get()) b->interactable = pg.canClose();
}

// Places the banner object over the rectangle the network reports, which is in screen pixels.
void AdPages::drawBanner() {
    auto* n = network();
    engine::GameObject* b = banner.get();
    engine::Canvas* c = canvas.get();
    if (!b || !c) return;
    engine::ads::ScreenRect r;
    const bool on = n && n->bannerOnScreen(r);
    if (on != b->activeSelf()) b->setActive(on);
    if (!on) return;
    // Screen pixels to canvas units, from the game area's top-left corner.
    const float k = c->scale();
    // The scale divides everything below, so zero must not get through.
    if (k <= 0) return;
    const engine::Rect area = world().system<engine::UiSystem>().screenArea();
    auto* rt = b->getComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top-left corner, so the position below is simply the offset
    // from that corner.
    rt->setAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {r.width / k, r.height / k};
    // Screen y grows downwards and canvas y upwards, hence the minus: 50 pixels below the area's
    // top at scale 0.5 gives -100.
    rt->setAnchoredPosition({(r.x - area.x) / k, -(r.y - area.y) / k});
    // A frame thinner than a pixel would lose whole sides on a small screen.
    if (engine::RectTransform* back = bannerBack.get()) {
        // The least thickness is in pixels, so it is divided by the scale to compare in canvas
        // units; the larger wins.
        const float t = std::max(kBannerFrame, kBannerFrameLeastPixels / k);
        back->sizeDelta = {-2 * t, -2 * t};
    }
    if (engine::UIText* t = bannerText.get()) {
        // Chosen every frame, so a language change while the banner is up takes effect at once.
        // Font, size and lift change together.
        const bool chinese = Localisation::CurrentLanguage == Languages::Chinese;
        t->font = chinese ? bannerChineseFont : bannerFont;
        t->fontSize = chinese ? bannerChineseSize : bannerSize;
        if (auto* trt = t->gameObject()->getComponent<engine::RectTransform>())
            trt->setAnchoredPosition({trt->anchoredPosition().x, chinese ? bannerChineseLift : bannerLift});
        t->text = Localisation::GetString("AdBanner");
    }
}

} // namespace game
