// Building the Bullet object of an entry, and keeping it in step with its
// collider, body and object.
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using namespace physics_detail;

namespace {

// The smallest half-size a shape is built with.
constexpr float k_min_extent = 0.001f;
constexpr float k_min_mass = 0.001f;
// A body slower than this for two seconds sleeps until something wakes it.
constexpr float k_sleep_speed = 0.1f;

// Who may meet whom. Static shapes never meet static shapes, a carried or
// kinematic solid only meets dynamic bodies and triggers.
enum Group : int {
    k_static_solid = 1 << 6,
    k_static_trigger = 1 << 7,
    k_moved_solid = 1 << 8,
    k_moved_trigger = 1 << 9,
    k_dynamic_solid = 1 << 10,
    k_dynamic_trigger = 1 << 11,
    k_all_groups =
        k_static_solid | k_static_trigger | k_moved_solid | k_moved_trigger | k_dynamic_solid | k_dynamic_trigger,
    k_dynamic = k_dynamic_solid | k_dynamic_trigger,
};

int mask_of(int group) {
    switch (group) {
    case k_static_solid:
        return k_dynamic | k_moved_trigger;
    case k_static_trigger:
        return k_dynamic | k_moved_solid | k_moved_trigger;
    case k_moved_solid:
        return k_dynamic | k_static_trigger | k_moved_trigger;
    default:
        return k_all_groups;
    }
}

// Drag per second as Bullet's share of speed kept per second.
btScalar damping_of(float drag) {
    const float d = std::max(0.0f, drag);
    return d / (1.0f + d);
}

bool fits(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return within(t.getOrigin(), k_max_coordinate) && within(btVector3(q.x(), q.y(), q.z()), 1.0f) &&
           within(q.w(), 1.0f);
}

BodyParams read_body(const Rigidbody& rb) {
    return {rb.mass,
            rb.use_gravity,
            rb.is_kinematic,
            rb.freeze_rotation_x,
            rb.freeze_rotation_y,
            rb.freeze_rotation_z,
            rb.linear_damping,
            rb.angular_damping};
}

void read_collider(const Collider& c, ShapeParams& p) {
    p.kind = c.shape();
    p.center = c.center;
    p.trigger = c.is_trigger;
    p.friction = c.friction;
    switch (c.shape()) {
    case Collider::Shape::Box:
        p.size = static_cast<const BoxCollider&>(c).size;
        break;
    case Collider::Shape::Sphere:
        p.radius = static_cast<const SphereCollider&>(c).radius;
        break;
    case Collider::Shape::Capsule:
        p.radius = static_cast<const CapsuleCollider&>(c).radius;
        p.height = static_cast<const CapsuleCollider&>(c).height;
        break;
    }
}

} // namespace

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::make_shape(Entry& e) {
    const ShapeParams& p = e.shape_params;
    const Vec3 s = glm::abs(p.scale);
    e.offset = p.center * p.scale;
    if (!e.collider) return std::make_unique<btEmptyShape>();
    switch (p.kind) {
    case Collider::Shape::Box: {
        const Vec3 half = glm::max(glm::abs(p.size) * s * 0.5f, Vec3(k_min_extent));
        auto box = std::make_unique<btBoxShape>(to_bt(half));
        // Bullet's margin lies inside the box; a thin box needs a thinner one.
        box->setMargin(std::min(btScalar(0.04), std::min({half.x, half.y, half.z}) * btScalar(0.5)));
        return box;
    }
    case Collider::Shape::Sphere:
        return std::make_unique<btSphereShape>(std::max(k_min_extent, std::abs(p.radius) * std::max({s.x, s.y, s.z})));
    case Collider::Shape::Capsule: {
        const float r = std::max(k_min_extent, std::abs(p.radius) * std::max(s.x, s.z));
        const float h = std::abs(p.height) * s.y;
        return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
    }
    }
    return nullptr;
}

btTransform PhysicsWorld::Impl::pose_of(const Entry& e) const {
    const Transform& t = e.owner().transform();
    const Quat q = t.rotation();
    return btTransform(to_bt(q), to_bt(t.position() + q * e.offset));
}

int PhysicsWorld::Impl::group_of(const Entry& e) const {
    const bool trig = e.trigger();
    switch (e.kind) {
    case Kind::Static:
        return trig ? k_static_trigger : k_static_solid;
    case Kind::Carried:
    case Kind::Kinematic:
        return trig ? k_moved_trigger : k_moved_solid;
    case Kind::Dynamic:
        return trig ? k_dynamic_trigger : k_dynamic_solid;
    }
    return k_static_solid;
}

void PhysicsWorld::Impl::rebuild(Entry& e) {
    // A resized body (the crouch) goes on as it was, forces of this step included.
    btVector3 lin(0, 0, 0), ang(0, 0, 0), force(0, 0, 0), torque(0, 0, 0);
    if (btRigidBody* old = e.rigid(); old && e.kind == Kind::Dynamic && !old->isStaticOrKinematicObject()) {
        lin = old->getLinearVelocity();
        ang = old->getAngularVelocity();
        force = old->getTotalForce();
        torque = old->getTotalTorque();
    }
    const btTransform last_pose = e.object ? e.object->getWorldTransform() : btTransform::getIdentity();
    remove_from_world(e);
    e.object.reset();

    Object& o = e.owner();
    e.revision = o.transform().revision();
    ShapeParams params = e.shape_params;
    params.scale = o.transform().lossy_scale();
    if (e.collider) read_collider(*e.collider, params);
    if (params.fits())
        e.shape_params = params;
    else
        refuse(e.owner(), "size");
    e.shape = make_shape(e);
    btTransform pose = pose_of(e);
    if (!fits(pose)) {
        refuse(e.owner(), "place");
        pose = last_pose;
    }

    if (e.kind == Kind::Static) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(pose);
        e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Static shapes wake nothing; their bounds are updated when they move.
        e.object->setActivationState(ISLAND_SLEEPING);
    } else {
        const bool dynamic = e.kind == Kind::Dynamic;
        if (e.body) e.body_params = checked_body(e);
        const btScalar mass = dynamic ? checked_mass(e) : btScalar(0);
        btVector3 inertia(0, 0, 0);
        if (dynamic) e.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto rb = std::make_unique<btRigidBody>(info);
        // Resting bodies sleep, which makes a settled level cheap; moved
        // kinematic and carried shapes must always be looked at.
        rb->setActivationState(dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        if (dynamic) {
            rb->setSleepingThresholds(k_sleep_speed, k_sleep_speed);
            rb->setLinearVelocity(lin);
            rb->setAngularVelocity(ang);
            rb->applyCentralForce(force);
            rb->applyTorque(torque);
            if (e.collider) {
                btVector3 lo, hi;
                e.shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 extent = hi - lo;
                const btScalar thin = std::min({extent.x(), extent.y(), extent.z()});
                // Fast bodies sweep so they do not pass through thin floors.
                rb->setCcdMotionThreshold(thin * btScalar(0.5));
                rb->setCcdSweptSphereRadius(thin * btScalar(0.4));
            }
        } else {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        e.object = std::move(rb);
    }
    int flags = e.object->getCollisionFlags();
    if (e.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setFriction(e.collider ? std::max(0.0f, e.collider->friction) : 0.0f);
    e.object->setRestitution(0);
    e.object->setUserIndex(static_cast<int>(e.id));
    e.object->setUserIndex2(static_cast<int>(owner_id(e)));

    // A body without a shape falls but meets nothing.
    const int group = e.collider ? group_of(e) : 0;
    const int mask = e.collider ? mask_of(group) : 0;
    if (btRigidBody* rb = e.rigid()) {
        // Bodies keep their place after the shapes that came before them.
        join_queued_statics();
        world.addRigidBody(rb, group, mask);
        if (e.kind == Kind::Dynamic) apply_settings(e);
    } else {
        add_static(e, group, mask);
    }
}

void PhysicsWorld::Impl::add_static(Entry& e, int group, int mask) {
    if (queueing_statics)
        queued_statics.push_back({&e, group, mask});
    else
        world.addCollisionObject(e.object.get(), group, mask);
}

namespace {

// The pairs a shape would have found as it joined: those with the shapes
// already there, that is, with lower ids.
struct EarlierOverlaps final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == proxy || other->m_uniqueId > proxy->m_uniqueId) return;
        broadphase->getOverlappingPairCache()->addOverlappingPair(other, proxy);
        ++broadphase->m_newpairs;
    }
};

// 0 .. count-1 in the order of their bits reversed: each half split before
// either half is split again, as a balanced tree is built.
std::vector<std::size_t> halving_order(std::size_t count) {
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < count) ++bits;
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        std::size_t reversed = 0;
        for (unsigned b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) reversed |= std::size_t{1} << (bits - 1 - b);
        if (reversed < count) order.push_back(reversed);
    }
    return order;
}

} // namespace

void PhysicsWorld::Impl::join_queued_statics() {
    const std::vector<QueuedStatic> queue = std::exchange(queued_statics, {});
    // Below this a chain costs less than putting the order back.
    constexpr std::size_t k_batch = 64;
    if (queue.size() < k_batch) {
        for (const QueuedStatic& q : queue) world.addCollisionObject(q.entry->object.get(), q.group, q.mask);
        return;
    }
    // Along the level's length, then halving: each shape lands beside its
    // neighbours in a tree that stays balanced.
    std::vector<float> along(queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        btVector3 lo, hi;
        const btCollisionObject* o = queue[i].entry->object.get();
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        along[i] = (lo.x() + hi.x()) * 0.5f;
    }
    std::vector<std::size_t> by_place(queue.size());
    for (std::size_t i = 0; i < by_place.size(); ++i) by_place[i] = i;
    std::stable_sort(by_place.begin(), by_place.end(),
                     [&](std::size_t a, std::size_t b) { return along[a] < along[b]; });

    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const int first_slot = objects.size();
    const int first_id = broadphase.m_gid + 1;
    // Pairs are found below, in the order the shapes came.
    broadphase.m_deferedcollide = true;
    for (std::size_t k : halving_order(queue.size())) {
        const QueuedStatic& q = queue[by_place[k]];
        world.addCollisionObject(q.entry->object.get(), q.group, q.mask);
    }
    broadphase.m_deferedcollide = false;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        btCollisionObject* o = queue[i].entry->object.get();
        objects[first_slot + static_cast<int>(i)] = o;
        o->setWorldArrayIndex(first_slot + static_cast<int>(i));
        o->getBroadphaseHandle()->m_uniqueId = first_id + static_cast<int>(i);
    }
    EarlierOverlaps earlier;
    earlier.broadphase = &broadphase;
    for (const QueuedStatic& q : queue) {
        earlier.proxy = static_cast<btDbvtProxy*>(q.entry->object->getBroadphaseHandle());
        for (const btDbvt& set : broadphase.m_sets) set.collideTV(set.m_root, earlier.proxy->leaf->volume, earlier);
    }
}

unsigned PhysicsWorld::Impl::owner_id(const Entry& e) const {
    if (e.kind == Kind::Dynamic || e.kind == Kind::Kinematic) return e.id;
    if (e.kind == Kind::Carried)
        if (const Entry* c = find(e.carrier)) return c->id;
    return 0;
}

btScalar PhysicsWorld::Impl::checked_mass(const Entry& e) const { return std::max(k_min_mass, e.body_params.mass); }

BodyParams PhysicsWorld::Impl::checked_body(Entry& e) const {
    Rigidbody& rb = *e.body;
    for (auto [field, in_use] : {std::pair{&rb.linear_damping, e.body_params.linear_damping},
                                 std::pair{&rb.angular_damping, e.body_params.angular_damping}})
        if (!std::isfinite(*field)) {
            refuse(rb.object(), "damping");
            *field = in_use;
        }
    // The mass in use is written back, so a bad one is told of once, not at every step.
    if (!(rb.mass > 0.0f && std::isfinite(rb.mass))) {
        log.warning("Rigidbody on \"" + rb.object().path() + "\": mass must be above 0; using " +
                    std::to_string(k_min_mass));
        rb.mass = k_min_mass;
    }
    return read_body(rb);
}

void PhysicsWorld::Impl::apply_mass(Entry& e) {
    btRigidBody* rb = e.rigid();
    const btScalar mass = checked_mass(e);
    btVector3 inertia(0, 0, 0);
    e.shape->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
}

void PhysicsWorld::Impl::apply_settings(Entry& e) {
    btRigidBody* rb = e.rigid();
    const BodyParams& p = e.body_params;
    rb->setAngularFactor(btVector3(p.freeze_x ? 0 : 1, p.freeze_y ? 0 : 1, p.freeze_z ? 0 : 1));
    if (p.freeze_x && p.freeze_y && p.freeze_z) rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setDamping(damping_of(p.linear_damping), damping_of(p.angular_damping));
    if (p.use_gravity) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(to_bt(gravity));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    rb->activate(true);
}

void PhysicsWorld::Impl::refuse(const Object& o, const char* what) const {
    log.warning("Physics: \"" + o.path() + "\" was given a " + what +
                " that is not finite or is out of range; it keeps its last one");
}

void PhysicsWorld::Impl::place(Entry& e) {
    e.revision = e.owner().transform().revision();
    const btTransform pose = pose_of(e);
    if (!fits(pose)) {
        refuse(e.owner(), "place");
        return;
    }
    const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    const btVector3 old_lo = proxy->m_aabbMin, old_hi = proxy->m_aabbMax;
    e.object->setWorldTransform(pose);
    if (e.kind == Kind::Dynamic) {
        btRigidBody* rb = e.rigid();
        rb->setInterpolationWorldTransform(pose);
        rb->setCenterOfMassTransform(pose);
        rb->activate(true);
    }
    // Bullet would take the move for a velocity of the coming step, and a
    // rider that moves with its carrier would be thrown up or on by it
    // once more; like a moved static shape, a kinematic one only pushes.
    if (e.kind == Kind::Kinematic) e.rigid()->setInterpolationWorldTransform(pose);
    // Queries before the next step see the new place too.
    world.updateSingleAabb(e.object.get());
    // Bullet never looks at a sleeping body next to a static or kinematic
    // shape, so one that moves wakes the bodies where it was and where it is.
    if (e.kind == Kind::Static || e.kind == Kind::Kinematic) {
        wake_bodies_in(old_lo, old_hi);
        wake_bodies_in(proxy->m_aabbMin, proxy->m_aabbMax);
    }
}

void PhysicsWorld::Impl::remove_from_world(Entry& e) {
    if (!e.object) return;
    if (!e.object->getBroadphaseHandle()) {
        std::erase_if(queued_statics, [&e](const QueuedStatic& q) { return q.entry == &e; });
        return;
    }
    // A removal moves the world's last shape into the gap: the shapes that
    // came before it must be there, as they would be one by one.
    join_queued_statics();
    const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    world.removeCollisionObject(e.object.get());
    // Out of the world it has no bounds left to test against.
    std::erase(sleeping, e.id);
    wake_bodies_in(lo, hi);
}

void PhysicsWorld::Impl::wake_bodies_in(const btVector3& lo, const btVector3& hi) {
    for (unsigned id : sleeping) {
        Entry* d = find(id);
        if (!d || d->kind != Kind::Dynamic || d->object->isActive()) continue;
        const btBroadphaseProxy* p = d->object->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) d->object->activate(true);
    }
}

// A quarter of the tree new keeps the cost of rebuilding a small share of
// the inserts; a scene just built is all new.
void PhysicsWorld::Impl::rebalance_when_settled() {
    if (added_since_rebalance > 0 && added_since_rebalance * 4 >= entries.size()) {
        added_since_rebalance = 0;
        // New proxies move to the resting tree this many steps after they came.
        steps_until_rebalance = btDbvtBroadphase::STAGECOUNT;
    }
    if (steps_until_rebalance < 0 || steps_until_rebalance-- != 0) return;
    // Bullet's own rebuild merges the leaves bottom-up in groups of up to 128,
    // a cost cubic in the group: 8 ms for a long level, a dropped frame just
    // as play begins. Small groups cost a thirtieth and give queries as fast.
    constexpr int k_bottom_up_group = 16;
    for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(k_bottom_up_group);
}

void PhysicsWorld::Impl::note_sleeping() {
    sleeping.clear();
    for (const Entry* e : bodies)
        if (e->kind == Kind::Dynamic && !e->object->isActive()) sleeping.push_back(e->id);
}

void PhysicsWorld::Impl::sync(Entry& e, bool collider_changed) {
    Object& o = e.owner();
    const unsigned long long rev = o.transform().revision();
    // Heard of a move it has already caught up with.
    if (e.kind == Kind::Static && rev == e.revision && !collider_changed) return;
    ShapeParams p = e.shape_params;
    if (rev != e.revision) p.scale = o.transform().lossy_scale();
    if (e.collider && collider_changed) read_collider(*e.collider, p);
    if (e.body && read_body(*e.body).kinematic != (e.kind == Kind::Kinematic)) {
        e.kind = e.body->is_kinematic ? Kind::Kinematic : Kind::Dynamic;
        rebuild(e);
        return;
    }
    if (!(p == e.shape_params)) {
        if (p.fits()) {
            rebuild(e);
            return;
        }
        // Rebuilding would only lose the pairs: the shape stays.
        refuse(e.owner(), "size");
    }
    if (e.kind == Kind::Dynamic) {
        const BodyParams bp = checked_body(e);
        if (!(bp == e.body_params)) {
            const bool new_mass = bp.mass != e.body_params.mass;
            e.body_params = bp;
            if (new_mass) apply_mass(e);
            apply_settings(e);
        }
    }
    if (rev != e.revision) {
        if (e.kind == Kind::Carried || e.kind == Kind::Static)
            if (carrier_of(o) != e.carrier) layout_dirty = true;
        place(e);
    }
}

} // namespace engine
