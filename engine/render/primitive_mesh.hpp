#pragma once

#include "engine/core/math.hpp"
#include "engine/view/mesh_renderer.hpp"

#include <cstdint>
#include <vector>

namespace engine {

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

// How finely a round shape is cut: coarse for one drawn a few pixels across,
// where its facets cannot be told apart and each triangle still costs.
enum class Detail { Full = 0, Coarse = 1 };
inline constexpr int k_detail_count = 2;

// The shapes at the sizes MeshRenderer documents.
MeshData make_primitive(Primitive kind, Detail detail = Detail::Full);
// The box a shape fills at scale 1.
void primitive_bounds(Primitive kind, Vec3& lo, Vec3& hi);

} // namespace engine
