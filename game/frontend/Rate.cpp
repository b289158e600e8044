/*
 * Shows and hides the star panel around one flag, up_, which changes together with the dimming,
 * the panel's keyboard focus and the arrival or departure animation. RateClicked() ends in
 * NoThanks(), which stores the already-rated mark and then hides the panel. The back key hides it
 * without storing that mark.
 */
#include "game/frontend/Rate.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefKeys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/UIImage.h"
#include "game/frontend/InitializeMenu.h"
#include "game/menu/BackPress.h"

namespace game {

void Rate::update() {
    if (!engine::Input::escapePressed()) return;
    // Must come before HideRateMenu() clears up_; the mark keeps the main menu from opening its
    // exit confirmation on the same press.
    if (up_) BackPress::take(engine::Time::frameCount());
    HideRateMenu();
}

void Rate::ShowRateMenu(int) {
    up_ = true;
    if (engine::GameObject* d = dim.get()) d->setActive(true);
    if (engine::Behaviour* k = keys.get()) k->setEnabled(true);
    if (engine::Animator* a = animation.get()) a->play("DailyRewardArrival");
}

void Rate::HideRateMenu() {
    engine::PrefStore::instance().save();
    // Sent away only when it is up: the departure played from the resting
    // place would fly the panel across the menu at every back press.
    if (!up_) return;
    up_ = false;
    if (engine::GameObject* d = dim.get()) d->setActive(false);
    if (engine::Behaviour* k = keys.get()) k->setEnabled(false);
    if (engine::Animator* a = animation.get()) a->play("DailyRewardDeparting");
}

void Rate::RateClicked(int32_t id) {
    // With five stars, an id of 7 lights five and -1 lights none; both are logged.
    const int n = std::clamp(id, 0, static_cast<int>(stars.size()));
    if (n != id) engine::Log::error("RateClicked: " + std::to_string(id) + " stars of " + std::to_string(stars.size()));
    for (int i = 0; i < n; ++i)
        if (engine::UIImage* s = stars[static_cast<size_t>(i)].get()) s->texture = starOnTexture;
    if (id >= kStoreRating) engine::Application::openURL(StoreWebPage);
    NoThanks();
}

void Rate::NoThanks() {
    engine::PrefStore::instance().setInt(engine::PrefKeys::kAlreadyRated, 1);
    engine::PrefStore::instance().save();
    HideRateMenu();
}

} // namespace game
