#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace engine {

// Root of a screen-space user interface. Layout is in reference pixels and
// scaled to the window so a phone layout keeps its shape at any size.
class Canvas final : public Component {
public:
    static void describe(TypeBuilder<Canvas>& type);
    bool listed_by_scene() const override { return true; }

    Vec2 reference_size{1280.0f, 720.0f};
    // 0 matches the window's width, 1 its height.
    float match = 0.5f;
    int sort_order = 0;
    // Over every element under it: 0 hides them from sight, not from the pointer.
    float alpha = 1.0f;
    // Played when a button under it is clicked (a sound under assets/sounds/); empty: none.
    std::string click_sound;
};

// Where a user-interface element sits in its parent's rectangle: anchors as
// fractions of the parent, a pivot within the element, an offset and a size
// in reference pixels (added to the anchors' span when they differ).
class UiRect final : public Component {
public:
    static void describe(TypeBuilder<UiRect>& type);

    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
};

} // namespace engine
