#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// The scene's sun: shines along its object's forward axis. Without one, a
// default light from the upper left front is used.
class Light final : public Component {
public:
    static void describe(TypeBuilder<Light>& type);

    Vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Added to every lit surface, so faces turned away are never black.
    Vec4 ambient{0.42f, 0.45f, 0.52f, 1.0f};
};

} // namespace engine
