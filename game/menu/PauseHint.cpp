/*
 * Fills a localised template with the bound key and pad labels and writes it to the text object.
 * The text is rebuilt on enabling and when update sees a new bindings version, so a language
 * change alone doesn't trigger a rebuild.
 */
#include "game/menu/PauseHint.h"

#include "engine/core/Log.h"
#include "engine/input/Bindings.h"
#include "engine/render/Sprite.h"
#include "game/localisation/Localisation.h"
#include "game/menu/ControlsPanel.h"

namespace game {

namespace {
// A table whose line lacks a name gets it added at the end, with a log line:
// the player still reads which key and button resume.
std::string fill(std::string text, const std::string& what, const std::string& with) {
    // Only the first occurrence is replaced: "{key} or {pad}" with "P" for "{key}" gives "P or
    // {pad}".
    const auto at = text.find(what);
    if (at == std::string::npos) {
        engine::Log::error("pause hint: the string table's PauseHint has no " + what);
        return text + " " + with;
    }
    return text.replace(at, what.size(), with);
}
} // namespace

std::string PauseHint::line() {
    using engine::Action;
    const engine::Bindings& b = engine::Bindings::instance();
    std::string keys;
    for (int slot = 0; slot < engine::Bindings::kKeySlots; ++slot) {
        const std::string& k = b.key(Action::Pause, slot);
        if (k.empty()) continue;
        // Empty slots were skipped above, so the separator only ever falls between two labels.
        if (!keys.empty()) keys += " / ";
        keys += ControlsPanel::keyLabel(k);
    }
    if (keys.empty()) keys = ControlsPanel::keyLabel("");
    return fill(fill(Localisation::GetString("PauseHint"), "{key}", keys), "{pad}",
                ControlsPanel::padLabel(b.pad(Action::Pause)));
}

void PauseHint::onEnable() { refresh(); }

void PauseHint::update() {
    // shownFor_ starts at 0, which could match a real version; shown_ forces the first write
    // regardless.
    if (!shown_ || shownFor_ != engine::Bindings::instance().version()) refresh();
}

void PauseHint::refresh() {
    engine::TextMesh* t = text.get();
    if (!t) {
        engine::Log::error("pause hint: no text to write on");
        // Disabled so that update doesn't log the same error again every frame.
        setEnabled(false);
        return;
    }
    t->text = line();
    shownFor_ = engine::Bindings::instance().version();
    shown_ = true;
}

} // namespace game
