#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// A view into the scene. The object tagged "MainCamera" with an enabled
// camera is the scene's main camera.
class Camera final : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);
    bool listed_by_scene() const override { return true; }

    float field_of_view = 60.0f; // vertical, degrees
    float near_plane = 0.1f;
    float far_plane = 500.0f;
    Vec4 background{0.45f, 0.68f, 0.92f, 1.0f};
    // Sky gradient: background at the top, this colour at the horizon.
    Vec4 horizon{0.86f, 0.92f, 0.98f, 1.0f};
    // Distance fog: what lies farther than `fog_start` fades toward the
    // horizon colour, wholly at `fog_end`; none while the end is not beyond
    // the start.
    float fog_start = 24.0f;
    float fog_end = 150.0f;
    // Whether the sun's shadow map is drawn for this view; a view with
    // nothing to shade (a screen's backdrop) spares its cost.
    bool shadows = true;
    // Width over height of the view it is shown in: the window keeps it to
    // its own shape. Not a scene field.
    float aspect = 16.0f / 9.0f;
};

} // namespace engine
