/*
 * Fills a registry by running each enlisted type's own add function, and hands an engine four
 * installers that build new systems for the scene they are given.
 */
#include "engine/scene/registry.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/view/ui_navigator.hpp"

namespace engine {

void register_all_types(Registry& registry) {
    for (const EnlistedType& type : enlisted_types()) type.add_to(registry, type.name);
}

// build_scene_from_document runs its installers before the first object is made, so a system's
// constructor sees a scene without the file's objects.
void install_engine_systems(Engine& engine) {
    engine.add_system_installer([](Scene& s) { s.add_system(std::make_unique<PhysicsWorld>(s)); });
    engine.add_system_installer([](Scene& s) { s.add_system(std::make_unique<AnimationSystem>()); });
    engine.add_system_installer([](Scene& s) { s.add_system(std::make_unique<ParticleSystem>(s)); });
    engine.add_system_installer([](Scene& s) { s.add_system(std::make_unique<UiNavigator>(s)); });
}

} // namespace engine
