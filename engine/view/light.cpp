/*
 * Exposes the light's colour, strength and ambient colour as named fields; no shading is computed
 * here.
 */
#include "engine/view/light.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Light> registration("Light");

void Light::describe(TypeBuilder<Light>& type) {
    type.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

} // namespace engine
