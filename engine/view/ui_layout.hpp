#pragma once

#include "engine/core/math.hpp"

#include <vector>

namespace engine {

class Object;
class Scene;

// Where every shown user-interface element lies this frame, in window pixels
// with y up and the origin at the bottom left. Rendering draws the elements
// in order; pointer input tests them back to front.
//
// An element's rectangle comes from its UiRect within its parent's; the
// object's local transform adds an offset (x, y in reference pixels), a turn
// about z and a scale, all about the pivot, and passes them on to children.
// An object under a canvas without a UiRect fills its parent.
struct UiElement {
    Object* object = nullptr;
    // The rectangle in its own unturned frame, from (0, 0) to size.
    Vec2 size{0.0f};
    // From that frame to window pixels.
    glm::mat3 to_window{1.0f};
    // Window pixels per reference pixel, for text and knob travel.
    float pixel_scale = 1.0f;
    // Index into UiFrame::clips, or -1 when nothing clips it.
    int clip = -1;
    // How far a scroll view's content reaches past it, in window pixels.
    Vec2 overflow{0.0f};
    // The canvas's opacity, over the element's own colours.
    float alpha = 1.0f;
};

struct UiClip {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
};

struct UiFrame {
    Vec2 window_size{0.0f};
    std::vector<UiElement> elements;
    std::vector<UiClip> clips;

    const UiElement* find(const Object& object) const;
    // Inside the element's rectangle and its clip.
    bool contains(const UiElement& e, Vec2 window_point) const;
    // A corner of the element in window pixels (0..1 across, 0..1 up).
    Vec2 point(const UiElement& e, Vec2 fraction) const;
};

// Window pixels per reference pixel of a canvas: a blend, in log space, of
// the width and height ratios by `match` (0 width, 1 height).
float canvas_scale(Vec2 reference_size, float match, Vec2 window_size);

UiFrame layout_ui(const Scene& scene, Vec2 window_size);

} // namespace engine
