#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace engine {

class Object;

// Places the children of its element in cells, row by row from the top left,
// in reference pixels. The children's own anchors are ignored.
class GridLayout final : public Component {
public:
    static void describe(TypeBuilder<GridLayout>& type);

    Vec2 cell_size{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    // Space kept free inside the element's left and top edges.
    Vec2 padding{0.0f, 0.0f};
    // Cells per row; 0 fits as many as the width holds.
    int columns = 0;
    // Grows the element downward from its top edge to hold every row, so a
    // scroll view knows how far it can scroll.
    bool fit_height = true;
    // Each row centred across the element (its left padding unused).
    bool centred = false;
};

// Shows part of `content` (a child element) inside its own rectangle and
// clips what lies outside. Positions run from 0 (the start: top, left) to 1
// (the end: bottom, right).
class ScrollView final : public Component {
public:
    static void describe(TypeBuilder<ScrollView>& type);

    ObjectRef content;
    bool vertical = true;
    bool horizontal = false;
    float vertical_position = 0.0f;
    float horizontal_position = 0.0f;
    // Reference pixels scrolled by one wheel notch.
    float wheel_step = 60.0f;
};

// A titled panel: its element is drawn with a title bar along the top.
class Window final : public Component {
public:
    static void describe(TypeBuilder<Window>& type);

    std::string title;
    float title_size = 30.0f;
    float bar_height = 56.0f;
    Vec4 bar_color{0.18f, 0.22f, 0.32f, 1.0f};
    Vec4 title_color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
