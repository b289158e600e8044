#pragma once
// The root of a UI tree. Its children are laid out in canvas units: the
// reference resolution is scaled to fit the game area (the letterboxed part of
// the window), and the canvas is then widened or heightened to cover the whole
// area, so a control anchored to an edge sits on the real edge of a 20:9 phone
// while a layout made for the reference box always fits.
#include "engine/core/Object.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortOrder = 0; // higher canvases are drawn over lower ones and get the pointer first

    // Screen pixels per canvas unit in the current game area.
    float scale() const;
    // The canvas rectangle in canvas units (at least the reference box).
    Vec2 size() const;

protected:
    void engineEnable() override;
    void engineDisable() override;
    void engineDetach() override;
};

} // namespace engine
