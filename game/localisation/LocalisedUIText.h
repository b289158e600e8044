#pragma once
// A UI label whose authored text is a key of the string table: it shows the
// translation, in the font set for the current language, from the first frame
// it is drawn on. A hidden panel shown from an update is drawn that frame,
// before any start, so the label binds when it wakes (the moment its object is
// first active); start binds again for settings filled in after a wake
// outside a scene's construction, the text is translated only once.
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

    void awake() override { bind(); }
    void start() override { bind(); }

private:
    void bind();
    bool translated_ = false;
};

} // namespace game
