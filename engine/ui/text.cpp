/*
 * Registers the text component and ties its data field names to members. Reading align accepts a
 * plain string here, with no check of its value.
 */
#include "engine/ui/text.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Text> registration("Text");

void Text::describe(TypeBuilder<Text>& type) {
    type.field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold)
        .field("outline", &Text::outline)
        .field("outline_width", &Text::outline_width);
}

} // namespace engine
