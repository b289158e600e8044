#pragma once
// The simulated network's ads on screen, in the game's own look: the banner
// strip where the network places it, and the full-screen page of an
// interstitial or a rewarded video (a house ad for another world of this
// game) with its countdown and its close control. It draws what the network
// says (SimulatedAdNetwork::page) on the real clock; a real SDK draws its own
// ads and leaves this behaviour idle.
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class UIImage;
class UIText;
namespace ads {
class AdNetwork;
class SimulatedAdNetwork;
} // namespace ads
} // namespace engine

namespace game {

class AdPages : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> page, banner;
    engine::Ref<engine::UIText> pageLabel, worldName, pitch, countdown, closeLabel, bannerText;
    engine::Ref<engine::UIImage> cartridge, bannerBadge;
    engine::Ref<engine::Button> close;
    // The banner: its dark strip inside the gold frame, and its line's font
    // and size (canvas units) for Latin and Cyrillic and for Chinese.
    engine::Ref<engine::RectTransform> bannerBack;
    std::string bannerFont, bannerChineseFont;
    float bannerSize = 0, bannerChineseSize = 0;
    // How far the line sits above the strip's middle, so its letters (not
    // the room a font keeps for accents) are in the middle.
    float bannerLift = 0, bannerChineseLift = 0;
    // The frame's width in canvas units, and the least it is drawn on screen.
    static constexpr float kBannerFrame = 2, kBannerFrameLeastPixels = 1;

    void awake() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;

    // The page's close control (and the back key): asks the network.
    void CloseClicked();

    // The world the house ad shows: the next one after the world in play.
    static int advertisedWorld();
    // "{0}" in a table's text replaced by whole seconds, rounded up.
    static std::string withSeconds(const std::string& text, double seconds);

private:
    engine::ads::SimulatedAdNetwork* network() const;
    void drawPage();
    void drawBanner();
    bool wasOpen_ = false;
    mutable engine::ads::AdNetwork* seenNetwork_ = nullptr;
    mutable const std::type_info* seenKind_ = nullptr;
    mutable engine::ads::SimulatedAdNetwork* seenSimulated_ = nullptr;
};

} // namespace game
