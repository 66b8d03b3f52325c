/*
 * Turns a wanted direction plus crouch and jump requests into turning, jumping, capsule size and
 * animator values. Move runs the whole chain once per fixed step, and its order matters: the
 * ground check supplies the normal and grounded state that the later steps read. Walking speed is
 * not set there; it comes from the animation's own motion through on_animator_move, while in the
 * air physics carries the body. m_IsGrounded decides which of the two is in charge.
 */
#include "game/player/ThirdPersonCharacter.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/player_audio.hpp"

#include <cmath>

namespace game {

const engine::TypeRegistration<ThirdPersonCharacter> registration("ThirdPersonCharacter");

void ThirdPersonCharacter::describe(engine::TypeBuilder<ThirdPersonCharacter>& type) {
    type.field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
        .op("presses_sword", &ThirdPersonCharacter::presses_sword)
        .op("release_sword", &ThirdPersonCharacter::release_sword)
        .op("to_crouch", &ThirdPersonCharacter::to_crouch);
}

namespace {

using engine::Vec3;

// A zero normal (nothing hit yet) leaves the vector as it is.
Vec3 project_on_plane(const Vec3& v, const Vec3& normal) {
    // Dividing by the squared length lets the normal have any length, not just 1.
    const float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / n2);
}

} // namespace

void ThirdPersonCharacter::start() {
    m_Animator = object().get<engine::Animator>();
    m_Rigidbody = object().get<engine::Rigidbody>();
    m_Capsule = object().get<engine::CapsuleCollider>();
    m_world = engine::physics_world(scene());
    if (!m_Animator || !m_Rigidbody || !m_Capsule || !m_world) {
        engine().log().error("ThirdPersonCharacter on \"" + object().path() +
                             "\" needs a Rigidbody, a CapsuleCollider and an Animator on its object; it stays still");
        // A null body is the off switch that Move and on_animator_move test before touching the
        // other parts.
        m_Rigidbody = nullptr;
        return;
    }
    m_CapsuleHeight = m_Capsule->height;
    m_CapsuleCenter = m_Capsule->center;
    // Only the motor's turn rotates the character.
    m_Rigidbody->set_freeze_rotation(true, true, true);
    // Jumps shorten the working distance, so the scene's value is kept for the way down.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
    if (!m_Rigidbody) return;
    // A diagonal such as (1, 0, 1) has length 1.41 and is cut to 1; shorter input keeps its
    // length, so a slow walk stays slow.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move = transform().inverse_transform_direction(move);
    m_ground_check();
    move = project_on_plane(move, m_GroundNormal);
    // In the character's own axes, straight ahead gives 0, directly right gives about 1.57, and no
    // input gives 0.
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    m_extra_turn();
    if (m_IsGrounded)
        m_ground_move(crouch, jump);
    else
        m_air_move(jump);
    m_crouch_capsule(crouch);
    m_headroom();
    m_animate(move);
}

void ThirdPersonCharacter::m_ground_check() {
    engine::RaycastHit hit;
    // The ray starts 0.1 above the origin, so it reaches the check distance less 0.1 below it.
    // Right after a jump the distance is 0.1 and the ray ends at the origin, which keeps the
    // ground just left from being found again.
    if (m_world->raycast(transform().position() + engine::k_up * 0.1f, -engine::k_up, m_GroundCheckDistance, hit)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        m_air_jumped = false;
    }
    // A miss leaves the character grounded: only a jump ends that, so a
    // ledge walked off still counts as ground.
    m_Animator->apply_root_motion = true;
}

void ThirdPersonCharacter::m_extra_turn() {
    // Backward movement is clamped to 0 and so turns at the stationary speed.
    const float turn_speed = engine::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, engine::clamp01(m_ForwardAmount));
    // Radians times the turn factor, taken as degrees.
    transform().rotate_about_own_axis(engine::k_up, m_TurnAmount * turn_speed * engine().time().fixed_delta);
}

void ThirdPersonCharacter::m_ground_move(bool crouch, bool jump) {
    // The animator must also be in its "Grounded" state, so a jump pressed during another state is
    // dropped.
    if (!jump || crouch || !m_Animator->current_state_is("Grounded")) return;
    const Vec3 v = m_Rigidbody->velocity();
    const float s = kanan ? 1.0f : -1.0f;
    // The upward speed is replaced, not added to, so jump height does not depend on earlier
    // vertical motion; the sideways push follows world x, positive while kanan is set.
    m_Rigidbody->set_velocity({v.x + s, m_JumpPower, v.z});
    m_IsGrounded = false;
    m_Animator->apply_root_motion = false;
    m_GroundCheckDistance = 0.1f;
    player_audio::on_jump = true;
}

void ThirdPersonCharacter::m_air_move(bool jump) {
    const Vec3 g = m_world->gravity();
    // The world already applies its gravity once, so just the extra is added: a multiplier of 2
    // adds one more g, and 1 adds nothing.
    m_Rigidbody->add_force(g * m_GravityMultiplier - g, engine::ForceMode::Force);
    // Rising uses a short ray so the ground is not caught on the way up; falling restores the full
    // reach for landing.
    m_GroundCheckDistance = m_Rigidbody->velocity().y < 0.0f ? m_OrigGroundCheckDistance : 0.2f;
    if (!jump || m_air_jumped) return;
    // Allows one jump in the air; m_ground_check clears this when its ray hits again.
    m_air_jumped = true;
    m_Animator->set_trigger("salto");
    const Vec3 v = m_Rigidbody->velocity();
    const float t = kanan ? 3.0f : -3.0f;
    m_Rigidbody->set_velocity({v.x + t, m_JumpPower + 16.0f, v.z});
    m_IsGrounded = false;
    m_Animator->apply_root_motion = false;
    m_GroundCheckDistance = 0.1f;
    player_audio::on_jump = true;
}

void ThirdPersonCharacter::m_crouch_capsule(bool crouch) {
    if (m_IsGrounded && crouch) {
        // Holding crouch must not divide again each step: a height of 1.8 becomes 1.5 once and
        // stays there.
        if (m_Crouching) return;
        m_Capsule->set_height(m_Capsule->height / 1.2f);
        m_Capsule->set_center(m_Capsule->center / 1.2f);
        m_Crouching = true;
        return;
    }
    // Standing up waits until there is room, even though crouch is no longer asked for.
    if (m_ceiling_above()) {
        m_Crouching = true;
        return;
    }
    // Skipped when already standing, so the world does not rebuild the shape every step.
    if (m_Capsule->height != m_CapsuleHeight) m_Capsule->set_height(m_CapsuleHeight);
    if (m_Capsule->center != m_CapsuleCenter) m_Capsule->set_center(m_CapsuleCenter);
    m_Crouching = false;
}

void ThirdPersonCharacter::m_headroom() {
    // Only the state changes; the capsule keeps its size.
    if (!m_Crouching && m_ceiling_above()) m_Crouching = true;
}

bool ThirdPersonCharacter::m_ceiling_above() {
    const float r = m_Capsule->radius * k_Half;
    engine::RaycastHit hit;
    // Measured with the standing height, not the current one, so a crouched character learns
    // whether it could stand; the sphere's centre ends at that height above the body's position.
    return m_world->sphere_cast(m_Rigidbody->position() + engine::k_up * r, r, engine::k_up, m_CapsuleHeight - r, hit,
                                ~0u, false);
}

void ThirdPersonCharacter::m_animate(const Vec3& move) {
    const float dt = engine().time().fixed_delta;
    m_Animator->set_float("Forward", m_ForwardAmount, 0.1f, dt);
    m_Animator->set_float("Turn", m_TurnAmount, 0.1f, dt);
    m_Animator->set_bool("Crouch", m_Crouching);
    m_Animator->set_bool("OnGround", m_IsGrounded);
    // On the ground the parameter keeps its last airborne value.
    if (!m_IsGrounded) m_Animator->set_float("Jump", m_Rigidbody->velocity().y);
    m_Animator->speed = m_IsGrounded && glm::length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::on_animator_move(const Vec3& delta, float dt) {
    // In the air the body keeps the velocity physics gives it.
    if (!m_Rigidbody || !m_IsGrounded || dt <= 0.0f) return;
    // Distance over time gives speed: 0.1 units in 0.02 seconds at multiplier 1 is 5 units per
    // second. The vertical part stays with physics, so gravity still acts while walking.
    Vec3 v = delta * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->set_velocity(v);
}

void ThirdPersonCharacter::presses_sword() {
    if (m_Animator) m_Animator->set_bool("sword", true);
}

void ThirdPersonCharacter::release_sword() {
    if (m_Animator) m_Animator->set_bool("sword", false);
}

void ThirdPersonCharacter::to_crouch() { m_Crouching = true; }

} // namespace game
