#pragma once
// Something a canvas draws: an image or a text. Graphics are also what the
// pointer hits; a graphic with raycastTarget off is seen but not touched.
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UIGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Written by a Button's colour transition; multiplies `color` when drawn,
    // so the game's own colour changes and the button's look do not fight.
    Color transitionTint = Color::white();

    // Appends this graphic's draw commands for an object framed by `f`.
    virtual void appendDraw(const UiFrame& f, DrawList& list) const = 0;

protected:
    Color drawColor() const {
        return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
                color.a * transitionTint.a};
    }
};

} // namespace engine
