#pragma once

#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"

#include <memory>

namespace engine {

class Object;
class Collider;
class Rigidbody;
enum class ForceMode;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Object* object = nullptr;
};

// The physics of one scene: bodies, colliders, queries, and the trigger and
// contact events of each step.
//
// Events: a trigger enter when two shapes (one of them a trigger) first
// overlap, a trigger exit when they stop overlapping, a contact enter when two
// solid shapes first touch. Each goes to both objects, once per pair and
// step, in the order the colliders were added. An object hears of another as
// one, whatever number of its shapes (its own, or those its body carries) meet
// the other's: one enter when the first starts, one exit when the last ends,
// however many steps apart they come. A collider that is deactivated
// or destroyed drops its pairs without an exit; if it comes back inside a
// trigger, that trigger reports a fresh enter. Trigger and contact events need
// a body (dynamic or kinematic) on at least one side.
//
// Bad numbers: a size, place, rotation, velocity, force or damping that is not
// finite, a place more than 100 km from the origin or a shape more than 10 km
// across is refused with a warning naming the object. The shape or body keeps
// its last good value (a new one starts at the origin, a new damping at none).
class PhysicsWorld final : public SceneSystem {
public:
    // What a scene may ask of physics, so a careless or hostile scene (a
    // thousand boxes dropped on one spot) cannot hang or exhaust the machine:
    // each pair of touching shapes costs memory and solver time, and a heap
    // has the square of its size of them. Bodies past the cap are left out of
    // the simulation; pairs past the budget are not made, so those shapes
    // pass through each other. Each is logged once per scene. Both are far
    // above what any level holds (a handful of bodies, a few dozen pairs).
    static constexpr std::size_t k_max_bodies = 1024;
    static constexpr std::size_t k_max_pairs = 20000;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Vec3 gravity() const { return m_gravity; }
    void set_gravity(const Vec3& g);

    // Bodies follow their moved objects, one simulation step of `dt`, dynamic
    // bodies write their objects back, then the events.
    void fixed_step(float dt) override;
    // Entries, their index and their colliders agree.
    void validate(const Scene& scene) const override;

    // Closest hit along `dir` within `max_distance`. Layer mask bit N selects
    // objects on layer N. Colliders that contain the origin (or, for the
    // sphere, already overlap it) are not hit.
    bool raycast(const Vec3& origin, const Vec3& dir, float max_distance, RaycastHit& hit, unsigned layer_mask = ~0u,
                 bool hit_triggers = false);
    bool sphere_cast(const Vec3& origin, float radius, const Vec3& dir, float max_distance, RaycastHit& hit,
                     unsigned layer_mask = ~0u, bool hit_triggers = false);

    std::size_t body_count() const;
    // Pairs of shapes whose bounds meet, as of the last step.
    std::size_t pair_count() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct InvariantTamper;
    struct Impl;

    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void collider_changed(Collider& c);
    void add_body(Rigidbody& rb);
    void remove_body(Rigidbody& rb);
    void body_settings_changed(Rigidbody& rb);

    Vec3 body_velocity(const Rigidbody& rb, bool angular);
    void set_body_velocity(Rigidbody& rb, const Vec3& v, bool angular);
    void teleport_body(Rigidbody& rb);
    void add_body_force(Rigidbody& rb, const Vec3& f, ForceMode mode);

    Scene& m_scene;
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> m_impl;
};

// The world of `scene`, or null when the scene has none.
PhysicsWorld* physics_world(Scene& scene);

} // namespace engine
