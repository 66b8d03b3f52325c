/*
 * Registers the grid, scroll view and window components and lists the fields that scene data may
 * set on them. It holds settings only: placing, clipping and drawing are not done by these
 * functions.
 */
#include "engine/view/layout.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

// The three registrations share one namespace, so each needs a variable name of its own.
const TypeRegistration<GridLayout> grid_registration("GridLayout");
const TypeRegistration<ScrollView> scroll_registration("ScrollView");
const TypeRegistration<Window> window_registration("Window");

void GridLayout::describe(TypeBuilder<GridLayout>& type) {
    type.field("cell_size", &GridLayout::cell_size)
        .field("spacing", &GridLayout::spacing)
        .field("padding", &GridLayout::padding)
        .field("columns", &GridLayout::columns)
        .field("fit_height", &GridLayout::fit_height)
        .field("centred", &GridLayout::centred);
}

// Both scroll positions are plain fields without a range check, so data outside 0 to 1 is not
// refused here.
void ScrollView::describe(TypeBuilder<ScrollView>& type) {
    type.field("content", &ScrollView::content)
        .field("vertical", &ScrollView::vertical)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical_position", &ScrollView::vertical_position)
        .field("horizontal_position", &ScrollView::horizontal_position)
        .field("wheel_step", &ScrollView::wheel_step);
}

void Window::describe(TypeBuilder<Window>& type) {
    type.field("title", &Window::title)
        .field("title_size", &Window::title_size)
        .field("bar_height", &Window::bar_height)
        .field("bar_color", &Window::bar_color)
        .field("title_color", &Window::title_color);
}

} // namespace engine
