#pragma once
// The icon on a setting's toggle in the menu: its "on" or "off" picture as
// the stored setting says ("00" is off; a setting never stored counts as on).
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class UIImage;
}

namespace game {

class SettingIcon : public engine::Behaviour {
public:
    std::string key;                      // "Sound", "Vibro", "Buttons"
    int onTexture = -1, offTexture = -1;  // set in the scene
    engine::Ref<engine::UIImage> image;

    void update() override;
};

} // namespace game
