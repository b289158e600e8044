/*
 * Swaps the label's authored key for its text once, then sets the font; translated_ keeps the
 * second bind from looking the translation up as a key.
 */
#include "game/localisation/LocalisedUIText.h"

#include "engine/ui/UIText.h"

namespace game {

void LocalisedUIText::bind() {
    engine::UIText* text = gameObject()->getComponent<engine::UIText>();
    CurrentText = text;
    if (!text) return;
    if (!translated_) {
        text->text = Localisation::GetString(text->text);
        translated_ = true;
    }
    for (const auto& s : AdditionalSettingForUIText)
        if (s.Language == Localisation::CurrentLanguage && !s.FontFile.empty()) text->font = s.FontFile;
}

} // namespace game
