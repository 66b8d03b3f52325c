#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld;

// A shape on an object. On an object with a Rigidbody it is that body's shape;
// on an object without one (and no Rigidbody above it) it is static level
// geometry, or a static trigger volume. Sizes are scaled by the object's scale.
//
// A collider on a child of a Rigidbody object, or a second collider next to a
// body's own, is carried along with its object: it reports triggers and
// contacts (to its own object and to the body's object) and pushes other
// bodies, but does not add to the body's own shape or mass.
//
// The fields are what a scene file sets; at run time change them through the
// setters, which the world picks up at once.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    // A trigger reports other colliders entering and leaving it and stops nothing.
    bool is_trigger = false;
    // Offset of the shape from the object's origin, in the object's frame.
    Vec3 center{0.0f};
    // Friction of the surface, 0 (ice) and up; a touching pair uses the product.
    float friction = 0.6f;
    // For a trigger moved by its object faster than the steps can see: each
    // step it also meets what its shape crossed on the straight way from where
    // it stood at the step before, as if it overlapped it in this step. A
    // trigger that is hidden and shown again starts afresh from where it is.
    bool swept = false;

    Shape shape() const { return m_shape; }
    void set_trigger(bool trigger);
    void set_center(const Vec3& c);

    void on_attach() override;
    void on_activation_changed(bool active) override;
    void on_detach() override;

protected:
    explicit Collider(Shape shape) : m_shape(shape) {}
    // Tells the world to rebuild the shape now.
    void shape_changed();

private:
    friend class PhysicsWorld;
    Shape m_shape;
    bool m_registered = false;
};

class BoxCollider final : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& type);

    BoxCollider() : Collider(Shape::Box) {}
    // Full edge lengths.
    Vec3 size{1.0f};
    void set_size(const Vec3& s);
};

class SphereCollider final : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& type);

    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
    void set_radius(float r);
};

// Upright along the object's Y axis.
class CapsuleCollider final : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& type);

    CapsuleCollider() : Collider(Shape::Capsule) {}
    // Total height, caps included; below 2 × radius the capsule is a sphere.
    float height = 2.0f;
    float radius = 0.5f;
    void set_height(float h);
    void set_radius(float r);
    // How far its top stands above its object's origin in world units, the
    // object upright.
    float top_above_origin() const;
};

} // namespace engine
