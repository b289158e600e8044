#pragma once
// A UI label whose authored text is a key of the string table; when the object
// starts it shows the translation, in the font set for the current language.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/localisation/Localisation.h"

namespace engine {
class UIText;
}

namespace game {

struct AdditionalSettingForUIText {
    Languages Language = Languages::Undefined;
    std::string FontFile; // font asset path; empty keeps the font
};

class LocalisedUIText : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> CurrentText;
    std::vector<game::AdditionalSettingForUIText> AdditionalSettingForUIText; // set in the scene

    void start() override;
};

} // namespace game
