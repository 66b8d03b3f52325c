/*
 * Registers the mesh component and turns the shape and material names in scene data into enum
 * values. The two custom readers call the lookup functions below and return an error text when a
 * name is unknown; the other fields are bound straight to members.
 */
#include "engine/view/mesh_renderer.hpp"

#include "engine/scene/registry.hpp"

#include <utility>

namespace engine {

const TypeRegistration<MeshRenderer> registration("MeshRenderer");

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.field_custom("primitive",
                      [](MeshRenderer& m, const Json& j, RefSink&) -> std::string {
                          // A value that is not a string takes the same path as an unknown name:
                          // the error is returned and the member keeps its earlier value. An empty
                          // string reports success.
                          const auto kind = j.is_string() ? primitive_from_name(j.get<std::string>()) : std::nullopt;
                          if (!kind) return "expected box, sphere, capsule, cylinder, cone or plane";
                          m.primitive = *kind;
                          return {};
                      })
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("tiling", &MeshRenderer::tiling)
        .field("lit", &MeshRenderer::lit)
        .field("cast_shadow", &MeshRenderer::cast_shadow)
        .field_custom("material",
                      [](MeshRenderer& m, const Json& j, RefSink&) -> std::string {
                          const auto kind = j.is_string() ? material_from_name(j.get<std::string>()) : std::nullopt;
                          if (!kind) return "expected plain, earth, stone, sand, snow, wood, metal, lava or rock";
                          m.material = *kind;
                          return {};
                      })
        .field("edge_color", &MeshRenderer::edge_color);
}

// The match is exact, including case: "box" is found, "Box" gives nullopt.
std::optional<Primitive> primitive_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, Primitive> k_names[] = {
        {"box", Primitive::Box},           {"sphere", Primitive::Sphere}, {"capsule", Primitive::Capsule},
        {"cylinder", Primitive::Cylinder}, {"cone", Primitive::Cone},     {"plane", Primitive::Plane},
    };
    for (const auto& [n, kind] : k_names)
        if (n == name) return kind;
    return std::nullopt;
}

std::optional<Material> material_from_name(std::string_view name) {
    // A name's position is its enum value, so the order must follow Material: "sand" is at index 3
    // and becomes the Material with value 3. More names than k_material_count do not compile;
    // fewer would leave empty entries that an empty name matches.
    static constexpr std::string_view k_names[k_material_count] = {"plain", "earth", "stone", "sand", "snow",
                                                                   "wood",  "metal", "lava",  "rock"};
    for (int k = 0; k < k_material_count; ++k)
        if (k_names[k] == name) return static_cast<Material>(k);
    return std::nullopt;
}

} // namespace engine
