#pragma once

#include "engine/core/math.hpp"

namespace engine {

class Object;

// Keeps something in step with objects' transforms (the physics world), so
// it never has to look at the ones that stay still.
class TransformWatcher {
public:
    // `object`'s transform, or an ancestor's, changed, or it has a new parent.
    virtual void transform_moved(Object& object) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent. World
// values are computed through the parent chain on demand.
class Transform {
public:
    explicit Transform(Object& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return m_owner; }

    const Vec3& local_position() const { return m_local_position; }
    const Quat& local_rotation() const { return m_local_rotation; }
    const Vec3& local_scale() const { return m_local_scale; }
    void set_local_position(const Vec3& p);
    void set_local_rotation(const Quat& q);
    void set_local_scale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(const Vec3& p);
    void set_rotation(const Quat& q);

    Vec3 euler_angles() const;
    void set_euler_angles(const Vec3& degrees);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    // Rotation only: world direction into this object's frame, and back.
    Vec3 inverse_transform_direction(const Vec3& world_dir) const;
    Vec3 transform_direction(const Vec3& local_dir) const;
    Vec3 transform_point(const Vec3& local_point) const;
    Vec3 inverse_transform_point(const Vec3& world_point) const;

    // Rotates about the object's own axes by Euler degrees.
    void rotate_local(const Vec3& degrees);
    void rotate_about_own_axis(const Vec3& axis, float degrees);
    void look_at(const Vec3& target, const Vec3& world_up = k_up);

    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;

    // A new value after every change to this transform or an ancestor's (a
    // new parent included), never one seen before, so bodies following their
    // object can tell it was moved. Cheap to read every step: a change marks
    // the subtree stale and the next read looks up the chain once.
    unsigned long long revision() const;

    // The one watcher of this transform (null: none). It hears of the first
    // change after each read of revision(): reading asks for the next one.
    void set_watcher(TransformWatcher* watcher) { m_watcher = watcher; }

private:
    void changed();
    void mark_stale() const;

    // The last stamp handed out, shared by all transforms so values never repeat.
    static inline unsigned long long s_last_stamp = 0;

    Object& m_owner;
    Vec3 m_local_position{0.0f};
    Quat m_local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_local_scale{1.0f};
    unsigned long long m_stamp = 0;
    mutable unsigned long long m_revision = 0;
    // Stale implies every descendant is stale too: a read clears its ancestors first.
    mutable bool m_revision_stale = true;
    TransformWatcher* m_watcher = nullptr;
};

} // namespace engine
