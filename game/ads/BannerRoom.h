#pragma once
// Keeps the scene's panels clear of the banner. The banner's place is the ad
// network's (a phone's SDK puts its view where it is told, over the app), so
// a panel that would meet it moves away, and shrinks when the screen has no
// room for it whole: below the banner, or to its right when the screen is
// wide enough to keep the panel centred there. Without a banner on screen
// every panel is back where the scene put it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class BannerAd;

class BannerRoom : public engine::Behaviour {
public:
    // Canvas units kept free round the banner (and from the screen's edge
    // for a panel moved below it).
    static constexpr float kGap = 12;

    // Puts `panel` (a UI object of fixed size) in the scene's room keeper,
    // made on first use. Its place and scale now are its home.
    static void keep(engine::World& w, engine::GameObject* panel);

    // Where a panel of canvas rectangle `home` (lower-left origin) goes on a
    // canvas of `size` with the banner at `banner` (canvas units, lower-left
    // origin): the scale (at most 1) and the centre. `home` itself when they
    // do not meet.
    struct Place {
        float scale = 1;
        engine::Vec2 centre;
    };
    static Place fit(engine::Rect home, engine::Vec2 size, engine::Rect banner);

    void start() override;
    void lateUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::GameObject> panel;
        engine::Vec3 position, scale;
        bool moved = false;
    };
    std::vector<Entry> panels_;
    engine::Ref<BannerAd> banner_;
};

} // namespace game
