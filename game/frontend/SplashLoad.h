#pragma once
// Scene 0: fixes the language of the string tables from the device language,
// shows the Russian or the English splash picture and opens the main menu
// three seconds later.
#include "engine/core/Behaviour.h"

namespace game {

class SplashLoad : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> EngSplash, RuSplash; // set in the scene

    static constexpr double kSplashSeconds = 3;

    void start() override;
    engine::Sequence WaitAndLoadMenu();

    // Russian, Ukrainian and Belarusian devices get the Russian picture.
    static bool russianSplash(const std::string& deviceLanguage);
};

} // namespace game
