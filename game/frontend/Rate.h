#pragma once
// The star rating panel: one to five stars; four or five open the store's
// web page of the game, fewer only close the panel. Either way the panel is
// not asked again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class UIImage;
}

namespace game {

class Rate : public engine::Behaviour {
public:
    // Set in the scene.
    std::vector<engine::Ref<engine::UIImage>> stars; // switched on one by one
    engine::Ref<engine::Animator> animation;        // "DailyRewardArrival", "DailyRewardDeparting"
    int starOnTexture = -1;                          // the picture of a chosen star
    engine::Ref<engine::Behaviour> keys;             // the panel's keyboard focus, live while it is up
    engine::Ref<engine::GameObject> dim;             // the menu dimmed (and out of reach) while it is up

    static constexpr const char* StoreWebPage = "https://play.google.com/store/apps/details?id=games.steelbastion.tanks";
    static constexpr int kStoreRating = 4; // this many stars or more open the store

    void update() override;

    void ShowRateMenu(int unused = 0);
    void HideRateMenu();
    void RateClicked(int32_t id);
    void NoThanks();

    // On screen: arrived and not sent away since.
    bool up() const { return up_; }

private:
    bool up_ = false;
};

} // namespace game
