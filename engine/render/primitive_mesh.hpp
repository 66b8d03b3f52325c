#pragma once

#include "engine/core/math.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int k_primitive_count = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangles wind counter-clockwise seen from outside (right-handed), so the
// cross product of their edges points along the outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

std::optional<Primitive> primitive_from_name(std::string_view name);

// The shapes at the sizes MeshRenderer documents.
MeshData make_primitive(Primitive kind);

} // namespace engine
