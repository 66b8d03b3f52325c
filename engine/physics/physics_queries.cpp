// Rays and sphere sweeps through the world.
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <type_traits>
#include <utility>

namespace engine {

using namespace physics_detail;

namespace {

// Where the segment from `from` to `to`, in a box's own frame, enters the
// box: the fraction along the segment and the outward normal of the face.
// A segment that starts inside or on the box does not enter it.
bool enter_box(const btVector3& half, const btVector3& from, const btVector3& to, btScalar& fraction,
               btVector3& normal) {
    // Each axis bounds the box by two planes, and the segment is inside while it is between all
    // three pairs. With half extents of 1, going from (-3, 0, 0) to (1, 0, 0), x gives near 0.5
    // and far 1, so the box is entered at fraction 0.5 through the face at x = -1.
    const btVector3 d = to - from;
    btScalar enter = 0;
    btScalar leave = 1;
    int face_axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these planes cannot be divided by its zero step. It misses if it
        // runs outside them and otherwise puts no limit on the other axes.
        if (d[i] == 0) {
            if (std::abs(from[i]) > half[i]) return false;
            continue;
        }
        btScalar near_t = (-half[i] - from[i]) / d[i];
        btScalar far_t = (half[i] - from[i]) / d[i];
        if (near_t > far_t) std::swap(near_t, far_t);
        // Strictly greater than the starting 0: from inside the box the near values are negative,
        // and from on a face 0, so no face is chosen and the function reports no entry.
        if (near_t > enter) {
            enter = near_t;
            face_axis = i;
        }
        // Since `leave` starts at 1, a box beyond the end of the segment fails too: a near value
        // of 1.2 is already past it.
        leave = std::min(leave, far_t);
        if (enter > leave) return false;
    }
    if (face_axis < 0) return false;
    normal.setZero();
    // The entered face looks back along the travel, so moving towards +x gives a normal of -x.
    normal[face_axis] = d[face_axis] > 0 ? -1 : 1;
    fraction = enter;
    return true;
}

// Walks the shapes whose bounds the ray crosses. Bullet meets a shape with a
// convex cast whose tolerance grows with the shape's size: along a box a
// hundred units long it now and then misses the face or stops short of it.
// Boxes, the level's ground, are therefore met exactly by their slabs; other
// shapes keep Bullet's own test.
class RayCaster final : public btBroadphaseRayCallback {
public:
    // The two ends must differ, as their difference is normalised.
    RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result) :
        m_from(from),
        m_to(to),
        m_from_pose(btQuaternion::getIdentity(), from),
        m_to_pose(btQuaternion::getIdentity(), to),
        m_result(result) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase uses these inverses, signs and the length to test bounds. An axis
            // without movement gets a huge number in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start.
        if (m_result.m_closestHitFraction == 0) return false;
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!m_result.needsCollision(co->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = co->getCollisionShape();
        const btTransform& pose = co->getWorldTransform();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(m_from_pose, m_to_pose, co, shape, pose, m_result);
            return true;
        }
        // Bullet keeps a box's inner extents without the margin; the full size is needed for the
        // true faces.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btScalar fraction = 0;
        btVector3 normal;
        // Moving both ends into the box's frame leaves the fraction unchanged, so it compares
        // directly with hits on other shapes. The comparison is needed here because
        // addSingleResult() overwrites without asking which hit is nearer.
        if (enter_box(half, pose.invXform(m_from), pose.invXform(m_to), fraction, normal) &&
            fraction < m_result.m_closestHitFraction) {
            // The normal is turned back into the world, which is what the `true` passed below
            // declares.
            btCollisionWorld::LocalRayResult hit(co, nullptr, pose.getBasis() * normal, fraction);
            m_result.addSingleResult(hit, true);
        }
        return true;
    }

private:
    btVector3 m_from;
    btVector3 m_to;
    btTransform m_from_pose;
    btTransform m_to_pose;
    btCollisionWorld::RayResultCallback& m_result;
};

} // namespace

// Tells whether `p` lies within `r` of the shape, touching included. A ray passes 0 and so asks
// about the point alone. An entry whose collider has been delisted contains nothing.
bool PhysicsWorld::Impl::contains(const Entry& e, const btVector3& p, btScalar r) const {
    if (!e.collider) return false;
    const btVector3 local = e.object->getWorldTransform().invXform(p);
    switch (e.collider->shape()) {
    case Collider::Shape::Box: {
        const btVector3 half = static_cast<const btBoxShape&>(*e.shape).getHalfExtentsWithMargin();
        // Clamping gives the box's nearest point. With a half extent of 1 and a local point at x =
        // 1.5, the gap is 0.5, so a radius of 0.5 still counts as contained.
        const btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                std::clamp(local.z(), -half.z(), half.z()));
        return (local - clamped).length2() <= r * r;
    }
    case Collider::Shape::Sphere: {
        const btScalar reach = static_cast<const btSphereShape&>(*e.shape).getRadius() + r;
        return local.length2() <= reach * reach;
    }
    case Collider::Shape::Capsule: {
        // The capsule is a segment along its local y axis, thickened by its radius; the half
        // height leaves out the round ends. For a half height of 1 and a point at y = 1.6 on the
        // axis, the gap of 0.6 is compared with both radii together.
        const auto& cap = static_cast<const btCapsuleShape&>(*e.shape);
        const btScalar h = cap.getHalfHeight();
        const btVector3 axis(0, std::clamp(local.y(), -h, h), 0);
        const btScalar reach = cap.getRadius() + r;
        return (local - axis).length2() <= reach * reach;
    }
    }
    return false;
}

// The filter shared by rays and sweeps. A shape that already holds the start is left out, so a
// query begun inside an object's own collider passes through it to what lies beyond.
bool PhysicsWorld::Impl::accepts(const btBroadphaseProxy* proxy, unsigned mask, bool triggers, const btVector3& origin,
                                 btScalar radius) const {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
    if (!e || !e->collider) return false;
    if (e->trigger() && !triggers) return false;
    const int layer = e->owner().layer();
    // The range is checked before the shift, which is undefined for a negative count or one of 32
    // and more. Layer 3 is accepted when the mask has the bit of value 8.
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
    return !contains(*e, origin, radius);
}

// One collector for both kinds of query; Base and Result must be Bullet's matching callback and
// result types. It keeps the latest hit reported, which is the closest because callers report only
// hits nearer than the current fraction.
template <class Base, class Result>
struct PhysicsWorld::Impl::ClosestHit final : Base {
    ClosestHit(const Impl& i, unsigned m, bool t, const btVector3& o, btScalar r) :
        im(i), mask(m), triggers(t), origin(o), radius(r) {}
    const Impl& im;
    unsigned mask;
    bool triggers;
    btVector3 origin;
    btScalar radius;
    // Stays null until something is hit, which is how both queries recognise a miss.
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0}; // sweeps only: a ray's point follows from its fraction
    btVector3 normal{0, 0, 0};

    // Replaces Bullet's group and mask test, so the query's own layer mask decides instead.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return im.accepts(proxy, mask, triggers, origin, radius);
    }
    btScalar addSingleResult(Result& r, bool world_normal) override {
        // Lowering the fraction is what makes later, farther hits drop out.
        this->m_closestHitFraction = r.m_hitFraction;
        if constexpr (std::is_same_v<Result, btCollisionWorld::LocalRayResult>) {
            object = r.m_collisionObject;
        } else {
            object = r.m_hitCollisionObject;
            point = r.m_hitPointLocal;
        }
        // A local normal is rotated by the object's basis, so `object` must have been set above.
        normal = world_normal ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Writes `hit` only when the object still has an entry; otherwise it is left untouched and the
// query reports a miss.
bool PhysicsWorld::Impl::fill(RaycastHit& hit, const btCollisionObject* co, const btVector3& point, btVector3 normal,
                              const btVector3& dir, float distance) const {
    const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
    if (!e) return false;
    // The reported normal faces against the query: for a direction of +x, a normal of +x is turned
    // to -x.
    if (normal.dot(dir) > 0) normal = -normal;
    hit.point = to_vec(point);
    hit.normal = to_vec(normal.safeNormalize());
    hit.distance = distance;
    hit.object = &e->owner();
    return true;
}

// `dir` may have any usable length; it is normalised here, so `max_distance` is in world units.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float max_distance, RaycastHit& hit,
                           unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    // Written as negated comparisons so that NaN, for which each comparison is false, is refused
    // as well.
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !std::isfinite(max_distance) || !std::isfinite(len)) return false;
    // Brings in colliders and bodies enlisted or delisted since the last refresh, so the ray meets
    // the present layout.
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);
    const btVector3 to = from + unit * max_distance;

    Impl::ClosestHit<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult> cb(*m_impl, layer_mask,
                                                                                               hit_triggers, from, 0);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    RayCaster caster(from, to, cb);
    // The broadphase hands candidates to the caster, which tests each one and reports hits to
    // `cb`.
    m_impl->world.getBroadphase()->rayTest(from, to, caster);
    if (!cb.object) return false;
    // The fraction is of the whole segment: 0.25 of a 20 unit ray is a distance of 5.
    const btScalar d = cb.m_closestHitFraction * max_distance;
    return m_impl->fill(hit, cb.object, from + unit * d, cb.normal, unit, d);
}

// The distance returned is how far the sphere's centre travels, while the point is where the
// surfaces meet, so the two do not measure the same length.
bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& dir, float max_distance, RaycastHit& hit,
                               unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !(radius > 0.0f) || !std::isfinite(max_distance) ||
        !std::isfinite(len) || !std::isfinite(radius))
        return false;
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);

    // Passing the radius makes the filter leave out shapes the sphere touches or overlaps at its
    // start, not just those around its centre.
    Impl::ClosestHit<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult> cb(
        *m_impl, layer_mask, hit_triggers, from, radius);
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + unit * max_distance);
    // The last argument allows no extra penetration before a contact counts.
    m_impl->world.convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.object) return false;
    return m_impl->fill(hit, cb.object, cb.point, cb.normal, unit, cb.m_closestHitFraction * max_distance);
}

} // namespace engine
