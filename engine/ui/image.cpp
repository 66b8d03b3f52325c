/*
 * Exposes an image's colour, picture file and shape as named fields; the run-time override sprite
 * is not among them.
 */
#include "engine/ui/image.hpp"

#include "engine/scene/registry.hpp"

namespace engine {

const TypeRegistration<Image> registration("Image");

void Image::describe(TypeBuilder<Image>& type) {
    type.field("color", &Image::color).field("picture", &Image::picture_file).field("shape", &Image::shape);
}

} // namespace engine
