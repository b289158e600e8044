#include "game/localisation/LocalisedString.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace game {

void LocalisedString::bind(bool last) {
    engine::TextMesh* mesh = gameObject()->getComponent<engine::TextMesh>();
    CurrentTextMesh = mesh;
    if (!mesh) {
        if (last) engine::Log::error("LocalisedString on \"" + gameObject()->name() + "\" has no text mesh");
        return;
    }
    if (!translated_) {
        mesh->text = Localisation::GetString(mesh->text);
        translated_ = true;
    }
    // In array order, so a later entry for the same language wins. The font
    // carries its own glyph pages here, so there is no material to swap.
    for (const AdditionalSettingForLanguage& s : AdditionalSettingForLanguages) {
        if (s.Language != Localisation::CurrentLanguage) continue;
        // A zero size is an unfilled entry, not a wish for invisible text.
        if (s.FontSize > 0) mesh->height = static_cast<float>(s.FontSize);
        if (!s.FontFile.empty()) mesh->font = s.FontFile;
    }
}

} // namespace game
