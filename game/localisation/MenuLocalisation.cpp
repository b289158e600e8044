#include "game/localisation/MenuLocalisation.h"

#include "engine/app/App.h"
#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"

namespace game {

namespace {
void put(const engine::Ref<engine::UIText>& label, const char* key) {
    if (engine::UIText* t = label.get()) t->text = Localisation::GetString(key);
}
} // namespace

void MenuLocalisation::start() {
    put(closeGame, "CloseGame");
    put(Yes, "Yes");
    put(No, "No");
    // The rating plea is written for the two audiences we know best; it goes
    // by the device itself, not by the table the splash chose.
    if (engine::UIText* t = RateMenu.get()) {
        const std::string device = engine::Application::deviceLanguage();
        const bool russian = device == "Russian" || device == "Belarusian" || device == "Ukrainian";
        t->text = russian ? kRateRussian : kRateEnglish;
    }
    put(Sound, "Sound");
    put(Vibro, "Vibro");
    put(Passed, "Passed");
    put(Score, "Score");
    put(ChooseCartridge, "SelectCartridge");
}

} // namespace game
