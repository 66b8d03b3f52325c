/*
 * Casts up to three rays each update to tell whether the bear stands before a low opening, and
 * shows or hides the cue to match. They run from cheap refusal to final proof: ground below, an
 * obstacle at head height, then free space at half height, with the side taken from
 * ThirdPersonCharacter::kanan.
 */
#include "game/player/low_ceiling_cue.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/ThirdPersonCharacter.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<low_ceiling_cue> registration("low_ceiling_cue");

void low_ceiling_cue::describe(engine::TypeBuilder<low_ceiling_cue>& type) {
    type.field("cue", &low_ceiling_cue::cue).field("reach", &low_ceiling_cue::reach);
}

void low_ceiling_cue::start() {
    // Without a capsule m_head stays 0, which m_ceiling_ahead answers with false, so the cue stays
    // hidden.
    if (const auto* body = object().get<engine::CapsuleCollider>()) m_head = body->top_above_origin();
    set_shown(*this, cue, false);
}

void low_ceiling_cue::update() {
    const bool ahead = m_ceiling_ahead();
    // Acts only on a change of state, not every frame.
    if (cue && cue->active_self() != ahead) set_shown(*this, cue, ahead);
}

bool low_ceiling_cue::m_ceiling_ahead() {
    auto* world = engine::physics_world(scene());
    if (!world || m_head <= 0.0f) return false;
    const engine::Vec3 feet = transform().position();
    engine::RaycastHit hit;
    constexpr float k_ground_below = 0.4f;
    // Starting 0.1 above the feet and reaching 0.4, the ray accepts ground down to 0.3 below them.
    if (!world->raycast(feet + engine::k_up * 0.1f, -engine::k_up, k_ground_below, hit)) return false;
    const engine::Vec3 ahead{ThirdPersonCharacter::kanan ? 1.0f : -1.0f, 0.0f, 0.0f};
    // What the bear meets standing, just under its head...
    if (!world->raycast(feet + engine::k_up * (m_head - 0.1f), ahead, reach, hit)) return false;
    // ...with room under it at half its height: a crawl, not a wall.
    constexpr float k_room_beyond = 0.5f;
    // With an obstacle met at 2.0 the lower ray runs to 2.5; a wall that also fills half height
    // stops it, and the cue stays off.
    return !world->raycast(feet + engine::k_up * (m_head * 0.5f), ahead, hit.distance + k_room_beyond, hit);
}

} // namespace game
