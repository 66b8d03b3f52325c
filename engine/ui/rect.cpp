/*
 * Registers the two components under their scene type names and ties each data field to a member.
 * The field names are written out separately from the members, so renaming a member in code leaves
 * the data's key as it was.
 */
#include "engine/ui/rect.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Canvas> canvas_registration("Canvas");
const TypeRegistration<UiRect> rect_registration("UiRect");

void Canvas::describe(TypeBuilder<Canvas>& type) {
    type.field("reference_size", &Canvas::reference_size)
        .field("match", &Canvas::match)
        .field("sort_order", &Canvas::sort_order)
        .field("alpha", &Canvas::alpha)
        .field("click_sound", &Canvas::click_sound);
}

void UiRect::describe(TypeBuilder<UiRect>& type) {
    type.field("anchor_min", &UiRect::anchor_min)
        .field("anchor_max", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size);
}

} // namespace engine
