/*
 * Writes the panel's labels from the string table, skipping unset ones; running it at both awake
 * and start just writes them again.
 */
#include "game/localisation/ADSLocalisation.h"

#include "engine/ui/UIText.h"
#include "game/localisation/Localisation.h"

namespace game {

void ADSLocalisation::bind() {
    if (engine::UIText* t = adsYesBtn.get()) t->text = Localisation::GetString("Yes");
    if (engine::UIText* t = adsNoBtn.get()) t->text = Localisation::GetString("No");
    if (engine::UIText* t = adsMenu.get()) t->text = Localisation::GetString("WatchADS");
}

} // namespace game
