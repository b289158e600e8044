#pragma once
// Where a UI object sits inside its parent, in canvas units with y up.
//
// The anchors pick a box in the parent rectangle (fractions 0..1 of it); the
// object's rectangle is that box grown by `sizeDelta`, with its pivot placed at
// the pivot's spot of the box moved by the anchored position. Equal anchors
// give a fixed-size rectangle; anchors 0 and 1 stretch it with the parent.
//
// The anchored position is the object's local position (x, y), so moving a UI
// object with setLocalPosition or translate moves its rectangle. The object's
// scale scales the rectangle (and its children) about the pivot; rotation is
// not used by the UI.
#include "engine/core/Object.h"

namespace engine {

class Canvas;

// Maps an object's own space (origin at its pivot, unscaled canvas units, y up)
// to its canvas and on to the screen.
struct UiFrame {
    Rect rect;               // own rectangle in own space
    Vec2 scale{1, 1};        // own space -> canvas units
    Vec2 offset;             //   canvas = offset + p * scale
    Rect area;               // the game area on screen, pixels, top-left origin
    float pixelsPerUnit = 1; // canvas unit -> screen pixels
    const Canvas* canvas = nullptr;

    Vec2 toCanvas(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    Vec2 toScreen(Vec2 p) const;
    // False when the object is scaled to nothing.
    bool fromScreen(Vec2 screen, Vec2& local) const;
    Rect canvasRect() const;  // lower-left origin, canvas units
    Rect screenRect() const;  // top-left origin, pixels
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // Shorthands for scene data.
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Fixed-size box with anchors and pivot at `where` (0..1 of the parent).
    void place(Vec2 where, Vec2 position, Vec2 size);
    // Stretched over the parent, inset by `inset` canvas units on every side.
    void stretch(float inset = 0);

    // Own rectangle relative to the pivot (x, y = lower-left), unscaled.
    Rect rect() const;
    Vec2 size() const { const Rect r = rect(); return {r.w, r.h}; }
    // In canvas units (lower-left origin) and in screen pixels (top-left
    // origin), scale included. Empty when the object is under no live canvas.
    Rect canvasRect() const;
    Rect screenRect() const;
    // A screen point in own space: relative to the pivot, canvas units, y up.
    // False when the object is under no live canvas or is scaled to nothing.
    bool screenPointToLocal(Vec2 screenPx, Vec2& localOut) const;
    bool contains(Vec2 screenPx) const;

    // The frame of any object under a canvas (objects without a RectTransform
    // take their parent's). False when no live canvas is above it.
    static bool frameOf(const GameObject* o, UiFrame& out);
    // The frame of a canvas's own object, laid out in a game area.
    static UiFrame rootFrame(const Canvas& canvas, Rect area);
    // The frame of a child, given its parent's.
    static UiFrame childFrame(const UiFrame& parent, const GameObject* child);
};

// An object with a RectTransform, for scene builders.
GameObject* createUiObject(World& world, const std::string& name, GameObject* parent);

} // namespace engine
