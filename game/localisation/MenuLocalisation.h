#pragma once
// The main menu's fixed labels, filled from the string table when the menu
// starts. The labels that change while the menu is open (the setting states,
// the passed share, the high score) belong to the menu controller.
#include "engine/core/Behaviour.h"

namespace engine {
class UIText;
}

namespace game {

class MenuLocalisation : public engine::Behaviour {
public:
    // Set in the scene; any of them may be missing.
    engine::Ref<engine::UIText> Sound, Vibro, Passed, Score, ChooseCartridge, closeGame, Yes, No, RateMenu;
    // The rating prompt's buttons: its own controller labels them.
    engine::Ref<engine::UIText> YesBtn, NoBtn;

    static constexpr const char* kRateRussian =
        "Понравилась игра? Напишите отзыв и поставьте хорошую оценку!";
    static constexpr const char* kRateEnglish = "Enjoying the game? How about giving us a positive review?";

    void start() override;
};

} // namespace game
