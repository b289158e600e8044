#pragma once
// The prompt that asks the player to rate the game in the store; Yes opens
// the store page and stops the asking, No (or the back key) only closes it.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class RateMessage : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RateMessageObject; // the prompt panel (set in the scene)

    // The store's page of the app, as the platform's store client opens it.
    static constexpr const char* StorePackage = "games.steelbastion.tanks";
    static std::string storeAddress() { return std::string("market://details?id=") + StorePackage; }

    void update() override;

    void PushYesButton();
    void PushNoButton();
};

} // namespace game
