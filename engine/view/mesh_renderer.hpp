#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <string>

namespace engine {

// Draws one primitive with the object's world matrix. Sizes at scale 1: box a
// unit cube, sphere diameter 1, cylinder and cone diameter 1 and height 1
// (cone apex up), capsule diameter 1 and height 2, plane 1 by 1 in x and z
// facing up (seen from both sides). All are centred on the object.
class MeshRenderer final : public Component {
public:
    // "box", "sphere", "capsule", "cylinder", "cone" or "plane".
    std::string primitive = "box";
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // File under assets/textures/, multiplied by the colour; empty for none.
    std::string texture;
    // Texture repeats across the surface.
    Vec2 tiling{1.0f, 1.0f};
    // Lit by the scene's light, or drawn in its flat colour (backgrounds).
    bool lit = true;
    // Drops a soft round shadow on the ground below.
    bool cast_shadow = false;
};

} // namespace engine
