#pragma once
// Keeps the on-screen controls in the size the stored "Buttons" asks for:
// each control's rectangle and picture, and which set of pressed overlays
// can show. Checked every frame, so a change in the menu shows at once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class UIImage;
}

namespace game {

class ControlSize : public engine::Behaviour {
public:
    struct Entry {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::UIImage> image;
        engine::Vec2 normalSize, bigSize;
        int normalTexture = -1, bigTexture = -1;
    };
    std::vector<Entry> controls;
    // Parents of the overlays of each size.
    std::vector<engine::Ref<engine::GameObject>> normalGroups, bigGroups;

    void awake() override { apply(); }
    void update() override { apply(); }
    void apply();

private:
    int applied_ = -1; // 0 normal, 1 big
};

} // namespace game
