#include "game/frontend/SplashLoad.h"

#include "engine/app/App.h"
#include "engine/core/World.h"
#include "game/localisation/Localisation.h"
#include "game/names/SceneId.h"

namespace game {

bool SplashLoad::russianSplash(const std::string& device) {
    return device == "Russian" || device == "Ukrainian" || device == "Belarusian";
}

void SplashLoad::start() {
    // A phone call or a switch to another app does not stop the game's clock.
    engine::Application::setRunInBackground(true);
    const std::string device = engine::Application::deviceLanguage();
    Localisation::CurrentLanguage = Localisation::languageForDevice(device);
    // Nothing should have read the table yet; if something did, it read the
    // wrong one.
    if (Localisation::LanguageLoaded) Localisation::LoadLanguage();
    const bool ru = russianSplash(device);
    if (engine::GameObject* o = RuSplash.get()) o->setActive(ru);
    if (engine::GameObject* o = EngSplash.get()) o->setActive(!ru);
    startSequence(WaitAndLoadMenu());
}

engine::Sequence SplashLoad::WaitAndLoadMenu() {
    co_await engine::seconds(kSplashSeconds);
    loadScene(SceneId::Menu);
}

} // namespace game
