/*
 * Turns the object to face the target's current position on every update, so it follows a moving
 * target; without a target its rotation is left alone.
 */
#include "game/enemies/weapon_lookat.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<weapon_lookat> registration("weapon_lookat");

void weapon_lookat::describe(engine::TypeBuilder<weapon_lookat>& type) { type.field("target", &weapon_lookat::target); }

void weapon_lookat::update() {
    if (has_ref(*this, target)) transform().look_at(target->transform().position());
}

} // namespace game
