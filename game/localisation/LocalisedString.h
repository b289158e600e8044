#pragma once
// A text mesh in the world whose authored text is a key of the string table:
// it shows the translation, with the size and font set for the current
// language (Chinese needs its own font), from the first frame it is drawn on.
// It binds when it wakes and again at start, as LocalisedUIText does.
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

    void awake() override { bind(false); }
    void start() override { bind(true); }

private:
    // `last`: the start, where a missing text mesh is reported.
    void bind(bool last);
    bool translated_ = false;
};

} // namespace game
