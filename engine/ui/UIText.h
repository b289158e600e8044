#pragma once
// A UTF-8 label laid out in its rectangle. It is rasterised at its size on
// screen (fontSize canvas units times the canvas scale), so it is crisp at
// every resolution; the rendered texture is cached by the font cache.
#include <string>

#include "engine/render/Fonts.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class UIText : public UIGraphic {
public:
    UIText() { raycastTarget = false; }
    explicit UIText(std::string t) : UIText() { text = std::move(t); }

    std::string text;
    std::string font;           // asset path; empty: Fonts::defaultFont at drawing time
    float fontSize = 36;        // canvas units (the em size)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;           // break lines to the rectangle's width
    Color outlineColor = Color::clear(); // alpha 0: no outline
    float outlineWidth = 2;     // canvas units
    Color shadowColor = Color::clear();  // alpha 0: no shadow
    Vec2 shadowOffset{3, -3};   // canvas units, y up
    // When above 0, the raster size is rounded to a multiple of this many
    // pixels (at least one). Bastion Pixel draws its pixels at 1/12 em, so 12
    // keeps them square and sharp at the price of a slightly different size.
    int sizeStep = 0;
    // With `wrap` off: a line wider than the rectangle is drawn a size (a
    // sizeStep, or a pixel) smaller, and again, down to half its size, so a
    // long translation keeps to its strip instead of running over its edge.
    bool shrinkToFit = false;

    const std::string& fontPath() const { return font.empty() ? Fonts::defaultFont : font; }
    // Pixel size the text is rasterised at inside frame `f`.
    int pixelSize(const UiFrame& f) const;
    // Texture of the text as drawn in frame `f` (-1 if nothing to draw).
    int renderedTexture(const UiFrame& f) const;
    void appendDraw(const UiFrame& f, DrawList& list) const override;
};

} // namespace engine
