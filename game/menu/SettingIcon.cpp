/*
 * Picks the toggle's picture from the stored value every frame, so a changed setting needs no
 * notification.
 */
#include "game/menu/SettingIcon.h"

#include "engine/prefs/PrefStore.h"
#include "engine/ui/UIImage.h"

namespace game {

void SettingIcon::update() {
    if (engine::UIImage* img = image.get())
        img->texture = engine::PrefStore::instance().getString(key) == "00" ? offTexture : onTexture;
}

} // namespace game
