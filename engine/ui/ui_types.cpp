/*
 * Adds the canvas, rectangle, button, text, image and joystick types, with their named fields, to
 * a registry passed in by the caller. Button handler lists need a custom reader, since their
 * scripts and operations are looked up in that same registry. The joystick's direction limits are
 * here as well.
 */
#include "engine/ui/ui_types.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>

namespace engine {

// Each axis is clamped by itself, so (2, 0) becomes (1, 0) while (1, 1) stays, with length about
// 1.41. With a dead zone of 0.1, (0.06, 0.06) has length about 0.085 and becomes zero.
void Joystick::set_direction(Vec2 d) {
    d = glm::clamp(d, Vec2(-1.0f), Vec2(1.0f));
    if (glm::length(d) < dead_zone) d = Vec2(0.0f);
    m_direction = d;
}

void register_ui_types(Registry& r) {
    r.add<Canvas>("Canvas")
        .field("reference_size", &Canvas::reference_size)
        .field("match", &Canvas::match)
        .field("sort_order", &Canvas::sort_order);
    r.add<UiRect>("UiRect")
        .field("anchor_min", &UiRect::anchor_min)
        .field("anchor_max", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("position", &UiRect::position)
        .field("size", &UiRect::size);
    const Registry* reg = &r;
    // Builds one reader per handler list; the member pointer picks the list to fill.
    auto bindings = [reg](std::vector<ButtonBinding> Button::*list) {
        return [reg, list](Button& b, const Json& j, RefSink& refs) {
            return Button::read_bindings(b.*list, j, refs, *reg);
        };
    };
    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normal_color", &Button::normal_color)
        .field("hover_color", &Button::hover_color)
        .field("pressed_color", &Button::pressed_color)
        .field("disabled_color", &Button::disabled_color)
        .field_custom("on_click", bindings(&Button::on_click))
        .field_custom("on_press", bindings(&Button::on_press))
        .field_custom("on_release", bindings(&Button::on_release));
    r.add<Text>("Text")
        .field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold);
    r.add<Image>("Image")
        .field("color", &Image::color)
        .field("picture", &Image::picture_file)
        .field("shape", &Image::shape);
    r.add<Joystick>("Joystick").field("dead_zone", &Joystick::dead_zone).field("range", &Joystick::range);
}

} // namespace engine
