#pragma once
// A text mesh in the world whose authored text is a key of the string table;
// when the object starts it shows the translation, with the size and font set
// for the current language (Chinese needs its own font).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/localisation/Localisation.h"

namespace engine {
class TextMesh;
}

namespace game {

struct AdditionalSettingForLanguage {
    Languages Language = Languages::Undefined;
    int32_t FontSize = 0; // world units of a line; 0 or less keeps the authored size
    std::string FontFile; // font asset path; empty keeps the font
};

class LocalisedString : public engine::Behaviour {
public:
    std::vector<AdditionalSettingForLanguage> AdditionalSettingForLanguages; // set in the scene
    engine::Ref<engine::TextMesh> CurrentTextMesh;

    void start() override;
};

} // namespace game
