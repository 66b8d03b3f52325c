#pragma once

#include "engine/anim/animator.hpp"
#include "engine/core/component_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class CapsuleCollider;
class PhysicsWorld;
class Rigidbody;
} // namespace engine

namespace game {

// The player's motor: ground check, turning, the ground jump and the air jump,
// extra gravity while airborne, crouching with a smaller capsule, and the
// locomotion animation's parameters. Ground speed comes from the animation's
// root motion, not from code.
class ThirdPersonCharacter final : public engine::Script, public engine::RootMotionReceiver {
public:
    static void describe(engine::TypeBuilder<ThirdPersonCharacter>& type);

    // Shared game flags.
    static inline Flag<bool> kanan{
        true,
        {"ThirdPersonCharacter::kanan",
         "Set by ThirdPersonInput from the joystick: false while pushed left, true while pushed right; a jump "
         "leans to that side. Starts true."}};

    float m_MovingTurnSpeed = 1000.0f;
    float m_StationaryTurnSpeed = 500.0f;
    float m_JumpPower = 12.0f;
    float m_GravityMultiplier = 1.5f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.3f;

    void start() override;

    // One motor step, once per physics step; `move` is in world space.
    void Move(engine::Vec3 move, bool crouch, bool jump);

    void presses_sword();
    void release_sword();
    void to_crouch();

    // The root-motion step: ground speed from the animation's displacement.
    void on_animator_move(const engine::Vec3& delta, float dt) override;

private:
    static constexpr float k_Half = 0.5f;

    void m_ground_check();
    void m_extra_turn();
    void m_ground_move(bool crouch, bool jump);
    void m_air_move(bool jump);
    void m_crouch_capsule(bool crouch);
    void m_headroom();
    // The sphere cast both crouch steps use: something above the standing head?
    bool m_ceiling_above();
    void m_animate(const engine::Vec3& move);

    engine::ComponentRef<engine::Rigidbody> m_Rigidbody;
    engine::ComponentRef<engine::Animator> m_Animator;
    engine::ComponentRef<engine::CapsuleCollider> m_Capsule;
    engine::PhysicsWorld* m_world = nullptr;

    bool m_IsGrounded = false;
    // One salto a flight: the jump counter starts over three seconds after a
    // press, and a salto stays up longer than that.
    bool m_air_jumped = false;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    engine::Vec3 m_GroundNormal{0.0f};
    float m_CapsuleHeight = 0.0f;
    engine::Vec3 m_CapsuleCenter{0.0f};
    bool m_Crouching = false;
};

} // namespace game
