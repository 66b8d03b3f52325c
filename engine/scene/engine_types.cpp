#include "engine/scene/registry.hpp"

#include "engine/anim/anim_types.hpp"
#include "engine/core/camera.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/sound/audio_source.hpp"
#include "engine/ui/ui_types.hpp"
#include "engine/view/follow_target.hpp"
#include "engine/view/view_types.hpp"

namespace engine {

void register_engine_types(Registry& r) {
    r.add<Camera>("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near", &Camera::near_plane)
        .field("far", &Camera::far_plane)
        .field("background", &Camera::background)
        .field("horizon", &Camera::horizon)
        .field("audio_listener", &Camera::audio_listener);
    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake);
    r.add<FollowTarget>("FollowTarget")
        .field("target", &FollowTarget::target)
        .field("offset", &FollowTarget::offset)
        .field("smooth_time", &FollowTarget::smooth_time)
        .field("look_height", &FollowTarget::look_height)
        .field("follow_z", &FollowTarget::follow_z);
    register_ui_types(r);
    register_physics_types(r);
    register_anim_types(r);
    register_view_types(r);
}

void install_engine_systems(Engine& engine) {
    install_physics(engine);
    install_animation(engine);
}

} // namespace engine
