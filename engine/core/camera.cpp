/*
 * Registers Camera by name and ties scene keys to its members. The keys "near" and "far" fill
 * near_plane and far_plane; a member left out of describe, like aspect, gets no key.
 */
#include "engine/core/camera.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Camera> registration("Camera");

void Camera::describe(TypeBuilder<Camera>& type) {
    type.field("field_of_view", &Camera::field_of_view)
        .field("near", &Camera::near_plane)
        .field("far", &Camera::far_plane)
        .field("background", &Camera::background)
        .field("horizon", &Camera::horizon)
        .field("fog_start", &Camera::fog_start)
        .field("fog_end", &Camera::fog_end)
        .field("shadows", &Camera::shadows);
}

} // namespace engine
