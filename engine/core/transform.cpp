/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * the parent chain on each call. World setters convert into the parent's frame and go through the
 * local setters, which end in changed(). That stamps the transform and marks its subtree stale,
 * and revision() later settles the new number on demand; the revision is the one derived value
 * that is cached.
 */
#include "engine/core/transform.hpp"

#include "engine/core/object.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
const Transform* parent_transform(const Object& o) { return o.parent() ? &o.parent()->transform() : nullptr; }
} // namespace

void Transform::set_local_position(const Vec3& p) {
    m_local_position = p;
    changed();
}
void Transform::set_local_rotation(const Quat& q) {
    m_local_rotation = glm::normalize(q);
    changed();
}
void Transform::set_local_scale(const Vec3& s) {
    m_local_scale = s;
    changed();
}

Vec3 Transform::position() const {
    const Transform* p = parent_transform(m_owner);
    return p ? p->transform_point(m_local_position) : m_local_position;
}

Quat Transform::rotation() const {
    const Transform* p = parent_transform(m_owner);
    return p ? glm::normalize(p->rotation() * m_local_rotation) : m_local_rotation;
}

// Multiplies scales axis by axis and ignores rotation, so the skew a rotated child gets under an
// unevenly scaled parent is not represented.
Vec3 Transform::lossy_scale() const {
    const Transform* p = parent_transform(m_owner);
    return p ? p->lossy_scale() * m_local_scale : m_local_scale;
}

void Transform::set_position(const Vec3& p) {
    const Transform* parent = parent_transform(m_owner);
    set_local_position(parent ? parent->inverse_transform_point(p) : p);
}

void Transform::set_rotation(const Quat& q) {
    const Transform* parent = parent_transform(m_owner);
    // World rotation is parent * local, so the local one is the parent's inverse * world, in that
    // order.
    set_local_rotation(parent ? glm::inverse(parent->rotation()) * q : q);
}

Vec3 Transform::euler_angles() const { return to_euler(rotation()); }
void Transform::set_euler_angles(const Vec3& degrees) { set_rotation(from_euler(degrees)); }

Vec3 Transform::forward() const { return rotation() * k_forward; }
Vec3 Transform::right() const { return rotation() * k_right; }
Vec3 Transform::up() const { return rotation() * k_up; }

Vec3 Transform::inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transform_direction(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::transform_point(const Vec3& p) const { return Vec3(world_matrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverse_transform_point(const Vec3& p) const {
    // Needs a non-zero scale on each axis up the chain, or the matrix has no inverse.
    // set_position() relies on the same for the parent.
    return Vec3(glm::inverse(world_matrix()) * Vec4(p, 1.0f));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::rotate_local(const Vec3& degrees) { set_local_rotation(m_local_rotation * from_euler(degrees)); }

void Transform::rotate_about_own_axis(const Vec3& axis, float degrees) {
    set_local_rotation(m_local_rotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

void Transform::look_at(const Vec3& target, const Vec3& world_up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(look_rotation(dir, world_up));
}

glm::mat4 Transform::local_matrix() const {
    // A point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_local_position);
    m *= glm::mat4_cast(m_local_rotation);
    return glm::scale(m, m_local_scale);
}

glm::mat4 Transform::world_matrix() const {
    const Transform* p = parent_transform(m_owner);
    return p ? p->world_matrix() * local_matrix() : local_matrix();
}

unsigned long long Transform::revision() const {
    if (m_revision_stale) {
        const Transform* p = parent_transform(m_owner);
        // Takes the newest stamp in the chain: own stamp 5 under a parent at 7 reads 7, and a
        // later change here, stamped 8, reads 8.
        m_revision = p ? std::max(m_stamp, p->revision()) : m_stamp;
        m_revision_stale = false;
    }
    return m_revision;
}

void Transform::changed() {
    m_stamp = ++s_last_stamp;
    mark_stale();
}

void Transform::mark_stale() const {
    // Already stale means the subtree is stale and the watcher has been told, so repeated changes
    // between reads stop here.
    if (m_revision_stale) return;
    m_revision_stale = true;
    if (m_watcher) m_watcher->transform_moved(m_owner);
    for (const auto& child : m_owner.children()) child->transform().mark_stale();
}

} // namespace engine
