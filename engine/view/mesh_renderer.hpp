#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/image.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int k_primitive_count = 6;

// "box", "sphere", "capsule", "cylinder", "cone" or "plane".
std::optional<Primitive> primitive_from_name(std::string_view name);

// The pattern a surface is shaded with, laid out in world units so that
// neighbouring blocks of one material meet without a seam.
enum class Material { Plain, Earth, Stone, Sand, Snow, Wood, Metal, Lava, Rock };
inline constexpr int k_material_count = 9;

// "plain", "earth", "stone", "sand", "snow", "wood", "metal", "lava" or "rock".
std::optional<Material> material_from_name(std::string_view name);

// Draws one primitive with the object's world matrix. Sizes at scale 1: box a
// unit cube, sphere diameter 1, cylinder and cone diameter 1 and height 1
// (cone apex up), capsule diameter 1 and height 2, plane 1 by 1 in x and z
// facing up (seen from both sides). All are centred on the object.
class MeshRenderer final : public Component {
public:
    static void describe(TypeBuilder<MeshRenderer>& type);

    // Written by name in scene files; an unknown name fails the load.
    Primitive primitive = Primitive::Box;
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // File under assets/textures/, multiplied by the colour; empty for none.
    std::string texture;
    // A picture made at run time, drawn in place of `texture` while set.
    std::shared_ptr<const Picture> main_texture;
    // Texture repeats across the surface.
    Vec2 tiling{1.0f, 1.0f};
    // Lit by the scene's light, or drawn in its flat colour (backgrounds).
    bool lit = true;
    // Drops a soft round shadow on the ground below.
    bool cast_shadow = false;
    // Written by name; an unknown name fails the load.
    Material material = Material::Plain;
    // A box's top lip (grass, a snow cap) in this colour; none while its
    // alpha is 0. Its depth follows the surface: blades of grass, drifts.
    Vec4 edge_color{0.0f};
};

} // namespace engine
