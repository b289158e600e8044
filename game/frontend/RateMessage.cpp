/*
 * Answers the rating prompt: Yes stores the rated status that stops later prompts, No leaves it
 * unset.
 */
#include "game/frontend/RateMessage.h"

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/frontend/InitializeMenu.h"
#include "game/frontend/RateMessageControl.h"
#include "game/menu/BackPress.h"

namespace game {

void RateMessage::update() {
    if (engine::Input::escapePressed()) {
        // Once the prompt is hidden the menu's overlay check misses it, so this mark is what holds
        // back the exit confirmation.
        BackPress::take(engine::Time::frameCount());
        PushNoButton();
    }
}

void RateMessage::PushYesButton() {
    RateMessageControl::SetRatedStatus();
    if (engine::GameObject* o = RateMessageObject.get()) o->setActive(false);
    engine::Application::openURL(storeAddress());
}

void RateMessage::PushNoButton() {
    if (engine::GameObject* o = RateMessageObject.get()) o->setActive(false);
}

} // namespace game
