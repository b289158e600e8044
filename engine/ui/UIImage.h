#pragma once
// A picture stretched over its rectangle, or a plain tinted rectangle when it
// has no texture (backdrops, dimmers). Panels and buttons use a 9-slice
// border: the corners keep their size, the edges and the middle stretch.
#include <string>

#include "engine/render/Animator.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

// Widths of the fixed border, in texels of the picture.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

class UIImage : public UIGraphic, public AnimatedPicture {
public:
    UIImage() = default;
    explicit UIImage(const std::string& assetPath) { setTexture(assetPath); }

    void setTexture(const std::string& assetPath);
    void setTexture(int id) { texture = id; }

    int texture = -1;       // -1: a plain rectangle in `color`
    SliceBorder border;     // empty: the picture is simply stretched
    // Canvas units per border texel; our screen art is drawn 4 canvas pixels
    // per art pixel, so borders keep the art's own thickness by default.
    float borderScale = 4;
    bool fillCenter = true;
    bool preserveAspect = false; // fit the whole picture inside, centred (not with a border)
    // Written by a Button's sprite swap; -1 shows `texture`.
    int overrideTexture = -1;

    int shownTexture() const { return overrideTexture >= 0 ? overrideTexture : texture; }
    void appendDraw(const UiFrame& f, DrawList& list) const override;
    void showFrame(int id) override { texture = id; }
};

} // namespace engine
