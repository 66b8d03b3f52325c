#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons, over this physics step
    Impulse,        // newton-seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
    Acceleration,   // metres per second squared, over this step, whatever the mass
};

// Makes its object move under physics. The shape is the first collider on the
// same object (a solid one before a trigger); without one the body still falls
// but touches nothing. A kinematic body is moved by its object's transform and
// pushes dynamic bodies out of its way.
//
// A dynamic body follows its object whenever a script (or a moving parent)
// changes the object's transform, keeping its velocity. The fields may be
// written directly too; they take effect at the next step. A body at rest
// sleeps until it is pushed, moved, or what it rests on changes.
class Rigidbody final : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& type);

    float mass = 1.0f;
    bool use_gravity = true;
    bool is_kinematic = false;
    bool freeze_rotation_x = false;
    bool freeze_rotation_y = false;
    bool freeze_rotation_z = false;
    // Share of the speed lost per second, roughly v /= 1 + damping × dt.
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;

    // World-space velocity; zero while the body is not in a world.
    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(const Vec3& v);
    // The object's world position; setting it moves object and body at once.
    Vec3 position() const;
    void set_position(const Vec3& p);
    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);

    void set_freeze_rotation(bool x, bool y, bool z);
    void set_use_gravity(bool on);
    void set_kinematic(bool kinematic);
    void set_mass(float m);

    void on_attach() override;
    void on_activation_changed(bool active) override;
    void on_detach() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world() const;
    void settings_changed();
    bool m_registered = false;
};

} // namespace engine
