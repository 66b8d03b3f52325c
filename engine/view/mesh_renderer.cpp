#include "engine/view/mesh_renderer.hpp"

#include <utility>

namespace engine {

std::optional<Primitive> primitive_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, Primitive> k_names[] = {
        {"box", Primitive::Box},           {"sphere", Primitive::Sphere}, {"capsule", Primitive::Capsule},
        {"cylinder", Primitive::Cylinder}, {"cone", Primitive::Cone},     {"plane", Primitive::Plane},
    };
    for (const auto& [n, kind] : k_names)
        if (n == name) return kind;
    return std::nullopt;
}

} // namespace engine
