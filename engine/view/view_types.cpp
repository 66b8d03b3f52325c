/*
 * Tells the registry which members of the view components can be set by name. Each add call starts
 * a type and the chained calls bind names to its members; primitive alone has its own reader, as
 * its value is a word that must be turned into a kind.
 */
#include "engine/view/view_types.hpp"

#include "engine/scene/registry.hpp"
#include "engine/view/layout.hpp"
#include "engine/view/light.hpp"
#include "engine/view/mesh_renderer.hpp"

namespace engine {

void register_view_types(Registry& r) {
    r.add<MeshRenderer>("MeshRenderer")
        .field_custom("primitive",
                      [](MeshRenderer& m, const Json& j, RefSink&) -> std::string {
                          // A value that is not a string ends up like an unknown name, without
                          // being read as one.
                          const auto kind = j.is_string() ? primitive_from_name(j.get<std::string>()) : std::nullopt;
                          // Returned text reports the failure and leaves the primitive as it was;
                          // an empty string means success.
                          if (!kind) return "expected box, sphere, capsule, cylinder, cone or plane";
                          m.primitive = *kind;
                          return {};
                      })
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("tiling", &MeshRenderer::tiling)
        .field("lit", &MeshRenderer::lit)
        .field("cast_shadow", &MeshRenderer::cast_shadow);
    r.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient);
    // With columns at 0 or below, the layout works out the count from the width.
    r.add<GridLayout>("GridLayout")
        .field("cell_size", &GridLayout::cell_size)
        .field("spacing", &GridLayout::spacing)
        .field("padding", &GridLayout::padding)
        .field("columns", &GridLayout::columns)
        .field("fit_height", &GridLayout::fit_height);
    // The layout clamps both positions to 0..1 when it uses them.
    r.add<ScrollView>("ScrollView")
        .field("content", &ScrollView::content)
        .field("vertical", &ScrollView::vertical)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical_position", &ScrollView::vertical_position)
        .field("horizontal_position", &ScrollView::horizontal_position)
        .field("wheel_step", &ScrollView::wheel_step);
    r.add<Window>("Window")
        .field("title", &Window::title)
        .field("title_size", &Window::title_size)
        .field("bar_height", &Window::bar_height)
        .field("bar_color", &Window::bar_color)
        .field("title_color", &Window::title_color);
}

} // namespace engine
