/*
 * Hands the clip to the backend's music loop when the object is built active and enabled, or is
 * activated later; deactivation leaves the loop playing.
 */
#include "engine/sound/music.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"

namespace engine {

const TypeRegistration<Music> registration("Music");

void Music::describe(TypeBuilder<Music>& type) { type.field("clip", &Music::clip); }

void Music::on_built() {
    if (object().active_in_hierarchy() && enabled()) engine().services().audio().play_music(clip);
}

void Music::on_activation_changed(bool active) {
    if (active) engine().services().audio().play_music(clip);
}

} // namespace engine
