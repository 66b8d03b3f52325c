// Rays and sphere sweeps through the world.
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <type_traits>

namespace engine {

using namespace physics_detail;

bool PhysicsWorld::Impl::contains(const Entry& e, const btVector3& p, btScalar r) const {
    if (!e.collider) return false;
    const btVector3 local = e.object->getWorldTransform().invXform(p);
    switch (e.collider->shape()) {
    case Collider::Shape::Box: {
        const btVector3 half = static_cast<const btBoxShape&>(*e.shape).getHalfExtentsWithMargin();
        const btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                std::clamp(local.z(), -half.z(), half.z()));
        return (local - clamped).length2() <= r * r;
    }
    case Collider::Shape::Sphere: {
        const btScalar reach = static_cast<const btSphereShape&>(*e.shape).getRadius() + r;
        return local.length2() <= reach * reach;
    }
    case Collider::Shape::Capsule: {
        const auto& cap = static_cast<const btCapsuleShape&>(*e.shape);
        const btScalar h = cap.getHalfHeight();
        const btVector3 axis(0, std::clamp(local.y(), -h, h), 0);
        const btScalar reach = cap.getRadius() + r;
        return (local - axis).length2() <= reach * reach;
    }
    }
    return false;
}

bool PhysicsWorld::Impl::accepts(const btBroadphaseProxy* proxy, unsigned mask, bool triggers, const btVector3& origin,
                                 btScalar radius) const {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
    if (!e || !e->collider) return false;
    if (e->trigger() && !triggers) return false;
    const int layer = e->owner().layer();
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
    return !contains(*e, origin, radius);
}

template <class Base, class Result>
struct PhysicsWorld::Impl::ClosestHit final : Base {
    ClosestHit(const Impl& i, unsigned m, bool t, const btVector3& o, btScalar r) :
        im(i), mask(m), triggers(t), origin(o), radius(r) {}
    const Impl& im;
    unsigned mask;
    bool triggers;
    btVector3 origin;
    btScalar radius;
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0}; // sweeps only: a ray's point follows from its fraction
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return im.accepts(proxy, mask, triggers, origin, radius);
    }
    btScalar addSingleResult(Result& r, bool world_normal) override {
        this->m_closestHitFraction = r.m_hitFraction;
        if constexpr (std::is_same_v<Result, btCollisionWorld::LocalRayResult>) {
            object = r.m_collisionObject;
        } else {
            object = r.m_hitCollisionObject;
            point = r.m_hitPointLocal;
        }
        normal = world_normal ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

bool PhysicsWorld::Impl::fill(RaycastHit& hit, const btCollisionObject* co, const btVector3& point, btVector3 normal,
                              const btVector3& dir, float distance) const {
    const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
    if (!e) return false;
    if (normal.dot(dir) > 0) normal = -normal;
    hit.point = to_vec(point);
    hit.normal = to_vec(normal.safeNormalize());
    hit.distance = distance;
    hit.object = &e->owner();
    return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float max_distance, RaycastHit& hit,
                           unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !std::isfinite(max_distance) || !std::isfinite(len)) return false;
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);
    const btVector3 to = from + unit * max_distance;

    Impl::ClosestHit<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult> cb(*m_impl, layer_mask,
                                                                                               hit_triggers, from, 0);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_impl->world.rayTest(from, to, cb);
    if (!cb.object) return false;
    const btScalar d = cb.m_closestHitFraction * max_distance;
    return m_impl->fill(hit, cb.object, from + unit * d, cb.normal, unit, d);
}

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& dir, float max_distance, RaycastHit& hit,
                               unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !(radius > 0.0f) || !std::isfinite(max_distance) ||
        !std::isfinite(len) || !std::isfinite(radius))
        return false;
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);

    Impl::ClosestHit<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult> cb(
        *m_impl, layer_mask, hit_triggers, from, radius);
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + unit * max_distance);
    m_impl->world.convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.object) return false;
    return m_impl->fill(hit, cb.object, cb.point, cb.normal, unit, cb.m_closestHitFraction * max_distance);
}

} // namespace engine
