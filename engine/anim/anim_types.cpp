/*
 * Makes Animator loadable from scene data, its controller through a reader of its own, and adds an
 * AnimationSystem to scenes.
 */
#include "engine/anim/anim_types.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"

namespace engine {

void register_anim_types(Registry& r) {
    // The controller reader keeps this pointer, so the registry has to outlive it and stay at its
    // address.
    const Registry* registry = &r;
    r.add<Animator>("Animator")
        .field("speed", &Animator::speed)
        .field("apply_root_motion", &Animator::apply_root_motion)
        .field_custom("controller", [registry](Animator& a, const Json& j, RefSink& refs) {
            return a.load_controller(j, *registry, refs);
        });
}

void install_animation(Engine& engine) {
    engine.add_system_installer([](Scene& scene) { scene.add_system(std::make_unique<AnimationSystem>()); });
}

} // namespace engine
